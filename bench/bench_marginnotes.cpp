// The margin notes and notices of the demo parish at scale 100, as the user meets them,
// offscreen:
//   MarriageSaveAndReturn/1  "&Popraw" on a marriage whose spouses have a note (baptised here)
//                            and a notice (baptised elsewhere), the note field changed and
//                            "&Zapisz": from the button until the list is back on the entry,
//                            repainted; the triggers rewrite the notes and notices in the save
//   MarriageSaveAndReturn/0  the same with the notes' trigger made inactive: the save alone
//   MarriageUpdate/1, /0     the save's statement alone, with and without the trigger
// Database: $OLVEX_BENCH_MN_DB or /tmp/olvex-bench-mn.fdb (made on first run).
#include <QElapsedTimer>

#include "core/dataset/dataset.h"
#include "demoparish.h"
#include "registers/kzaslubionych.h"

using namespace olvex;
using namespace olvex::bench;

namespace {

std::unique_ptr<db::Connection> g_connection;

void MarriageSaveAndReturn(benchmark::State& state)
{
    const bool withNotes = state.range(0) == 1;
    g_connection->executeRaw(
        QStringLiteral("ALTER TRIGGER tr_slb_adnotacje %1").arg(withNotes ? "ACTIVE" : "INACTIVE"));
    const QVariant marriage = g_connection->selectValue(QStringLiteral(
        "SELECT FIRST 1 slb_id FROM sluby s WHERE EXISTS (SELECT 1 FROM adnotacje WHERE adn_slb_id = s.slb_id) "
        "AND EXISTS (SELECT 1 FROM zawiadomienia WHERE zwd_slb_id = s.slb_id) ORDER BY slb_id DESC"));
    TKZaslubionych list;
    list.resize(1200, 700);
    ShowAndPaint(list);
    Dataset* dataset = list.DataSet();
    if (marriage.isNull() || !dataset->locate(QStringLiteral("SLB_ID"), marriage)) {
        state.SkipWithError("no marriage with a note and a notice");
        return;
    }
    int edits = 0;
    QElapsedTimer timer;
    const ModalHandler previous = SetModalHandler([&](QDialog& dialog) {
        dataset->setValue(QStringLiteral("SLB_UWAGI"), QStringLiteral("bench %1").arg(++edits));
        timer.start();
        dialog.done(QDialog::Accepted);
        return dialog.result();
    });
    for (auto _ : state) {
        list.actPopraw->trigger();
        QApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    SetModalHandler(previous);
    if (dataset->value(QStringLiteral("SLB_ID")) != marriage)
        state.SkipWithError("the list did not return to the row");
    state.counters["notes"] = g_connection
                                  ->selectValue(QStringLiteral("SELECT COUNT(*) FROM adnotacje WHERE adn_slb_id = :s"),
                                                {{QStringLiteral("s"), marriage}})
                                  .toInt();
    state.counters["notices"] =
        g_connection
            ->selectValue(QStringLiteral("SELECT COUNT(*) FROM zawiadomienia WHERE zwd_slb_id = :s"),
                          {{QStringLiteral("s"), marriage}})
            .toInt();
    g_connection->executeRaw(QStringLiteral("ALTER TRIGGER tr_slb_adnotacje ACTIVE"));
}

// The save's statement alone, the part the triggers add to: the marriage's row changed.
void MarriageUpdate(benchmark::State& state)
{
    const bool withNotes = state.range(0) == 1;
    g_connection->executeRaw(
        QStringLiteral("ALTER TRIGGER tr_slb_adnotacje %1").arg(withNotes ? "ACTIVE" : "INACTIVE"));
    const QVariant marriage = g_connection->selectValue(QStringLiteral(
        "SELECT FIRST 1 slb_id FROM sluby s WHERE EXISTS (SELECT 1 FROM adnotacje WHERE adn_slb_id = s.slb_id) "
        "AND EXISTS (SELECT 1 FROM zawiadomienia WHERE zwd_slb_id = s.slb_id) ORDER BY slb_id DESC"));
    int edits = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        g_connection->execute(
            QStringLiteral("UPDATE sluby SET slb_uwagi = :u WHERE slb_id = :s"),
            {{QStringLiteral("u"), QStringLiteral("bench %1").arg(++edits)}, {QStringLiteral("s"), marriage}});
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    g_connection->executeRaw(QStringLiteral("ALTER TRIGGER tr_slb_adnotacje ACTIVE"));
}

}  // namespace

BENCHMARK(MarriageUpdate)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(MarriageSaveAndReturn)
    ->Arg(1)
    ->Arg(0)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(
        argc, argv,
        [] { g_connection = OpenDemoParish("OLVEX_BENCH_MN_DB", QStringLiteral("/tmp/olvex-bench-mn.fdb")); },
        [] {
            SetMainConnection(nullptr);
            g_connection.reset();
        });
}
