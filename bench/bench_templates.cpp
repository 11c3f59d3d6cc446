// Document templates and the chronicle on a fresh database, offscreen:
//   ImportTemplates    the administrator's rebuild of the catalogue from 2,000 files in 50
//                      category folders (each with a nested folder): reading the tree,
//                      checking every name, and writing the new catalogue over the old one
//                      in one transaction
//   ScanTemplates      the reading and checking alone
//   ChroniclePdf       the whole chronicle of 1,000 events, each with a description of about
//                      a page, into a PDF file: query, layout and painting
//   ChronicleLayout    its query and layout pass alone
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "chronicle/chronicleprints.h"
#include "core/records/records.h"
#include "support/tempdatabase.h"
#include "templates/templateimport.h"

using namespace olvex;

namespace {

std::unique_ptr<test::TempDatabase> g_database;
std::unique_ptr<QTemporaryDir> g_folder;

constexpr int kCategories = 50;
constexpr int kFilesPerCategory = 40;

void makeTree()
{
    g_folder = std::make_unique<QTemporaryDir>();
    for (int c = 0; c < kCategories; ++c)
        for (int f = 0; f < kFilesPerCategory; ++f) {
            const QString folder = QStringLiteral("%1/Kategoria %2%3")
                                       .arg(g_folder->path())
                                       .arg(c, 2, 10, QLatin1Char('0'))
                                       .arg(f % 2 ? QStringLiteral("/Archiwum") : QString());
            QDir().mkpath(folder);
            QFile file(QStringLiteral("%1/Wzór pisma nr %2.odt").arg(folder).arg(f));
            (void)file.open(QIODevice::WriteOnly);
        }
}

void ImportTemplates(benchmark::State& state)
{
    int documents = 0;
    for (auto _ : state) {
        const TTemplateScan scan = ScanTemplateFolder(g_folder->path(), g_folder->path());
        documents = WriteTemplateCatalogue(g_database->connection(), scan);
    }
    state.counters["documents"] = documents;
}

void ScanTemplates(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanTemplateFolder(g_folder->path(), g_folder->path()).documentCount());
}

void ChroniclePdf(benchmark::State& state)
{
    db::Connection& c = g_database->connection();
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM wydarzenia_parafii")).toInt() == 0) {
        QString page;
        while (page.size() < 5000)
            page += QStringLiteral("Uroczystość zgromadziła licznych parafian i gości z sąsiednich parafii; "
                                   "po Mszy Świętej odbyła się procesja wokół kościoła. ");
        c.inOneTransaction([&] {
            for (int i = 1; i <= 1000; ++i)
                c.execute(QStringLiteral("INSERT INTO wydarzenia_parafii (wp_id, wp_tytul, wp_dt, wp_opis) "
                                         "VALUES (:id, :t, :d, :o)"),
                          {{QStringLiteral("id"), i},
                           {QStringLiteral("t"), QStringLiteral("Wydarzenie %1").arg(i)},
                           {QStringLiteral("d"), QDate(2000, 1, 1).addDays(i * 7)},
                           {QStringLiteral("o"), page}});
        });
    }
    const QString file = g_folder->filePath(QStringLiteral("kronika.pdf"));
    TprtCalaKronika window;
    for (auto _ : state)
        if (window.ExportPdf(file) != TbcPrint::TExportResult::Saved)
            state.SkipWithError("not written");
    window.PrepareData();
    state.counters["pages"] = window.PrepareReport()->pageCount();
    window.qryMain->close();
}

// The share of the query and the layout pass in ChroniclePdf (run after it).
void ChronicleLayout(benchmark::State& state)
{
    TprtCalaKronika window;
    for (auto _ : state) {
        window.PrepareData();
        benchmark::DoNotOptimize(window.PrepareReport()->pageCount());
        window.qryMain->close();
    }
}

}  // namespace

BENCHMARK(ImportTemplates)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
BENCHMARK(ScanTemplates)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
BENCHMARK(ChroniclePdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(ChronicleLayout)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_database = std::make_unique<test::TempDatabase>();
    SetMainConnection(&g_database->connection());
    makeTree();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetMainConnection(nullptr);
    g_folder.reset();
    g_database.reset();
    return 0;
}
