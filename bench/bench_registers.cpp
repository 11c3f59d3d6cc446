// The baptism register on a parish of 100,000 persons and 20,000 baptisms (olvex-db demo at
// scale 100), as the user meets it, offscreen:
//   BaptismRegisterOpen   from creating the list window until its first rows are painted
//                         (every entry with its eight joins, ordered by year and number)
//   TitleClickBySurname   a mouse click on the "Nazwisko" title after another column was the
//                         sort column: the fetched entries re-sorted and repainted
//   YearbookPdf           the yearbook of the latest year (500 acts) into a PDF file: query,
//                         layout and painting, as the preview's PDF export does it
// Database: $OLVEX_BENCH_BAPTISMS_DB or /tmp/olvex-bench-baptisms.fdb (made on first run,
// which takes a minute or two).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/records/records.h"
#include "dbcreate.h"
#include "demodata.h"
#include "dict/dmdict.h"
#include "forms/dbgrid.h"
#include "registers/kochrzczonych.h"
#include "registers/registerprints.h"

using namespace olvex;

namespace {

constexpr int kScale = 100;

db::ConnectionParams params()
{
    db::ConnectionParams p;
    p.database =
        qEnvironmentVariable("OLVEX_BENCH_BAPTISMS_DB", QStringLiteral("/tmp/olvex-bench-baptisms.fdb"));
    p.user = QStringLiteral("SYSDBA");
    return p;
}

std::unique_ptr<db::Connection> g_connection;
std::unique_ptr<QTemporaryDir> g_out;
int g_latestYear = 0;

void openDatabase()
{
    const db::ConnectionParams p = params();
    if (!QFile::exists(p.database)) {
        dbtools::createDatabase({p, QString()});
        db::Connection c;
        c.open(p);
        dbtools::fillDemoData(c, kScale);
    }
    g_connection = std::make_unique<db::Connection>();
    g_connection->open(p);
    SetMainConnection(g_connection.get());
    g_latestYear = g_connection->selectValue(QStringLiteral("SELECT MAX(ch_rok) FROM chrzty")).toInt();
}

// Shows the window and lets it paint.
void showAndPaint(QWidget& window)
{
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    QApplication::processEvents();
}

int columnOf(DbGrid* grid, const QString& title)
{
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

void clickTitle(DbGrid* grid, int column)
{
    QHeaderView* header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    QApplication::processEvents();
}

void BaptismRegisterOpen(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        TKOchrzczonych window;
        window.resize(1200, 700);
        showAndPaint(window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["rows"] = window.DataSet()->rowCount();
    }
}

void TitleClickBySurname(benchmark::State& state)
{
    TKOchrzczonych window;
    window.resize(1200, 700);
    showAndPaint(window);
    DbGrid* grid = window.grdMain;
    const int surname = columnOf(grid, QStringLiteral("Nazwisko"));
    const int year = columnOf(grid, QStringLiteral("Rok"));
    if (surname < 0 || year < 0) {
        state.SkipWithError("no Nazwisko or Rok column");
        return;
    }
    for (auto _ : state) {
        clickTitle(grid, year);
        QElapsedTimer timer;
        timer.start();
        clickTitle(grid, surname);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["rows"] = window.DataSet()->rowCount();
}

void YearbookPdf(benchmark::State& state)
{
    TprtRocznikKsOch window;
    window.SetYear(g_latestYear);
    window.FillYearList();
    const QString file = g_out->filePath(QStringLiteral("rocznik.pdf"));
    for (auto _ : state)
        if (window.ExportPdf(file) != TbcPrint::TExportResult::Saved)
            state.SkipWithError("not written");
    state.counters["year"] = g_latestYear;
    state.counters["acts"] = g_connection
                                 ->selectValue(QStringLiteral("SELECT COUNT(*) FROM chrzty WHERE ch_rok = :rok"),
                                               {{QStringLiteral("rok"), g_latestYear}})
                                 .toInt();
}

}  // namespace

BENCHMARK(BaptismRegisterOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TitleClickBySurname)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(YearbookPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    openDatabase();
    g_out = std::make_unique<QTemporaryDir>();
    TdmfDict dictionaries;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_out.reset();
    g_connection.reset();
    return 0;
}
