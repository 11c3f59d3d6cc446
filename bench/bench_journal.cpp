// What the change journal costs:
//   DemoFill/journal:1|0   olvex-db demo at the scale of $OLVEX_BENCH_JOURNAL_SCALE (100)
//                          into a new database with its journal triggers, and with them
//                          dropped; counters: the journal's rows and MB of values, the file's MB
//   MakeTriggers           finishSchema's journal triggers remade on a new database (every
//                          create and upgrade pays it once)
//   CheckJournal/first|again  olvex-db check on the journaled demo: the first seal over
//                          every row, then a check of that seal with nothing new
//   RowSave/journal:1|0/kind:0|1|2  one change saved as the program saves it, on the two
//                          demo databases: a person's note, a baptism's note, a new person
// A save and return with and without the journal: bench_people and bench_registers
// SaveEntryAndReturn on the two databases DemoFill leaves when $OLVEX_BENCH_JOURNAL_KEEP
// names a folder (with.fdb, without.fdb); the backup: bench_backup on the same two.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "core/db/connection.h"
#include "dbcreate.h"
#include "demodata.h"
#include "journalcheck.h"
#include "journaltriggers.h"

using namespace olvex;

namespace {

int scale()
{
    return qEnvironmentVariableIsSet("OLVEX_BENCH_JOURNAL_SCALE") ? qEnvironmentVariableIntValue("OLVEX_BENCH_JOURNAL_SCALE")
                                                                  : 100;
}

QString folder()
{
    static QTemporaryDir scratch;
    const QString keep = qEnvironmentVariable("OLVEX_BENCH_JOURNAL_KEEP");
    return keep.isEmpty() ? scratch.path() : keep;
}

db::ConnectionParams paramsOf(const QString& name)
{
    db::ConnectionParams p;
    p.database = QDir(folder()).filePath(name);
    p.user = QStringLiteral("SYSDBA");
    return p;
}

void DemoFill(benchmark::State& state)
{
    const bool journal = state.range(0) != 0;
    for (auto _ : state) {
        const db::ConnectionParams p = paramsOf(journal ? QStringLiteral("with.fdb") : QStringLiteral("without.fdb"));
        QFile::remove(p.database);
        dbtools::createDatabase({p, QString()});
        db::Connection c;
        c.open(p);
        if (!journal)
            dbtools::DropJournalTriggers(c);
        QElapsedTimer timer;
        timer.start();
        dbtools::fillDemoData(c, scale());
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        const QVariantList size = c.selectRows(QStringLiteral("SELECT COUNT(*), SUM(OCTET_LENGTH(dz_wartosci)) "
                                                              "FROM dziennik_zmian")).value(0);
        state.counters["journal_rows"] = size.value(0).toDouble();
        state.counters["journal_MB"] = size.value(1).toDouble() / 1e6;
        c.close();
        state.counters["file_MB"] = double(QFileInfo(p.database).size()) / 1e6;
    }
}

void MakeTriggers(benchmark::State& state)
{
    const db::ConnectionParams p = paramsOf(QStringLiteral("triggers.fdb"));
    QFile::remove(p.database);
    dbtools::createDatabase({p, QString()});
    db::Connection c;
    c.open(p);
    for (auto _ : state) {
        dbtools::DropJournalTriggers(c);
        QElapsedTimer timer;
        timer.start();
        dbtools::MakeJournalTriggers(c);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    c.close();
    QFile::remove(p.database);
}

void CheckJournal(benchmark::State& state)
{
    const db::ConnectionParams p = paramsOf(QStringLiteral("with.fdb"));
    if (!QFileInfo::exists(p.database)) {
        state.SkipWithError("DemoFill/journal:1 makes the database");
        return;
    }
    db::Connection c;
    c.open(p);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const dbtools::JournalCheck check = dbtools::CheckJournal(c);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["rows"] = double(check.rows);
        state.counters["sealed_now"] = double(check.newlySealed);
    }
}

// One saved change as the program makes it (a statement in a transaction of its own,
// committed), on the two demo databases: a person's note, a baptism's note, a new person.
void RowSave(benchmark::State& state)
{
    const bool journal = state.range(0) != 0;
    const db::ConnectionParams p = paramsOf(journal ? QStringLiteral("with.fdb") : QStringLiteral("without.fdb"));
    if (!QFileInfo::exists(p.database)) {
        state.SkipWithError("DemoFill makes the databases");
        return;
    }
    db::Connection c;
    c.open(p);
    const int kind = static_cast<int>(state.range(1));
    const QStringList statements{
        QStringLiteral("UPDATE osoby SET o_uwagi = :v WHERE o_id = :k"),
        QStringLiteral("UPDATE chrzty SET ch_uwagi = :v WHERE ch_id = (SELECT MIN(ch_id) FROM chrzty) + :k"),
        QStringLiteral("INSERT INTO osoby (o_id, o_w_parafii, o_nazwisko, o_imie1, o_uwagi) "
                       "VALUES (GEN_ID(g_osoby, 1), 1, 'Nowak', 'Jan', :v || :k)")};
    int round = 0;
    for (auto _ : state) {
        ++round;
        QElapsedTimer timer;
        timer.start();
        c.execute(statements.at(kind), {{QStringLiteral("v"), QStringLiteral("notatka %1").arg(round)},
                                        {QStringLiteral("k"), 1 + round % 5000}});
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

}  // namespace

BENCHMARK(RowSave)->ArgNames({"journal", "kind"})->ArgsProduct({{1, 0}, {0, 1, 2}})->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(300)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(DemoFill)->ArgName("journal")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(MakeTriggers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CheckJournal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db::Connection::setDefaultSessionContext(QStringLiteral("OLVEX_LOGIN"), QStringLiteral("olvex-db"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db::ShutdownClient();
    return 0;
}
