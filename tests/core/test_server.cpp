// The database layer over a real Firebird server of the test's own, as workstations reach it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <chrono>
#include <clocale>
#include <iostream>
#include <memory>
#include <thread>

#include "core/schemaversion.h"
#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/dataset/lookuptable.h"
#include "core/db/dberror.h"
#include "core/schemaversion.h"
#include "core/db/serverwait.h"
#include "core/text/hashstring.h"
#include "core/schemaversion.h"
#include "core/text/passwordhash.h"
#include "dbcreate.h"
#include "support/firebirdserver.h"
#include "support/heldtransaction.h"
#include "support/programs.h"

// Googletest finds PrintTo through the argument's own namespace, so this has to stand in the
// global one, beside QString, and not in the unnamed namespace below.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// The type name and the null mark explain failures where two variants print the same text but
// differ in type, or where one is null and the other empty.
void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << (v.isNull() ? "null " : "") << v.typeName() << "(" << v.toString().toStdString() << ")";
}

namespace {

// As the programs do (QCoreApplication sets the user's locale): file names are converted
// between UTF-8 and the locale's code set.
const bool kLocaleSet = [] { return std::setlocale(LC_ALL, "") != nullptr; }();

using namespace olvex;
using namespace std::chrono_literals;
using db::DbError;

constexpr long kUniqueKeyViolation = 335544665;  // isc_unique_key_violation
constexpr int kWin1250 = 51;                     // the server's id of the character set

// One server, one database and one open connection serve the whole suite, so rows a test commits
// stay for the tests after it. That is why the tests keep to their own keys: 200 to 205 for the
// sorted names, 300 for the save conflict. Rows 1 and 4 of upr_fun are expected from the creation
// of the database.
class ServerMode : public ::testing::Test {
protected:
    // An exception here is kept as text and both pointers are cleared, so that SetUp can fail the
    // tests with the reason instead of letting them run on a half-made server.
    static void SetUpTestSuite()
    {
        OLVEX_SKIP_WITHOUT_FIREBIRD_SERVER();
        try {
            server = std::make_unique<test::FirebirdServer>();
            path = QDir(server->dataFolder()).filePath(QStringLiteral("parafia.fdb"));
            dbtools::createDatabase({server->params(path), QString()});
            connection = std::make_unique<db::Connection>();
            connection->open(server->params(path));
        } catch (const std::exception& e) {
            setUpError = QString::fromStdString(e.what());
            // The connection goes before the server, so that it closes while the server object
            // still exists.
            connection.reset();
            server.reset();
        }
    }
    static void TearDownTestSuite()
    {
        // Same order as after a failed set-up: first the client, then the server it talks to.
        connection.reset();
        server.reset();
    }
    // A failed assertion in SetUp keeps the test body from running, so conn() is not reached with
    // a null pointer.
    void SetUp() override
    {
        OLVEX_SKIP_WITHOUT_FIREBIRD_SERVER();
        ASSERT_TRUE(connection) << setUpError.toStdString();
    }

    static db::Connection& conn() { return *connection; }

    // Static because googletest builds a new fixture object for each test, while these have to
    // last from SetUpTestSuite to TearDownTestSuite.
    static std::unique_ptr<test::FirebirdServer> server;
    static std::unique_ptr<db::Connection> connection;
    static QString path;
    static QString setUpError;
};

std::unique_ptr<test::FirebirdServer> ServerMode::server;
std::unique_ptr<db::Connection> ServerMode::connection;
QString ServerMode::path;
QString ServerMode::setUpError;

TEST_F(ServerMode, CreatedDatabaseIsReachedOverTcpInCodePage1250)
{
    // The WHERE clause leaves one attachment, this one, and the cross join multiplies it by the
    // rows of db_ver. A result of exactly one row therefore also shows that db_ver holds a single
    // version.
    const auto rows = conn().selectRows(QStringLiteral(
        "SELECT a.mon$remote_protocol, a.mon$remote_address, a.mon$character_set_id, a.mon$user, d.metadata "
        "FROM mon$attachments a CROSS JOIN db_ver d WHERE a.mon$attachment_id = CURRENT_CONNECTION"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString().trimmed(), QStringLiteral("TCPv4"));
    // Only the start is compared, as the server may add the client's port after the address.
    EXPECT_TRUE(rows[0][1].toString().startsWith(QStringLiteral("127.0.0.1"))) << rows[0][1].toString().toStdString();
    EXPECT_EQ(rows[0][2], kWin1250);
    EXPECT_EQ(rows[0][3].toString().trimmed(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(rows[0][4], kSchemaVersion);
    EXPECT_EQ(conn().selectValue(QStringLiteral("SELECT au_pw FROM app_users WHERE au_login = 'ADMIN'")),
              HashString(QString()));
}

TEST_F(ServerMode, PolishTextIsStoredComparedAndSortedByTheServer)
{
    const QStringList names = {QStringLiteral("Mak"), QStringLiteral("Łoś"), QStringLiteral("Lis"),
                               QStringLiteral("Żuraw"), QStringLiteral("Zając"), QStringLiteral("Ćma")};
    int id = 200;
    // One :id fills both uf_id and uf_nr, so the names get the pairs 200/200 (Mak) up to 205/205
    // (Ćma).
    for (const QString& name : names)
        conn().execute(QStringLiteral("INSERT INTO upr_fun (uf_id, uf_nr, uf_nazwa) VALUES (:id, :id, :nazwa)"),
                       {{"id", id++}, {"nazwa", name}});

    // The parameter reaches the server as the same text the column holds, and the server
    // knows the letters: its UPPER turns ż into Ż.
    EXPECT_EQ(conn().selectValue(QStringLiteral("SELECT UPPER(uf_nazwa) FROM upr_fun WHERE uf_nazwa = :n"),
                                 {{"n", QStringLiteral("Żuraw")}}),
              QStringLiteral("ŻURAW"));
    // Polish collation: Ł after L, Ż after Z, Ć after C.
    QStringList sorted;
    // The key range keeps out the rows the database was created with and those of other tests,
    // which would otherwise mix into the order.
    for (const auto& row : conn().selectRows(
             QStringLiteral("SELECT uf_nazwa FROM upr_fun WHERE uf_id BETWEEN 200 AND 299 ORDER BY uf_nazwa")))
        sorted << row[0].toString();
    // Sorted by bare character codes, Lis, Mak and Zając would all come before the three names
    // that begin with a Polish letter.
    EXPECT_EQ(sorted, QStringList({"Ćma", "Lis", "Łoś", "Mak", "Zając", "Żuraw"}));
}

TEST_F(ServerMode, DuplicateKeyIsReportedWithTheServersText)
{
    try {
        // Key 1 is already taken by a row made with the database; the insert fails on it and
        // leaves nothing behind.
        conn().execute(QStringLiteral("INSERT INTO upr_fun (uf_id, uf_nr, uf_nazwa) VALUES (1, 1, 'Druga')"));
        // Without this line an insert that went through would pass the test in silence, as the
        // checks stand only in the catch block.
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlCode(), -803);
        EXPECT_EQ(e.gdsCode(), kUniqueKeyViolation);
        EXPECT_TRUE(e.message().contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_UPR_FUN\"")))
            << e.message().toStdString();
    }
}

// Two workstations: one holds a row in an open transaction, the other's save fails at once.
TEST_F(ServerMode, LockedRowFailsAtOnceAcrossWorkstations)
{
    // Declared before the held transaction, and so destroyed after it: the transaction ends while
    // its connection is still there.
    db::Connection other;
    other.open(server->params(path));
    test::HeldTransaction held(other);
    held.execute(QStringLiteral("UPDATE upr_fun SET uf_nazwa = 'W toku' WHERE uf_id = 4"));
    // A way out should the update below wait for the lock: after 15 seconds the row is freed and
    // the test fails on its time check instead of hanging.
    held.rollbackAfter(15s);
    const auto started = std::chrono::steady_clock::now();
    try {
        conn().execute(QStringLiteral("UPDATE upr_fun SET uf_nazwa = 'Nasza' WHERE uf_id = 4"));
        ADD_FAILURE() << "the locked row was changed";
    } catch (const DbError& e) {
        test::ExpectUpdateConflict(e);
    }
    // Three seconds is far below the 15 of the timer, so passing means the error came while the
    // row was still locked. The next check confirms that the timer had not fired.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_FALSE(held.wasRolledBackByTimer());
}

// Two workstations through the server: one saves over a row the other changed after it was
// read. The save is refused and the other's change stays; after a refresh it goes through.
TEST_F(ServerMode, ASaveOverAnotherWorkstationsChangeIsRefused)
{
    conn().execute(QStringLiteral("INSERT INTO upr_fun (uf_id, uf_nr, uf_nazwa) VALUES (300, 300, 'Księgi')"));
    db::Connection other;
    other.open(server->params(path));
    Dataset theirs(&other);
    theirs.setSql(QStringLiteral("SELECT * FROM upr_fun WHERE uf_id = 300"));
    // Names the table post() and remove() write to, the columns they may save and the key that
    // finds the row.
    theirs.setUpdateTable(QStringLiteral("upr_fun"), {"UF_ID", "UF_NR", "UF_NAZWA"}, QStringLiteral("UF_ID"));
    theirs.open();
    theirs.edit();
    theirs.setValue(QStringLiteral("UF_NR"), 301);
    // This changes the name while the other side has edited only the number. The two edits share
    // no column, so the refusal below can't come from a clash over UF_NR itself.
    conn().execute(QStringLiteral("UPDATE upr_fun SET uf_nazwa = 'Księgi metrykalne' WHERE uf_id = 300"));

    EXPECT_THROW(theirs.post(), RowChangedError);
    // The refused save must not cost the user the typed value: the row stays in edit and still
    // holds 301.
    EXPECT_EQ(theirs.state(), DatasetState::Edit);
    EXPECT_EQ(theirs.value(QStringLiteral("UF_NR")), 301);
    // Read over the first connection, so it shows what is committed: the number is still 300 and
    // the new name is untouched.
    const auto row = conn().selectRows(QStringLiteral("SELECT uf_nr, uf_nazwa FROM upr_fun WHERE uf_id = 300"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0][0], 300);
    EXPECT_EQ(row[0][1], QStringLiteral("Księgi metrykalne"));

    // The order matters: cancel drops the pending 301, refresh reads the row with its new name,
    // and only an edit begun from that state can be posted.
    theirs.cancel();
    theirs.refresh();
    theirs.edit();
    theirs.setValue(QStringLiteral("UF_NR"), 301);
    EXPECT_TRUE(theirs.post());
    EXPECT_EQ(conn().selectValue(QStringLiteral("SELECT uf_nr FROM upr_fun WHERE uf_id = 300")), 301);

    // A delete of a row deleted meanwhile is refused as well, not taken for done.
    conn().execute(QStringLiteral("DELETE FROM upr_fun WHERE uf_id = 300"));
    EXPECT_THROW(theirs.remove(), RowChangedError);
}

TEST_F(ServerMode, RefusedConnectionsCarryTheServersText)
{
    struct Case {
        const char* name;
        db::ConnectionParams params;
        QString text;
    };
    db::ConnectionParams wrongPassword = server->params(path);
    // A letter added to the right password makes it wrong whatever the server's password is.
    wrongPassword.password += QStringLiteral("x");
    db::ConnectionParams unknownUser = server->params(path);
    // The server answers an unknown user with the same text as a wrong password, so both cases
    // expect the same message.
    unknownUser.user = QStringLiteral("KOSCIELNY");
    db::ConnectionParams missingFile = server->params(QDir(server->dataFolder()).filePath(QStringLiteral("brak.fdb")));
    db::ConnectionParams noServer = server->params(path);
    noServer.port = 1;  // nothing listens there
    const Case cases[] = {
        {"wrong password", wrongPassword, QStringLiteral("Your user name and password are not defined")},
        {"unknown user", unknownUser, QStringLiteral("Your user name and password are not defined")},
        {"missing database file", missingFile, QStringLiteral("No such file or directory")},
        {"nothing listening", noServer, QStringLiteral("Unable to complete network request to host \"127.0.0.1\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new local connection for each case, which hides the suite's shared one of the same
        // name; the shared one stays open for the other tests.
        db::Connection connection;
        try {
            connection.open(c.params);
            ADD_FAILURE() << "connected";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(c.text)) << e.message().toStdString();
            EXPECT_NE(e.sqlCode(), 0);
            // Never made, so not lost: no word of "Odśwież" reconnecting.
            EXPECT_FALSE(e.message().contains(QStringLiteral("utracone"))) << e.message().toStdString();
        }
        // A failed open must leave the object closed, not half connected.
        EXPECT_FALSE(connection.isOpen());
    }
}

TEST_F(ServerMode, OlvexDbCreatesThroughTheServer)
{
    const QString made = QDir(server->dataFolder()).filePath(QStringLiteral("z-programu.fdb"));
    const QString target = server->target(made);
    ASSERT_TRUE(target.startsWith(QStringLiteral("127.0.0.1/%1:/").arg(server->port())));

    const test::ProgramRun run = test::runProgram(
        QStringLiteral("olvex-db"), {"create", target, "--user", server->user(), "--password", server->password(),
                                     "--admin-password", QStringLiteral("Pleban")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    {
        // The block closes this connection before the program is run against the same database
        // again. Matching the password of user 1 shows that --admin-password reached the stored
        // hash.
        db::Connection connection;
        connection.open(server->params(made));
        EXPECT_EQ(PasswordMatches(QStringLiteral("Pleban"),
                                  connection.selectValue(QStringLiteral("SELECT au_pw FROM app_users WHERE au_id = 1")).toString()),
                  PasswordMatch::Yes);
    }

    struct Case {
        const char* name;
        QStringList arguments;
        QString text;
    };
    // The first case repeats the creation that has just succeeded, with the right password, so
    // only the existing file can stop it. The second names a file not made yet, so only the
    // password can.
    const Case refusals[] = {
        {"existing database", {"create", target, "--user", server->user(), "--password", server->password()},
         QStringLiteral("z-programu.fdb")},
        {"wrong password",
         {"create", server->target(QDir(server->dataFolder()).filePath(QStringLiteral("inna.fdb"))), "--user",
          server->user(), "--password", QStringLiteral("zle")},
         QStringLiteral("Your user name and password are not defined")},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.name);
        const test::ProgramRun refused = test::runProgram(QStringLiteral("olvex-db"), c.arguments);
        EXPECT_NE(refused.exitCode, 0);
        EXPECT_TRUE(refused.err.contains(c.text)) << refused.err.toStdString();
    }
    // The refused second creation left the first database as it was.
    db::Connection connection;
    connection.open(server->params(made));
    EXPECT_EQ(PasswordMatches(QStringLiteral("Pleban"),
                              connection.selectValue(QStringLiteral("SELECT au_pw FROM app_users WHERE au_id = 1")).toString()),
              PasswordMatch::Yes);
    // The login was refused before anything was made, so no file may be left under that name.
    EXPECT_FALSE(QFileInfo::exists(QDir(server->dataFolder()).filePath(QStringLiteral("inna.fdb"))));
}

// Passwords kept out of the process list: "-" reads them from standard input, one line each
// in their order, and without --password the server's password comes from ISC_PASSWORD.
TEST_F(ServerMode, OlvexDbReadsPasswordsFromStandardInputOrTheEnvironment)
{
    const QString fromInput = QDir(server->dataFolder()).filePath(QStringLiteral("z-wejscia.fdb"));
    // The two input lines answer the two "-" in turn: first the server's password, then the
    // administrator's. "Tajne Plebana" has a space in it, so the match below also shows that the
    // whole line is taken, without its line end.
    test::ProgramRun run = test::runProgram(
        QStringLiteral("olvex-db"),
        {"create", server->target(fromInput), "--user", server->user(), "--password", "-", "--admin-password", "-"},
        server->password().toUtf8() + "\nTajne Plebana\n", {});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    {
        db::Connection connection;
        connection.open(server->params(fromInput));
        EXPECT_EQ(PasswordMatches(QStringLiteral("Tajne Plebana"),
                                  connection.selectValue(QStringLiteral("SELECT au_pw FROM app_users WHERE au_id = 1")).toString()),
                  PasswordMatch::Yes);
    }
    const QString fromEnvironment = QDir(server->dataFolder()).filePath(QStringLiteral("ze-srodowiska.fdb"));
    // No --password and no input here, so the variable is the only place the password can come
    // from.
    run = test::runProgram(QStringLiteral("olvex-db"), {"create", server->target(fromEnvironment), "--user", server->user()},
                           {}, {{QStringLiteral("ISC_PASSWORD"), server->password()}});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(fromEnvironment));
    // The variable holds the right password and the input a wrong one, so failure means that the
    // input was used. The added "x" gives a file not made yet, which rules out a refusal over an
    // existing database.
    run = test::runProgram(QStringLiteral("olvex-db"), {"create", server->target(fromEnvironment + QStringLiteral("x")),
                                                        "--user", server->user(), "--password", "-"},
                           "zle\n", {{QStringLiteral("ISC_PASSWORD"), server->password()}});
    EXPECT_NE(run.exitCode, 0) << "--password wins over the environment";

    run = test::runProgram(QStringLiteral("olvex-db"), {"--help"});
    EXPECT_EQ(run.exitCode, 0);
    // The help is looked for on the error stream, though the exit code is 0.
    EXPECT_TRUE(run.err.contains(QStringLiteral("--password -"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("ISC_PASSWORD"))) << run.err.toStdString();
}

}  // namespace

namespace {

using namespace olvex;
using db::DbError;

TEST_F(ServerMode, PathWithPolishLettersIsCreatedAndOpenedThroughTheServer)
{
    const QString folder = QDir(server->dataFolder()).filePath(QStringLiteral("Parafia św. Józefa"));
    // The folder is made first, as the server is asked only to create the file in it.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString polish = folder + QStringLiteral("/księgi.fdb");
    dbtools::createDatabase({server->params(polish), QString()});
    db::Connection c;
    c.open(server->params(polish));
    // The server's own idea of the name is compared with ours, and the next check looks for the
    // file on disk. Together they catch a name garbled on the way, even if the server could open
    // it again under the garbled form.
    EXPECT_EQ(c.selectValue(QStringLiteral("SELECT mon$database_name FROM mon$database")).toString(), polish);
    EXPECT_TRUE(QFileInfo::exists(polish));
}

// A list open over a server that dies: "&Refresh" fails with one clear message, the list keeps
// what it showed (painting it asks the server nothing), and once the server is back the next
// refresh works again.
TEST(ServerLost, RefreshWhileTheServerIsGoneKeepsTheListAndWorksAgainLater)
{
    OLVEX_SKIP_WITHOUT_FIREBIRD_SERVER();
    // A server of its own, since this test kills it; the shared one would take the other tests
    // down with it.
    test::FirebirdServer server;
    const QString path = QDir(server.dataFolder()).filePath(QStringLiteral("utracona.fdb"));
    db::Connection c;
    c.create(server.params(path));
    c.execute(QStringLiteral("CREATE TABLE zawody (zaw_id INTEGER NOT NULL PRIMARY KEY, zaw_nazwa VARCHAR(20))"));
    c.execute(QStringLiteral("CREATE TABLE ludzie (l_id INTEGER NOT NULL PRIMARY KEY, l_nazwisko VARCHAR(20), l_zaw_id INTEGER)"));
    c.execute(QStringLiteral("INSERT INTO zawody VALUES (1, 'stolarz')"));
    c.execute(QStringLiteral("INSERT INTO zawody VALUES (2, 'zdun')"));
    // i % 2 + 1 gives the trades 2, 1, 2, so Łoś 1 and Łoś 3 are "zdun" and Łoś 2 is "stolarz".
    for (int i = 1; i <= 3; ++i)
        c.execute(QStringLiteral("INSERT INTO ludzie VALUES (:i, :n, :z)"),
                  {{"i", i}, {"n", QStringLiteral("Łoś %1").arg(i)}, {"z", i % 2 + 1}});

    Dataset list(&c);
    list.setSql(QStringLiteral("SELECT * FROM ludzie ORDER BY l_id"));
    // The trade's name is not in the query: it is found by matching l_zaw_id with zaw_id in
    // zawody. This is the column most likely to need the server while painting.
    list.addLookupField(QStringLiteral("zaw_nazwa"), QStringLiteral("l_zaw_id"),
                        std::make_shared<LookupTable>(QStringLiteral("zawody"), QStringLiteral("zaw_id"),
                                                      QStringList{QStringLiteral("zaw_nazwa")}),
                        QStringLiteral("zaw_nazwa"));
    list.open();
    // Reads every cell of every row through displayText, lookup column included, as painting the
    // whole list would.
    auto shown = [&list] {
        QStringList cells;
        for (int r = 0; r < list.rowCount(); ++r)
            for (int f = 0; f < list.fieldCount(); ++f)
                cells << list.displayText(r, f);
        return cells;
    };
    const QStringList before = shown();
    // Makes sure the lookup gave a name while the server was up; otherwise equal lists later would
    // say nothing about it.
    ASSERT_TRUE(before.contains(QStringLiteral("zdun")));

    server.kill();
    int lostMessages = 0;
    // The second round starts with a connection already known to be lost, and it has to give the
    // same message, not some other error.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            list.refresh();
            ADD_FAILURE() << "refreshed without a server";
        } catch (const DbError& e) {
            EXPECT_TRUE(db::IsConnectionLost(e)) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Połączenie z serwerem bazy danych zostało utracone")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("polecenie „Odśwież” połączy program ponownie")))
                << e.message().toStdString();
            ++lostMessages;
        }
        // Declared outside the macro, since a variable declared inside EXPECT_NO_THROW would end
        // with its block.
        std::vector<QStringList> painted;
        EXPECT_NO_THROW(painted.push_back(shown())) << "painting reached for the server";
        EXPECT_EQ(painted.back(), before) << "the failed refresh changed the list";
    }
    EXPECT_EQ(lostMessages, 2);

    server.restart();
    // The first statement after the restart, so it is the one that connects again. It changes
    // zawody and not ludzie, so the new name shows up only if refresh also reads the lookup table
    // anew.
    c.execute(QStringLiteral("UPDATE zawody SET zaw_nazwa = 'zdun kaflarz' WHERE zaw_id = 2"));
    EXPECT_NO_THROW(list.refresh());
    EXPECT_TRUE(shown().contains(QStringLiteral("zdun kaflarz")));
}

}  // namespace

namespace {

using namespace olvex;
using namespace std::chrono_literals;
using db::DbError;
using Clock = std::chrono::steady_clock;

// What the program's notice does, without a window: notes when it was shown and, when told
// to, gives the call up after a while, as a user pressing "Przerwij" would.
class TestNotice : public db::ServerWait::Notice {
public:
    std::chrono::milliseconds giveUpAfter = -1ms;  // never
    // Called in waitFor before its loop starts, so it can change the server's state while the call
    // is still pending.
    std::function<void()> onShown;
    int shown = 0;
    // gaveUpAt is set only when the call was given up, so only tests that set giveUpAfter may
    // measure from it.
    Clock::time_point shownAt, gaveUpAt;

    // Returns only once the call is finished; giveUp() asks for the end but does not leave the
    // loop. The gaveUp() check keeps the request, and its time, from being repeated on later
    // rounds. With giveUpAfter at 300 ms it comes on the first round at or past 300 ms after
    // showing, so about 700 ms after a call that met the 400 ms limit.
    void waitFor(db::ServerWait::Call& call) override
    {
        ++shown;
        shownAt = Clock::now();
        if (onShown)
            onShown();
        while (!call.finished()) {
            if (giveUpAfter >= 0ms && !call.gaveUp() && Clock::now() - shownAt >= giveUpAfter) {
                gaveUpAt = Clock::now();
                call.giveUp();
            }
            std::this_thread::sleep_for(5ms);
        }
    }
};

// The default end is taken anew at each call, so msSince(t) means "from t until now". Parts of a
// millisecond are cut off.
std::chrono::milliseconds msSince(Clock::time_point from, Clock::time_point to = Clock::now())
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from);
}

// A server that stops answering (its process stopped, as a hung host): the call waits on a
// thread of its own, the notice shows after the limit, and giving up ends the call with the
// gave-up message. Nothing typed is lost and the next statement connects again.
class ServerPaused : public ::testing::Test {
protected:
    static constexpr auto kLimit = 400ms;

    // The connection used to fill the table closes with the try block, so each test opens its own.
    // Tests may change names but not the number of rows, as two of them count on exactly three.
    static void SetUpTestSuite()
    {
        OLVEX_SKIP_WITHOUT_FIREBIRD_SERVER();
        try {
            server = std::make_unique<test::FirebirdServer>();
            path = QDir(server->dataFolder()).filePath(QStringLiteral("wstrzymana.fdb"));
            db::Connection c;
            c.create(server->params(path));
            c.execute(QStringLiteral("CREATE TABLE ksiegi (k_id INTEGER NOT NULL PRIMARY KEY, k_nazwa VARCHAR(40))"));
            for (int i = 1; i <= 3; ++i)
                c.execute(QStringLiteral("INSERT INTO ksiegi VALUES (:i, :n)"),
                          {{"i", i}, {"n", QStringLiteral("Księga %1").arg(i)}});
        } catch (const std::exception& e) {
            setUpError = QString::fromStdString(e.what());
            server.reset();
        }
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        OLVEX_SKIP_WITHOUT_FIREBIRD_SERVER();
        ASSERT_TRUE(server) << setUpError.toStdString();
        // A new notice for each test starts the count at 0 and giveUpAfter at never, whatever the
        // test before it set.
        notice = std::make_shared<TestNotice>();
        db::ServerWait::Install(notice, kLimit);
    }
    // A test that failed half way may leave the server stopped, and the next one would then hang
    // on it. After a test that resumed the server itself this is a second resume, so resume() has
    // to bear a running server. server is null when the suite was skipped or its set-up failed.
    void TearDown() override
    {
        db::ServerWait::Install(nullptr, kLimit);
        if (server)
            server->resume();
    }

    // Only prints the figure; the limits that can fail a test are in the EXPECT lines.
    static void report(const char* what, std::chrono::milliseconds ms)
    {
        std::cout << "[ figure ] " << what << ": " << ms.count() << " ms\n";
    }

    // Shared with ServerWait, so a test can still change giveUpAfter or onShown after SetUp has
    // installed it.
    std::shared_ptr<TestNotice> notice;
    static std::unique_ptr<test::FirebirdServer> server;
    static QString path;
    static QString setUpError;
};

std::unique_ptr<test::FirebirdServer> ServerPaused::server;
QString ServerPaused::path;
QString ServerPaused::setUpError;

TEST_F(ServerPaused, AGivenUpSaveKeepsTheRowInEditAndSavesOnceTheServerAnswers)
{
    db::Connection c;
    c.open(server->params(path));
    Dataset books(&c);
    books.setSql(QStringLiteral("SELECT * FROM ksiegi ORDER BY k_id"));
    books.setUpdateTable(QStringLiteral("ksiegi"), {"K_ID", "K_NAZWA"}, QStringLiteral("K_ID"));
    books.open();
    books.edit();
    books.setValue(QStringLiteral("K_NAZWA"), QStringLiteral("Księga ochrzczonych"));
    notice->giveUpAfter = 300ms;

    // Stopped only after the row was read and edited, so post() is the first call that gets no
    // answer.
    server->pause();
    const auto started = Clock::now();
    try {
        books.post();
        ADD_FAILURE() << "saved while the server was stopped";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), db::ServerWait::GaveUpMessage());
    }
    const auto failed = Clock::now();
    // An assertion, because the times below mean nothing if the notice was not shown.
    ASSERT_EQ(notice->shown, 1);
    report("time until the notice is shown (limit 400 ms)", msSince(started, notice->shownAt));
    report("time from giving up to the message", msSince(notice->gaveUpAt, failed));
    EXPECT_LT(msSince(notice->gaveUpAt, failed), 5s) << "the given-up call went on waiting";
    EXPECT_EQ(books.state(), DatasetState::Edit);
    EXPECT_EQ(books.value(QStringLiteral("K_NAZWA")), QStringLiteral("Księga ochrzczonych"));
    // The wait has to be over completely, or the next call would find the layer still busy.
    EXPECT_FALSE(db::ServerWait::Busy());

    server->resume();
    // Back to never, so the second save is not given up should connecting again take longer than
    // the limit.
    notice->giveUpAfter = -1ms;
    EXPECT_TRUE(books.post());
    db::Connection other;
    // Read over a separate connection, so the name found is committed and not just held in the
    // dataset.
    other.open(server->params(path));
    EXPECT_EQ(other.selectValue(QStringLiteral("SELECT k_nazwa FROM ksiegi WHERE k_id = 1")),
              QStringLiteral("Księga ochrzczonych"));
}

TEST_F(ServerPaused, AGivenUpRefreshKeepsTheListAsItWas)
{
    db::Connection c;
    c.open(server->params(path));
    Dataset books(&c);
    books.setSql(QStringLiteral("SELECT k_id, k_nazwa FROM ksiegi ORDER BY k_id"));
    books.open();
    const int rows = books.rowCount();
    ASSERT_GT(rows, 0);
    // Taken from the list and not spelled out, because the save test may already have renamed the
    // first book.
    const QString first = books.displayText(0, 1);
    notice->giveUpAfter = 100ms;

    server->pause();
    EXPECT_THROW(books.refresh(), DbError);
    EXPECT_EQ(books.rowCount(), rows);
    EXPECT_EQ(books.displayText(0, 1), first);
    server->resume();
    // The same dataset, over the connection that was given up, has to work again without being
    // reopened.
    EXPECT_NO_THROW(books.refresh());
    EXPECT_EQ(books.rowCount(), rows);
}

// The server answers again while the notice is shown: the call ends as usual, the notice
// goes, and nothing was cut.
TEST_F(ServerPaused, AServerThatAnswersAgainEndsTheWaitWithTheResult)
{
    db::Connection c;
    c.open(server->params(path));
    // The lambda needs no capture, as server is a static member. giveUpAfter stays at never, so
    // waitFor can end only by the call finishing, with the count as its result.
    notice->onShown = [] { server->resume(); };
    server->pause();
    EXPECT_EQ(c.selectValue(QStringLiteral("SELECT COUNT(*) FROM ksiegi")).toInt(), 3);
    EXPECT_EQ(notice->shown, 1);
    // A long wait that ended by itself must not mark the connection as lost.
    EXPECT_FALSE(c.isLost());
}

// Connecting to a stopped server: nothing to cut yet, so the attempt is left to end alone and
// the caller gets the gave-up message at once.
TEST_F(ServerPaused, AGivenUpConnectionAttemptFailsAtOnceAndALaterOneWorks)
{
    notice->giveUpAfter = 100ms;
    server->pause();
    db::Connection c;
    EXPECT_THROW(c.open(server->params(path)), DbError);
    // Counted from giving up to the moment open() has thrown, so it shows that the caller does not
    // wait for the abandoned attempt.
    EXPECT_LT(msSince(notice->gaveUpAt), 1s);
    EXPECT_FALSE(c.isOpen());
    server->resume();
    notice->giveUpAfter = -1ms;
    // The same object is opened again, so the failed attempt must not have left it in a state that
    // refuses a new one.
    c.open(server->params(path));
    EXPECT_EQ(c.selectValue(QStringLiteral("SELECT COUNT(*) FROM ksiegi")).toInt(), 3);
}

// Short calls never show the notice; calls of other threads are not watched.
TEST_F(ServerPaused, ShortCallsShowNothing)
{
    db::Connection c;
    c.open(server->params(path));
    for (int i = 0; i < 20; ++i)
        c.selectValue(QStringLiteral("SELECT k_nazwa FROM ksiegi WHERE k_id = 2"));
    // Joined at once, so the connection is used by one thread at a time, though not by the one
    // that opened it.
    std::thread([&] { c.selectValue(QStringLiteral("SELECT COUNT(*) FROM ksiegi")); }).join();
    EXPECT_EQ(notice->shown, 0);
}

}  // namespace
