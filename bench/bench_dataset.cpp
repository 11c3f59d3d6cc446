// A parish of 100,000 persons: a 70-column table of text with Polish letters, numbers,
// dates and a mostly empty memo. Measures, on the same rows:
//   RawFetch     the client interface fetching into its buffer, no conversion (the limit)
//   QtDriverFetch Qt's own Firebird driver reading every value
//   DatasetOpen  our dataset opening the list
//   StatementFetch our statement layer fetching them, nothing kept
//   StoreAppend  the same rows, fetched beforehand, copied into the dataset's store: its share
//   DatasetSort  re-sorting it by surname with Polish collation
//   DatasetLocate one case-insensitive prefix search
//   DatasetSave  saving one changed row of the 70 columns: found by the key and the values as
//                read (what every table edited whole does), and by the key alone for comparison
// Database: $OLVEX_BENCH_DB or /tmp/olvex-bench-persons.fdb (made on first run).
// Server mode: --server starts a private Firebird server on a loopback port and reaches the
// same file through it (the database is then made anew in the server's folder).
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <fstream>
#include <string>

#include "core/dataset/dataset.h"
#include "core/dataset/datasetstore.h"
#include "core/db/connection.h"
#include "core/db/statement.h"
#include "dbcreate.h"
#include "support/firebirdserver.h"

using namespace olvex;

namespace {

constexpr int kRows = 100000;

QString databasePath()
{
    const QString path = qEnvironmentVariable("OLVEX_BENCH_DB");
    return path.isEmpty() ? QStringLiteral("/tmp/olvex-bench-persons.fdb") : path;
}

std::unique_ptr<test::FirebirdServer> g_server;

db::ConnectionParams params()
{
    if (g_server)
        return g_server->params(g_server->dataFolder() + QStringLiteral("/persons.fdb"));
    db::ConnectionParams p;
    p.database = databasePath();
    p.user = QStringLiteral("SYSDBA");
    return p;
}

// 40 text columns, 10 integers, 10 small integers, 6 dates, 2 amounts, a time stamp and a memo.
QString tableDdl()
{
    QStringList columns{QStringLiteral("o_id INTEGER NOT NULL PRIMARY KEY")};
    for (int i = 1; i <= 40; ++i)
        columns << QStringLiteral("o_t%1 VARCHAR(%2)").arg(i).arg(i <= 4 ? 40 : 24);
    for (int i = 1; i <= 10; ++i)
        columns << QStringLiteral("o_i%1 INTEGER").arg(i);
    for (int i = 1; i <= 10; ++i)
        columns << QStringLiteral("o_s%1 SMALLINT").arg(i);
    for (int i = 1; i <= 6; ++i)
        columns << QStringLiteral("o_d%1 DATE").arg(i);
    columns << QStringLiteral("o_k1 NUMERIC(15,2)") << QStringLiteral("o_k2 DOUBLE PRECISION")
            << QStringLiteral("o_ts TIMESTAMP") << QStringLiteral("o_uwagi BLOB SUB_TYPE 1");
    return QStringLiteral("CREATE TABLE osoby_bench (") + columns.join(QStringLiteral(", ")) + u')';
}

QString fillBlock(int from, int to)
{
    QStringList texts;
    texts << QStringLiteral(
        "DECODE(MOD(:i, 8), 0, 'Kowalski', 1, 'Żółkiewski', 2, 'Nowak', 3, 'Ćwiek', 4, 'Łukasiewicz', 5, 'Śliwa', "
        "6, 'Zając', 'Wiśniewska') || ' ' || (:i / 8)");
    texts << QStringLiteral("DECODE(MOD(:i, 5), 0, 'Józef', 1, 'Małgorzata', 2, 'Bożena', 3, 'Łucja', 'Grzegorz')");
    texts << QStringLiteral("'Świętochłowice ' || MOD(:i, 97)");
    texts << QStringLiteral("'ul. Żeromskiego ' || MOD(:i, 211)");
    for (int i = 5; i <= 40; ++i)
        texts << (i % 3 == 0 ? QStringLiteral("NULL") : QStringLiteral("'pole %1 ąę ' || MOD(:i, %2)").arg(i).arg(i * 7));
    QStringList all{QStringLiteral(":i")};
    all << texts;
    for (int i = 1; i <= 10; ++i)
        all << QStringLiteral("MOD(:i * %1, 100000)").arg(i);
    for (int i = 1; i <= 10; ++i)
        all << QStringLiteral("MOD(:i, %1)").arg(i + 1);
    for (int i = 1; i <= 6; ++i)
        all << QStringLiteral("DATEADD(MOD(:i, 20000) + %1 DAY TO DATE '1940-01-01')").arg(i);
    all << QStringLiteral(":i * 1.25") << QStringLiteral(":i / 3.0") << QStringLiteral("CURRENT_TIMESTAMP")
        << QStringLiteral("IIF(MOD(:i, 50) = 0, 'Uwagi o osobie ' || :i, NULL)");
    return QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = %1; BEGIN WHILE (:i <= %2) DO BEGIN "
                          "INSERT INTO osoby_bench VALUES (%3); i = i + 1; END END")
        .arg(from)
        .arg(to)
        .arg(all.join(QStringLiteral(", ")));
}

void ensureDatabase()
{
    static bool ready = false;
    if (ready)
        return;
    db::ConnectionParams p = params();
    if (p.host.isEmpty() && QFile::exists(p.database)) {
        ready = true;
        return;
    }
    dbtools::createDatabase({p, QString()});
    db::Connection c;
    c.open(p);
    c.execute(tableDdl());
    for (int from = 1; from <= kRows; from += 20000)
        c.executeRaw(fillBlock(from, std::min(kRows, from + 19999)));
    ready = true;
}

const char* kSelect = "SELECT * FROM osoby_bench";

long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

void RawFetch(benchmark::State& state)
{
    ensureDatabase();
    db::Connection c;
    c.open(params());
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    for (auto _ : state) {
        const long before = residentKb();
        static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_concurrency, isc_tpb_nowait};
        ITransaction* tra = c.attachment()->startTransaction(&status, sizeof tpb, tpb);
        IStatement* stmt = c.attachment()->prepare(&status, tra, 0, kSelect, 3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* meta = stmt->getOutputMetadata(&status);
        std::vector<unsigned char> buffer(meta->getMessageLength(&status));
        IResultSet* rs = stmt->openCursor(&status, tra, nullptr, nullptr, meta, 0);
        long rows = 0;
        while (rs->fetchNext(&status, buffer.data()) == IStatus::RESULT_OK)
            ++rows;
        rs->close(&status);
        meta->release();
        stmt->free(&status);
        tra->commit(&status);
        state.counters["rows"] = double(rows);
        // What reading costs the process without keeping the rows (client and engine buffers).
        state.counters["rss_delta_MB"] = double(residentKb() - before) / 1e3;
    }
    status.dispose();
}

void QtDriverFetch(benchmark::State& state)
{
    ensureDatabase();
    const db::ConnectionParams p = params();
    {
        QSqlDatabase qdb = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("bench"));
        qdb.setDatabaseName(p.connectionString());
        qdb.setUserName(p.user);
        qdb.setPassword(p.password);
        if (!qdb.open()) {
            state.SkipWithError("Qt's Firebird driver cannot open the database");
            return;
        }
        for (auto _ : state) {
            QSqlQuery q(qdb);
            q.setForwardOnly(true);
            q.exec(QString::fromLatin1(kSelect));
            const int columns = q.record().count();
            long rows = 0;
            while (q.next()) {
                for (int i = 0; i < columns; ++i)
                    benchmark::DoNotOptimize(q.value(i));
                ++rows;
            }
            state.counters["rows"] = double(rows);
        }
        qdb.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
}

void DatasetOpen(benchmark::State& state)
{
    ensureDatabase();
    db::Connection c;
    c.open(params());
    for (auto _ : state) {
        const long before = residentKb();
        Dataset d(&c);
        d.setSql(QString::fromLatin1(kSelect));
        d.open();
        const long after = residentKb();
        state.counters["rows"] = d.rowCount();
        state.counters["store_MB"] = double(d.rowMemoryBytes()) / 1e6;
        state.counters["rss_delta_MB"] = double(after - before) / 1e3;
    }
}

// The same list without its memo column: what the memo's blobs cost.
void DatasetOpenWithoutMemo(benchmark::State& state)
{
    ensureDatabase();
    db::Connection c;
    c.open(params());
    QStringList columns{QStringLiteral("o_id")};
    for (int i = 1; i <= 40; ++i)
        columns << QStringLiteral("o_t%1").arg(i);
    for (int i = 1; i <= 10; ++i)
        columns << QStringLiteral("o_i%1").arg(i) << QStringLiteral("o_s%1").arg(i);
    for (int i = 1; i <= 6; ++i)
        columns << QStringLiteral("o_d%1").arg(i);
    columns << QStringLiteral("o_k1") << QStringLiteral("o_k2") << QStringLiteral("o_ts");
    for (auto _ : state) {
        Dataset d(&c);
        d.setSql(QStringLiteral("SELECT ") + columns.join(u',') + QStringLiteral(" FROM osoby_bench"));
        d.open();
        state.counters["rows"] = d.rowCount();
    }
}

// The bytes of the values themselves: text as stored, numbers and dates at their size.
void ValueBytes(benchmark::State& state)
{
    ensureDatabase();
    db::Connection c;
    c.open(params());
    for (auto _ : state) {
        QStringList sums;
        for (int i = 1; i <= 40; ++i)
            sums << QStringLiteral("COALESCE(SUM(OCTET_LENGTH(o_t%1)), 0)").arg(i);
        const QVariant text = c.selectValue(QStringLiteral("SELECT ") + sums.join(u'+') +
                                            QStringLiteral(" + COALESCE(SUM(OCTET_LENGTH(o_uwagi)), 0) FROM osoby_bench"));
        // id 4, 10 integers 4, 10 small integers 2, 6 dates 4, numeric 8, double 8, time stamp 8
        const double fixed = double(kRows) * (4 + 40 + 20 + 24 + 8 + 8 + 8);
        state.counters["values_MB"] = (text.toDouble() + fixed) / 1e6;
    }
}

// Our statement layer fetching the same rows and keeping nothing: DatasetOpen less the store.
void StatementFetch(benchmark::State& state)
{
    ensureDatabase();
    db::Connection c;
    c.open(params());
    for (auto _ : state) {
        db::Statement statement(c, QString::fromLatin1(kSelect));
        long rows = 0;
        statement.fetch([&](const unsigned char*) { ++rows; });
        state.counters["rows"] = double(rows);
    }
}

// The store's own share of DatasetOpen: the rows as fetched (kept as the client handed them
// over, outside the timing) copied into a store, with no database call in the timing.
void StoreAppend(benchmark::State& state)
{
    ensureDatabase();
    static db::Connection c;
    static std::unique_ptr<db::Statement> statement;
    static std::vector<unsigned char> messages;  // fetched once for every repetition
    static size_t length = 0;                    // of a message: its null indicators come last
    if (!statement) {
        c.open(params());
        statement = std::make_unique<db::Statement>(c, QString::fromLatin1(kSelect));
        for (const db::Column& column : statement->columns())
            length = std::max<size_t>({length, column.nullOffset + 2u, column.offset + column.length + 2u});
        statement->fetch(
            [&](const unsigned char* message) { messages.insert(messages.end(), message, message + length); });
        messages.resize(messages.size() + 16);  // the slack a statement's row buffer has
    }
    const size_t rows = (messages.size() - 16) / length;
    for (auto _ : state) {
        DatasetStore store(statement->columns(), &c);
        for (size_t r = 0; r < rows; ++r)
            store.appendRow(messages.data() + r * length);
        store.shrinkToFit();
        state.counters["rows"] = double(store.size());
    }
}

struct OpenList {
    db::Connection connection;
    Dataset dataset{&connection};
    OpenList()
    {
        connection.open(params());
        dataset.setSql(QString::fromLatin1(kSelect));
        dataset.open();
    }
};

void DatasetSort(benchmark::State& state)
{
    ensureDatabase();
    OpenList list;
    bool descending = false;
    for (auto _ : state) {
        list.dataset.setSort({{QStringLiteral("O_T1"), descending}});
        descending = !descending;
    }
}

void DatasetLocate(benchmark::State& state)
{
    ensureDatabase();
    OpenList list;
    list.dataset.setSort({{QStringLiteral("O_T1"), false}});
    int found = -1;
    for (auto _ : state)
        found = list.dataset.find(QStringLiteral("O_T1"), QStringLiteral("wiśniewska 1249"), {true, true});
    state.counters["row"] = found;
}

// One row edited and saved per iteration, in a list of 1,000 rows.
void DatasetSave(benchmark::State& state, bool checked)
{
    ensureDatabase();
    db::Connection c;
    c.open(params());
    Dataset d(&c);
    d.setSql(QString::fromLatin1(kSelect) + QStringLiteral(" WHERE o_id <= 1000"));
    QStringList columns{QStringLiteral("O_ID")};
    for (int i = 1; i <= 40; ++i)
        columns << QStringLiteral("O_T%1").arg(i);
    for (int i = 1; i <= 10; ++i)
        columns << QStringLiteral("O_I%1").arg(i) << QStringLiteral("O_S%1").arg(i);
    for (int i = 1; i <= 6; ++i)
        columns << QStringLiteral("O_D%1").arg(i);
    columns << QStringLiteral("O_K1") << QStringLiteral("O_K2") << QStringLiteral("O_TS") << QStringLiteral("O_UWAGI");
    d.setUpdateTable(QStringLiteral("osoby_bench"), columns, QStringLiteral("O_ID"));
    if (!checked) {
        QStringList sets;
        for (const QString& column : columns)
            sets << QStringLiteral("%1 = :%1").arg(column);
        d.setModifySql(QStringLiteral("UPDATE osoby_bench SET ") + sets.join(QStringLiteral(", ")) +
                       QStringLiteral(" WHERE o_id = :OLD_O_ID"));
    }
    d.open();
    int row = 0;
    for (auto _ : state) {
        d.moveTo(row);
        d.edit();
        d.setValue(QStringLiteral("O_T2"), QStringLiteral("Józef %1").arg(row));
        if (!d.post())
            state.SkipWithError("the save was refused");
        row = (row + 1) % d.rowCount();
    }
}

}  // namespace

BENCHMARK(RawFetch)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(QtDriverFetch)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(DatasetOpen)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(StatementFetch)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(StoreAppend)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(DatasetOpenWithoutMemo)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(ValueBytes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(DatasetSort)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(DatasetLocate)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--server") {
            g_server = std::make_unique<test::FirebirdServer>();
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_server.reset();
    return 0;
}
BENCHMARK_CAPTURE(DatasetSave, checked, true)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(3);
BENCHMARK_CAPTURE(DatasetSave, key_only, false)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(3);
