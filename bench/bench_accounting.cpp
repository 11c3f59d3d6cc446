// The accounting book of a large parish: two books over twenty years, 6,000 entries a year,
// 5,000 of them in the main book (olvex-db demo at scale 100), as the user meets it,
// offscreen, in a book-year ten years back:
//   KPiROpen             from creating the entries window until its first rows are painted
//                        (every entry of the book-year with its kinds and counterparty)
//   KPiRTitleClick/T     a click on the title T after another column was the sort column
//   Turnover             "Wylicz obroty i salda": the sums read and the window filled
//   AnalyticPdf          the detailed print of the book-year into a PDF file
// Database: $OLVEX_BENCH_ACCOUNTING_DB or /tmp/olvex-bench-accounting.fdb (made on first
// run, which takes a few minutes).
#include <QTemporaryDir>

#include "accounting/kpir1.h"
#include "accounting/kpirwindows.h"
#include "core/text/money.h"
#include "accounting/prtwydanalitkpir.h"
#include "core/dataset/dataset.h"
#include "demoparish.h"

using namespace olvex;
using namespace olvex::bench;

namespace {

std::unique_ptr<db::Connection> g_connection;
std::unique_ptr<QTemporaryDir> g_out;
std::unique_ptr<TKPiR1> g_window;
TrRokSpr g_rokSpr;

const std::vector<QString> kTitles{QStringLiteral("Rok"),         QStringLiteral("Nr"),
                                   QStringLiteral("Data operacji"), QStringLiteral("Typ op."),
                                   QStringLiteral("Kwota"),       QString::fromUtf8("Treści"),
                                   QString::fromUtf8("Rodzaj ogólny"), QStringLiteral("Nr dowodu"),
                                   QString::fromUtf8("Rodzaj szczegółowy"), QStringLiteral("Podmiot gosp."),
                                   QStringLiteral("Nr sys.")};

TKPiR1& entries()
{
    if (!g_window) {
        g_window = std::make_unique<TKPiR1>(g_rokSpr);
        g_window->resize(1200, 700);
        ShowAndPaint(*g_window);
    }
    return *g_window;
}

void KPiROpen(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        TKPiR1 window(g_rokSpr);
        window.resize(1200, 700);
        ShowAndPaint(window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["rows"] = window.DataSet()->rowCount();
    }
}

void Turnover(benchmark::State& state)
{
    TdmfKPiR module;
    for (auto _ : state) {
        const TObroty o = module.LiczObroty(g_rokSpr.Rok, g_rokSpr.Ksiega.Id);
        TObrotyISaldo window;
        window.Pokaz(g_rokSpr.Rok, g_rokSpr.Ksiega.Name, g_rokSpr.BO + o.Saldo, o.Saldo, o.Rozchody, o.Przychody,
                     g_rokSpr.BO);
        benchmark::DoNotOptimize(o);
    }
}

void AnalyticPdf(benchmark::State& state)
{
    TdmfKPiR module;
    TprtWydAnalitKPiR window(g_rokSpr, module.LiczObroty(g_rokSpr.Rok, g_rokSpr.Ksiega.Id));
    TimePdf(state, window, g_out->filePath(QStringLiteral("kpir.pdf")), "entries");
}

}  // namespace

BENCHMARK(KPiROpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(Turnover)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10);
BENCHMARK(AnalyticPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char** argv)
{
    RegisterPerColumn(
        "KPiRTitleClick", kTitles,
        [](benchmark::State& state, const QString& title) { TimeClickOn(state, entries().grdMain, title); }, 5);
    return RunWindowBenchmarks(
        argc, argv,
        [] {
            g_connection =
                OpenDemoParish("OLVEX_BENCH_ACCOUNTING_DB", QStringLiteral("/tmp/olvex-bench-accounting.fdb"));
            // The main book ten years back.
            TdmfKPiR module;
            module.qryBilanse->open();
            const int year = QDate::currentDate().year() - 10;
            for (module.qryBilanse->first(); !module.qryBilanse->eof(); module.qryBilanse->next())
                if (module.qryBilanse->intValue(QStringLiteral("BOZ_ROK_ID")) == year &&
                    module.qryBilanse->text(QStringLiteral("KPIR_NAZWA")).startsWith(QString::fromUtf8("Księga")))
                    break;
            g_rokSpr = module.RokSpr();
            module.qryBilanse->close();
            g_out = std::make_unique<QTemporaryDir>();
        },
        [] {
            g_out.reset();
            g_connection.reset();
        },
        [] { g_window.reset(); });
}
