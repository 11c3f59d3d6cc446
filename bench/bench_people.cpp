// The persons window on a parish of 100,000 persons (olvex-db demo at scale 100), as the
// user meets it, offscreen:
//   PersonsWindowOpen     from creating the window until its first rows are painted
//   FamiliesWindowOpen    the families window (about 29,000 families) until painted
//   TitleClickBySurname   a mouse click on the "Nazwisko" title after another column was
//                         the sort column: the re-sort and the repaint
//   SaveEntryAndReturn    "&Popraw" on a person, a note typed and "&Zapisz" (1) or "&Anuluj"
//                         (0): from the button until the list is back on the person, repainted
//   SearchKeystroke       one key typed into the incremental search over the surnames:
//                         the locate and the repaint (phrases of one to four letters)
// Database: $OLVEX_BENCH_PEOPLE_DB or /tmp/olvex-bench-people.fdb (made on first run,
// which takes a minute or two).
#include <QLineEdit>

#include "demoparish.h"
#include "forms/search.h"
#include "people/peoplewindows.h"

using namespace olvex;
using namespace olvex::bench;

namespace {

std::unique_ptr<db::Connection> g_connection;

void PersonsWindowOpen(benchmark::State& state)
{
    TimeWindowOpen<TOsoby>(state, QSize(1200, 700));
}

void FamiliesWindowOpen(benchmark::State& state)
{
    TimeWindowOpen<TRodziny>(state, QSize(1000, 700));
}

void TitleClickBySurname(benchmark::State& state)
{
    TOsoby window;
    window.resize(1200, 700);
    ShowAndPaint(window);
    TimeTitleClick(state, window.grdMain, QString::fromUtf8("Imię"), QStringLiteral("Nazwisko"));
}

void SaveEntryAndReturn(benchmark::State& state)
{
    TOsoby window;
    window.resize(1200, 700);
    ShowAndPaint(window);
    TimeSaveAndReturn(state, window, window.actPopraw, window.DataSet(), QStringLiteral("O_UWAGI"));
}

void SearchKeystroke(benchmark::State& state)
{
    TOsoby window;
    window.resize(1200, 700);
    ShowAndPaint(window);
    TSearchDLG search(&window, window.DataSet(), window.SearchColumn);
    ShowAndPaint(search);
    const QString phrase = QString::fromUtf8("Wiśn");
    int typed = 0;
    for (auto _ : state) {
        if (typed == phrase.size()) {
            search.edtFraza->clear();
            QApplication::processEvents();
            typed = 0;
        }
        const QChar ch = phrase[typed++];
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(search.edtFraza, &press);
        QApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

}  // namespace

BENCHMARK(PersonsWindowOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FamiliesWindowOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(TitleClickBySurname)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SaveEntryAndReturn)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(
        argc, argv,
        [] { g_connection = OpenDemoParish("OLVEX_BENCH_PEOPLE_DB", QStringLiteral("/tmp/olvex-bench-people.fdb")); },
        [] { g_connection.reset(); });
}
