// Backups and the export of the demo parish at scale 100 (100,000 persons), with the
// database open in this process as the program has it:
//   BackupAndVerify   the compressed backup, its restore into a scratch database (indexes
//                     left inactive) and the comparison of the rows of every table
//   RestoreBeside     the full restore of that backup beside the database (indexes built)
//                     and its check, as "Odtwórz bazę z kopii…" does before the swap
//   ExportPersons     "Eksport do pliku…" of the persons list: 100,000 rows to CSV
// Database: $OLVEX_BENCH_PEOPLE_DB or /tmp/olvex-bench-people.fdb (made on first run,
// which takes a minute or two).
#include <QTemporaryDir>

#include "core/backup/backup.h"
#include "demoparish.h"
#include "forms/exportcsv.h"
#include "people/peoplewindows.h"

using namespace olvex;
using namespace olvex::bench;

namespace {

std::unique_ptr<db::Connection> g_connection;
QString g_backup;  // the last backup taken, for the restore

void BackupAndVerify(benchmark::State& state)
{
    static QTemporaryDir folder;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const backup::BackupReport report =
            backup::BackupDatabase(g_connection->params(), folder.filePath(QStringLiteral("demo.fbk.gz")));
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["MB"] = double(report.bytes) / 1e6;
        state.counters["persons"] = double(report.counts.value(QStringLiteral("OSOBY")));
        g_backup = report.file;
    }
}

void RestoreBeside(benchmark::State& state)
{
    if (g_backup.isEmpty()) {
        state.SkipWithError("no backup taken");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const backup::RestoredCopy copy = backup::RestoreBeside(g_backup, g_connection->params());
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        backup::DiscardRestored(copy);
    }
}

void ExportPersons(benchmark::State& state)
{
    TOsoby window;
    window.resize(1200, 700);
    ShowAndPaint(window);
    QTemporaryDir folder;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const int rows = ExportGridToCsv(*window.grdMain, folder.filePath(QStringLiteral("osoby.csv")));
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["rows"] = rows;
    }
}

}  // namespace

BENCHMARK(BackupAndVerify)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(RestoreBeside)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ExportPersons)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(
        argc, argv,
        [] { g_connection = OpenDemoParish("OLVEX_BENCH_PEOPLE_DB", QStringLiteral("/tmp/olvex-bench-people.fdb")); },
        [] { g_connection.reset(); });
}
