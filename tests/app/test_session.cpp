// Opening the session from the configuration file beside the program, and what the
// program says when it cannot.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <iostream>
#include <unistd.h>

#include "../dataset/fixture.h"
#include "support/programs.h"
#include "app/cipher.h"
#include "app/config.h"
#include "app/session.h"
#include "core/schemaversion.h"
#include "core/db/dberror.h"

using namespace olvex;

namespace {

// Each test gets a temporary directory of its own that passes for the program's directory, so the
// configuration file a session looks for is olvex.ini in there, and a test that writes none runs
// without one. Messages go to a recorder instead of a window, which lets a test count them and
// read the last one.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        messages.install();
        // The path has to be set before a session is created, because DataModuleCreate looks for
        // olvex.ini beside it. Nothing called olvex exists there until a test copies the program
        // in.
        SetProgramPathForTesting(dir.filePath(QStringLiteral("olvex")));
    }
    // The override lives outside the fixture and would outlast it, pointing at a directory that is
    // removed together with the dir member.
    void TearDown() override { SetProgramPathForTesting(QString()); }

    // Writes a configuration for an embedded database. The extra text lands inside the [database]
    // section, before [documents], so an added password= line is read as a database setting.
    // Opening for writing truncates, so a second call replaces the first file, and the file is
    // flushed and closed when the helper returns.
    void writeIni(const QString& database, const QString& extra = {})
    {
        QFile ini(dir.filePath(QStringLiteral("olvex.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[database]\nembedded=YES\ndatabase=%1\nuser=SYSDBA\n%2\n[documents]\ndocuments=${APP_DIR}dok\n")
                      .arg(database, extra)
                      .toUtf8());
    }

    QTemporaryDir dir;
    RecordedMessages messages;
};

TEST_F(SessionTest, MissingConfigurationFileIsNamed)
{
    TdmfDB session;
    EXPECT_FALSE(session.DataModuleCreate());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Błąd"));
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Nie odnaleziono pliku konfiguracyjnego aplikacji: ") + dir.filePath(QStringLiteral("olvex.ini")));
}

TEST_F(SessionTest, WrongDatabaseGivesTheFourLineMessageWithTheServersText)
{
    writeIni(QStringLiteral("${APP_DIR}nie-ma-takiej.fdb"));
    // The path is valid but no such file exists in the fresh directory, so the failure comes from
    // opening the database and not from reading the configuration.
    TdmfDB session;
    EXPECT_FALSE(session.DataModuleCreate());
    ASSERT_EQ(messages.count(), 1);
    const QStringList lines = messages.last().text.split(u'\n');
    // Stops the test before lines[3] is read out of range. More than four lines are allowed
    // because the server's own text may span several, which is why the file name is searched in
    // the whole message.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Połączenie do bazy danych nie powiodło się. "));
    EXPECT_EQ(lines[1], QStringLiteral("Aplikacja zostanie zamknięta. "));
    EXPECT_EQ(lines[2], QStringLiteral("Szczegóły błędu: "));
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("nie-ma-takiej.fdb"))) << lines[3].toStdString();
}

// No server on the named port: the program is closing, so the message says to check the
// server and start again, not to press "Odśwież".
TEST_F(SessionTest, NoServerSaysSoWithoutAdvisingARefresh)
{
    // Written by hand because writeIni would add embedded=YES, while this test needs a host and a
    // port.
    QFile ini(dir.filePath(QStringLiteral("olvex.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[database]\nhost=127.0.0.1\nport=1\ndatabase=/srv/parafia.fdb\nuser=SYSDBA\n"
              "[documents]\ndocuments=${APP_DIR}dok\n");
    // The file object is still in scope, so it is closed explicitly to get the buffered text to
    // disk before the session reads it.
    ini.close();
    TdmfDB session;
    EXPECT_FALSE(session.DataModuleCreate());
    ASSERT_EQ(messages.count(), 1);
    const QString text = messages.last().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Połączenie do bazy danych nie powiodło się. \nAplikacja zostanie zamknięta. \n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Serwer bazy danych nie odpowiada"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Odśwież"))) << text.toStdString();
}

TEST_F(SessionTest, ConnectsAndReadsTheSchemaVersion)
{
    // This connection stays open beside the session's own. That works for an embedded database
    // because both belong to one process; the tests that start the program close it first.
    DatasetDb database;
    // The configuration holds the password in the form EncryptText returns, not as typed.
    writeIni(database.params().database, QStringLiteral("password=") + QString::fromLatin1(EncryptText("tajne")));
    TdmfDB session;
    ASSERT_TRUE(session.DataModuleCreate()) << messages.last().text.toStdString();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(session.DbVersion(), kSchemaVersion);
    // The free function cnMain() must hand out this session's connection, so the addresses are
    // compared.
    EXPECT_EQ(&cnMain(), &session.cnMain);

    // A database without db_ver still works; only the version cannot be read.
    session.cnMain.execute(QStringLiteral("DROP TABLE db_ver"));
    // The same call succeeded a few lines above, so the version is read from the table on each
    // call and not remembered from the opening.
    EXPECT_THROW(session.DbVersion(), db::DbError);
    EXPECT_EQ(session.cnMain.selectValue(QStringLiteral("SELECT COUNT(*) FROM app_users")).toInt(), 1);
}

TEST_F(SessionTest, BadPortInServerModeIsNamed)
{
    QFile ini(dir.filePath(QStringLiteral("olvex.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Without an embedded entry the port matters, and "trzy" is no number. The message has to name
    // both the setting and the file it stands in.
    ini.write("[database]\nhost=localhost\nport=trzy\ndatabase=x.fdb\n[documents]\ndocuments=/tmp\n");
    ini.close();
    TdmfDB session;
    EXPECT_FALSE(session.DataModuleCreate());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("port"))) << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains(IniFileName())) << messages.last().text.toStdString();
}

// "olvex --check" beside a configuration file: what start-up would use, never the password.
TEST_F(SessionTest, CheckPrintsTheSettingsAndTheSchemaVersion)
{
    const QString program = dir.filePath(QStringLiteral("olvex"));
    // The child process is not reached by SetProgramPathForTesting. A copy inside the temporary
    // directory makes it find the test's olvex.ini as its own.
    ASSERT_TRUE(QFile::copy(olvex::test::buildDir() + QStringLiteral("/olvex"), program));
    QProcess check;
    check.start(program, {QStringLiteral("--check")});
    ASSERT_TRUE(check.waitForFinished(30000));
    // First run: no olvex.ini has been written yet, so the check must fail and name the path it
    // looked for.
    EXPECT_NE(check.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(check.readAllStandardError()).contains(QStringLiteral("Plik konfiguracyjny: ") + dir.filePath(QStringLiteral("olvex.ini"))));

    DatasetDb database;
    database.connection().close();  // an embedded database is opened by one process at a time
    writeIni(database.params().database, QStringLiteral("password=") + QString::fromLatin1(EncryptText("sekret-xyz")));
    check.start(program, {QStringLiteral("--check")});
    ASSERT_TRUE(check.waitForFinished(30000));
    const QString out = QString::fromUtf8(check.readAllStandardOutput());
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("tryb: wbudowany")));
    EXPECT_TRUE(out.contains(QStringLiteral("baza: ") + database.params().database));
    EXPECT_TRUE(out.contains(QStringLiteral("wersja schematu: %1").arg(kSchemaVersion)));
    EXPECT_FALSE(out.contains(QStringLiteral("sekret-xyz")));

    // Third run: the file is overwritten with a database that does not exist, and the reason has
    // to open the error output.
    writeIni(dir.filePath(QStringLiteral("brak.fdb")));
    check.start(program, {QStringLiteral("--check")});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_NE(check.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(check.readAllStandardError()).startsWith(QStringLiteral("Połączenie do bazy danych nie powiodło się.")));
}

}  // namespace

namespace {

// An exitCode of -1 stands for a run that timed out, failed to start or crashed. It also satisfies
// a test for "not 0", so callers expecting a refusal must look at err as well.
struct CheckRun {
    int exitCode = -1;
    QString out, err;
};

// Runs "olvex --check" (a copy of the program beside the test's configuration file).
CheckRun runCheck(const QString& program)
{
    QProcess check;
    // Runs in the child before the program is loaded. Descriptors from 3 upwards are marked to
    // close at exec, so the program inherits only its standard streams and none of the test's open
    // database files.
    check.setChildProcessModifier([] { ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC); });
    check.start(program, {QStringLiteral("--check")});
    CheckRun run;
    if (!check.waitForFinished(30000))
        return run;
    // The exit code means something only after a normal exit.
    run.exitCode = check.exitStatus() == QProcess::NormalExit ? check.exitCode() : -1;
    run.out = QString::fromUtf8(check.readAllStandardOutput());
    run.err = QString::fromUtf8(check.readAllStandardError());
    return run;
}

}  // namespace

// What --check says of a database it cannot use: each case ends with a reason and a
// non-zero status, never with an empty version and success.
TEST_F(SessionTest, CheckRefusesDatabasesItCannotUseAndSaysWhy)
{
    const QString program = dir.filePath(QStringLiteral("olvex"));
    ASSERT_TRUE(QFile::copy(olvex::test::buildDir() + QStringLiteral("/olvex"), program));

    struct Case {
        const char* name;
        std::function<void(db::Connection&)> spoil;  // done to a fresh database
        bool keepOpen;                                // this process holds the file meanwhile
        QString says;
    };
    const Case cases[] = {
        {"no db_ver", [](db::Connection& c) { c.execute(QStringLiteral("DROP TABLE db_ver")); }, false,
         QStringLiteral("Nie można odczytać wersji schematu bazy danych: ")},
        {"creation broken off", [](db::Connection& c) { c.execute(QStringLiteral("DELETE FROM db_ver")); }, false,
         QStringLiteral("jest niekompletna")},
        {"the file held by another program", [](db::Connection&) {}, true,
         QStringLiteral("Plik bazy danych jest używany przez inny program")},
        {"made by a newer program",
         [](db::Connection& c) {
             // One above the known version is the smallest that counts as newer.
             c.execute(QStringLiteral("UPDATE db_ver SET metadata = :v"), {{QStringLiteral("v"), kSchemaVersion + 1}});
         },
         false, QStringLiteral("nowszą niż ta, którą zna ten program")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh database for each case, so one case's damage does not reach the next.
        DatasetDb database;
        c.spoil(database.connection());
        if (!c.keepOpen)
            database.connection().close();
        writeIni(database.params().database);
        const CheckRun run = runCheck(program);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(QStringLiteral("wersja schematu: \n"))) << run.out.toStdString();
        EXPECT_EQ(run.out.count(QStringLiteral("wersja schematu:")), 0) << run.out.toStdString();
    }

    const QString foreign = dir.filePath(QStringLiteral("kasa.fdb"));
    {
        // The block ends this connection before the check runs; otherwise the refusal could be
        // about a file in use instead of foreign contents.
        db::Connection c;
        c.create({QString(), 3050, foreign, QStringLiteral("SYSDBA"), QString()});
        c.execute(QStringLiteral("CREATE TABLE kasa (k_id INTEGER)"));
    }
    writeIni(foreign);
    const CheckRun run = runCheck(program);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("nie jest bazą danych tego programu"))) << run.err.toStdString();
}

// The program at its login, ended as a desktop logout ends it: it closes at once, and the
// database file is free for the next program right after.
TEST_F(SessionTest, TermAtTheLoginEndsTheProgramAndFreesTheFile)
{
    const QString program = dir.filePath(QStringLiteral("olvex"));
    ASSERT_TRUE(QFile::copy(olvex::test::buildDir() + QStringLiteral("/olvex"), program));
    DatasetDb database;
    database.connection().close();
    writeIni(database.params().database);

    QProcess olvex;
    olvex.setChildProcessModifier([] { ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC); });
    olvex.start(program, {});
    ASSERT_TRUE(olvex.waitForStarted(10000));
    // The splash stays two seconds; then the login waits for its user.
    EXPECT_FALSE(olvex.waitForFinished(4000)) << olvex.readAllStandardError().toStdString();
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    ::kill(static_cast<pid_t>(olvex.processId()), SIGTERM);
    // Ten seconds only bounds the wait; the actual demand is the three seconds below.
    ASSERT_TRUE(olvex.waitForFinished(10000)) << "still running 10 s after SIGTERM";
    const qint64 took = sinceSignal.elapsed();
    std::cout << "[ figure ] SIGTERM at the login to exit: " << took << " ms\n";
    EXPECT_LT(took, 3000);
    // A process killed by an unhandled SIGTERM would be reported as a crash, so a normal exit with
    // code 0 shows that the program caught the signal and left by itself.
    EXPECT_EQ(olvex.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(olvex.exitCode(), 0) << olvex.readAllStandardError().toStdString();

    // The check opens the same file, so it would be refused if the ended program still held it.
    const CheckRun after = runCheck(program);
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
    EXPECT_TRUE(after.out.contains(QStringLiteral("wersja schematu: %1").arg(kSchemaVersion)));
}
