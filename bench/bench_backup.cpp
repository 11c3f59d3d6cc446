// Backups and the export of the demo parish at scale 100 (100,000 persons), with the
// database open in this process as the program has it:
//   BackupAndVerify   the compressed backup, its restore into a scratch database (indexes
//                     left inactive) and the comparison of the rows of every table
//   RestoreBeside     the full restore of that backup beside the database (indexes built)
//                     and its check, as "Odtwórz bazę z kopii…" does before the swap
//   BackupAndVerifyServer  the same through a Firebird server of the bench's own on this
//                     machine (started as the server tests start theirs, on 127.0.0.1), with
//                     the database a copy in the server's data folder
//                     (counters of both: backup_s from the start until the check begins; at_half
//                     and max_step, how evenly the progress bar moves, in 1/1000 of the bar)
//   GbakPeer          the same work by the engine's own tools, as the measure of both:
//                     "gbak -b -g DB stdout | gzip -6 > F" plus "gbak -c -i PLAIN SCRATCH" (a
//                     copy of the database, made before the run, since the engine in this
//                     process holds the original)
//   CloseAfterDailyBackup  the main window's close at the first close of a day once the
//                     day's backup ran behind the work (manual time: the close; counter
//                     behind_s: the backup from its start after the login to "Kopia z dziś")
//   ExportPersons     "Eksport do pliku…" of the persons list: 100,000 rows to CSV
// Run with --benchmark_enable_random_interleaving=true to alternate the repetitions of the
// backups and the peer; each reports its min and median.
// Database: $OLVEX_BENCH_PEOPLE_DB or /tmp/olvex-bench-people.fdb (made on first run,
// which takes a minute or two, at the scale $OLVEX_BENCH_SCALE gives; a copy of a scale-300
// demo parish measures 300,000 persons).
#include <QProcess>
#include <QTemporaryDir>

#include "app/backupwindows.h"
#include "app/config.h"
#include "app/mainwindow.h"
#include "core/backup/backup.h"
#include "demoparish.h"
#include "support/firebirdserver.h"
#include "forms/exportcsv.h"
#include "people/peoplewindows.h"

using namespace olvex;
using namespace olvex::bench;

namespace {

std::unique_ptr<db::Connection> g_connection;
QString g_backup;  // the last backup taken, for the restore

// How evenly a backup's progress moves: the share shown (0–1000) over the time, reported as
// the counters at_half (the share shown at half the time; even is 500) and max_step (the
// largest jump between two reports).
class ProgressTrace {
public:
    ProgressTrace() { m_clock.start(); }
    backup::Progress callback()
    {
        return [this](backup::Phase phase, qint64 done, qint64 total) {
            if (phase == backup::Phase::Verify && m_backupSeconds == 0)
                m_backupSeconds = double(m_clock.nsecsElapsed()) / 1e9;
            m_points.push_back({m_clock.nsecsElapsed(), backup::PermilleDone(phase, done, total)});
        };
    }
    void report(benchmark::State& state) const
    {
        const qint64 end = m_clock.nsecsElapsed();
        int atHalf = 0;
        int maxStep = 0;
        int shown = 0;
        for (const auto& [when, permille] : m_points) {
            const int now = std::max(shown, permille);
            maxStep = std::max(maxStep, now - shown);
            shown = now;
            if (when <= end / 2)
                atHalf = shown;
        }
        state.counters["backup_s"] = m_backupSeconds;
        state.counters["at_half"] = atHalf;
        state.counters["max_step"] = maxStep;
    }

private:
    QElapsedTimer m_clock;
    double m_backupSeconds = 0;
    std::vector<std::pair<qint64, int>> m_points;
};

void BackupAndVerify(benchmark::State& state)
{
    static QTemporaryDir folder;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        ProgressTrace trace;
        const backup::BackupReport report = backup::BackupDatabase(
            g_connection->params(), folder.filePath(QStringLiteral("demo.fbk.gz")), trace.callback());
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        trace.report(state);
        state.counters["MB"] = double(report.bytes) / 1e6;
        state.counters["persons"] = double(report.counts.value(QStringLiteral("OSOBY")));
        g_backup = report.file;
    }
}

std::unique_ptr<test::FirebirdServer> g_server;
QString g_serverCopy;  // the database as the server holds it

void BackupAndVerifyServer(benchmark::State& state)
{
    if (!g_server) {
        state.SkipWithError("no Firebird server");
        return;
    }
    static QTemporaryDir folder;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        ProgressTrace trace;
        const backup::BackupReport report = backup::BackupDatabase(
            g_server->params(g_serverCopy), folder.filePath(QStringLiteral("server.fbk.gz")), trace.callback());
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        trace.report(state);
        state.counters["MB"] = double(report.bytes) / 1e6;
        state.counters["persons"] = double(report.counts.value(QStringLiteral("OSOBY")));
    }
}

QTemporaryDir* g_peerFolder = nullptr;
QString g_peerCopy;   // a copy of the database for the engine's own tools
QString g_peerPlain;  // its plain backup, restored by the second step

bool runShell(const QString& command)
{
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    return shell.waitForFinished(-1) && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
}

void GbakPeer(benchmark::State& state)
{
    const QString packed = g_peerFolder->filePath(QStringLiteral("peer.fbk.gz"));
    const QString scratch = g_peerFolder->filePath(QStringLiteral("peer-scratch.fdb"));
    for (auto _ : state) {
        QFile::remove(scratch);
        QElapsedTimer timer;
        timer.start();
        const bool ok = runShell(QStringLiteral("gbak -b -g '%1' stdout | gzip -6 > '%2'").arg(g_peerCopy, packed)) &&
                        runShell(QStringLiteral("gbak -c -i '%1' '%2'").arg(g_peerPlain, scratch));
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!ok)
            state.SkipWithError("gbak failed");
        state.counters["MB"] = double(QFileInfo(packed).size()) / 1e6;
    }
    QFile::remove(scratch);
}

void CloseAfterDailyBackup(benchmark::State& state)
{
    QTemporaryDir folder;
    SetProgramPathForTesting(folder.filePath(QStringLiteral("olvex")));
    QFile ini(folder.filePath(QStringLiteral("olvex.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[backup]\nfolder=%1\n").arg(folder.filePath(QStringLiteral("kopie"))).toUtf8());
    ini.close();
    for (auto _ : state) {
        QDir(folder.filePath(QStringLiteral("kopie"))).removeRecursively();
        TMain main;
        // Not shown: its first activation would run the login.
        TDailyBackup daily(main);
        QElapsedTimer behind;
        behind.start();
        daily.Start();
        while (daily.state() == TDailyBackup::State::Running)
            QTest::qWait(50);
        state.counters["behind_s"] = double(behind.nsecsElapsed()) / 1e9;
        if (daily.state() != TDailyBackup::State::Done)
            state.SkipWithError("the backup did not finish");
        QElapsedTimer timer;
        timer.start();
        main.close();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    SetProgramPathForTesting({});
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

double minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

BENCHMARK(BackupAndVerify)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ComputeStatistics("min", minimum);
BENCHMARK(BackupAndVerifyServer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ComputeStatistics("min", minimum);
BENCHMARK(RestoreBeside)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(GbakPeer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ComputeStatistics("min", minimum);
BENCHMARK(CloseAfterDailyBackup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ComputeStatistics("min", minimum);
BENCHMARK(ExportPersons)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(
        argc, argv,
        [] {
            g_connection = OpenDemoParish("OLVEX_BENCH_PEOPLE_DB", QStringLiteral("/tmp/olvex-bench-people.fdb"));
            const QString database = g_connection->params().database;
            g_connection->close();
            g_peerFolder = new QTemporaryDir;
            g_peerCopy = g_peerFolder->filePath(QStringLiteral("peer.fdb"));
            g_peerPlain = g_peerFolder->filePath(QStringLiteral("peer.fbk"));
            QFile::copy(database, g_peerCopy);
            runShell(QStringLiteral("gbak -b -g '%1' '%2'").arg(g_peerCopy, g_peerPlain));
            if (test::FirebirdServer::isInstalled()) {
                g_server = std::make_unique<test::FirebirdServer>();
                g_serverCopy = g_server->dataFolder() + QStringLiteral("/parafia.fdb");
                QFile::copy(database, g_serverCopy);
            }
            g_connection->open(g_connection->params());
        },
        [] {
            g_connection.reset();
            g_server.reset();
            delete g_peerFolder;
        });
}
