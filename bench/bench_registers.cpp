// The baptism register on a parish of 100,000 persons and 20,000 baptisms (olvex-db demo at
// scale 100), as the user meets it, offscreen:
//   BaptismRegisterOpen   from creating the list window until its first rows are painted
//                         (every entry with its eight joins, ordered by year and number)
//   TitleClickBySurname   a mouse click on the "Nazwisko" title after another column was the
//                         sort column: the fetched entries re-sorted and repainted
//   SaveEntryAndReturn    "&Popraw" on an entry, a note typed and "&Zapisz" (1) or "&Anuluj"
//                         (0): from the button until the list is back on the entry, repainted
//   RegisterTitleClick/T  a click on the title T (every column of the list) after another column
//                         was the sort column
//   RegisterSearch/T      one key typed into the incremental search over the column T
//   YearbookPdf           the yearbook of the latest year (500 acts) into a PDF file: query,
//                         layout and painting, as the preview's PDF export does it
// Database: $OLVEX_BENCH_BAPTISMS_DB or /tmp/olvex-bench-baptisms.fdb (made on first run,
// which takes a minute or two).
#include <QTemporaryDir>

#include "core/dataset/dataset.h"
#include "demoparish.h"
#include "registers/kochrzczonych.h"
#include "registers/registerprints.h"

using namespace olvex;
using namespace olvex::bench;

namespace {

std::unique_ptr<db::Connection> g_connection;
std::unique_ptr<QTemporaryDir> g_out;
std::unique_ptr<TKOchrzczonych> g_register;
int g_latestYear = 0;

const std::vector<QString> kTitles{
    QStringLiteral("Rok"),           QStringLiteral("Nr "),         QStringLiteral("Data chrztu"),
    QStringLiteral("Nazwisko"),      QString::fromUtf8("Imię pierwsze"), QString::fromUtf8("Imię drugie"),
    QStringLiteral("Ojciec"),        QStringLiteral("Matka"),       QStringLiteral("Ojciec chrzestny"),
    QStringLiteral("Matka chrzestna"), QStringLiteral("Szafarz chrztu"), QStringLiteral("Miejsce chrztu"),
    QStringLiteral("Nr sys.")};

TKOchrzczonych& baptisms()
{
    if (!g_register) {
        g_register = std::make_unique<TKOchrzczonych>();
        g_register->resize(1200, 700);
        ShowAndPaint(*g_register);
    }
    return *g_register;
}

void BaptismRegisterOpen(benchmark::State& state)
{
    TimeWindowOpen<TKOchrzczonych>(state, QSize(1200, 700));
}

void TitleClickBySurname(benchmark::State& state)
{
    TKOchrzczonych window;
    window.resize(1200, 700);
    ShowAndPaint(window);
    TimeTitleClick(state, window.grdMain, QStringLiteral("Rok"), QStringLiteral("Nazwisko"));
    state.counters["rows"] = window.DataSet()->rowCount();
}

void SaveEntryAndReturn(benchmark::State& state)
{
    TKOchrzczonych window;
    window.resize(1200, 700);
    ShowAndPaint(window);
    TimeSaveAndReturn(state, window, window.actPopraw, window.DataSet(), QStringLiteral("CH_UWAGI"));
}

void YearbookPdf(benchmark::State& state)
{
    TprtRocznikKsOch window;
    window.SetYear(g_latestYear);
    window.FillYearList();
    TimePdf(state, window, g_out->filePath(QStringLiteral("rocznik.pdf")));
    state.counters["year"] = g_latestYear;
    state.counters["acts"] = g_connection
                                 ->selectValue(QStringLiteral("SELECT COUNT(*) FROM chrzty WHERE ch_rok = :rok"),
                                               {{QStringLiteral("rok"), g_latestYear}})
                                 .toInt();
}

}  // namespace

BENCHMARK(BaptismRegisterOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TitleClickBySurname)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SaveEntryAndReturn)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(YearbookPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char** argv)
{
    RegisterPerColumn(
        "RegisterTitleClick", kTitles,
        [](benchmark::State& state, const QString& title) { TimeClickOn(state, baptisms().grdMain, title); }, 5);
    RegisterPerColumn(
        "RegisterSearch", kTitles,
        [](benchmark::State& state, const QString& title) {
            TimeSearchKeystrokes(state, &baptisms(), baptisms().grdMain, title);
        },
        12);
    return RunWindowBenchmarks(
        argc, argv,
        [] {
            g_connection =
                OpenDemoParish("OLVEX_BENCH_BAPTISMS_DB", QStringLiteral("/tmp/olvex-bench-baptisms.fdb"));
            g_latestYear = g_connection->selectValue(QStringLiteral("SELECT MAX(ch_rok) FROM chrzty")).toInt();
            g_out = std::make_unique<QTemporaryDir>();
        },
        [] {
            g_out.reset();
            g_connection.reset();
        },
        [] { g_register.reset(); });
}
