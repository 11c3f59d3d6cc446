// Start-up on a database older than the program: after the login an administrator is asked
// to upgrade it (a backup first); anyone else is told to call the administrator; nobody
// works in the old tables.
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include "appfixture.h"
#include "app/schemaupgrade.h"
#include "core/backup/backup.h"
#include "core/schemaversion.h"
#include "dbupgrade.h"

namespace olvex::test {
namespace {

// Gives each test its own database of version 1, restored from a backup into a temporary folder,
// and makes it the program's main connection in place of the suite's. startAs then logs in as at
// start-up, and the tests look at the version, the backups in the folder and the messages.
class SchemaUpgradeTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // TearDown runs after a skip too, so it has to cope with a connection that was never
        // opened.
        if (kSchemaVersion == 1)
            GTEST_SKIP() << "no upgrade step yet";
        params.database = dir.filePath(QStringLiteral("parafia.fdb"));
        params.user = QStringLiteral("SYSDBA");
        // The path and user must be set by now: the backup is restored beside that path and then
        // moved into its place, and only then can it be opened.
        backup::SwapInRestored(backup::RestoreBeside(QStringLiteral(OLVEX_SCHEMA_V1_FIXTURE), params), params);
        old.open(params);
        SetMainConnection(&old);
    }
    void TearDown() override
    {
        // The suite's connection is put back before the old one closes, so that the main
        // connection is not left pointing to a closed one.
        SetMainConnection(&connection());
        old.close();
        AppTest::TearDown();
    }

    // Logs in through the dialog with the start-up's upgrade check in place.
    std::unique_ptr<TMain> startAs(const QString& login, const QString& password)
    {
        modal.then(typeLogin(login, password));
        auto main = std::make_unique<TMain>();
        main->EnsureCurrentSchema = [](TMain& m) { return EnsureCurrentSchema(&m); };
        main->show();
        main->FirstActivation();
        return main;
    }

    // Read through the same connection the session uses, so after an upgrade it also tells whether
    // that connection works again.
    int version() { return dbtools::SchemaVersionOf(old); }
    QStringList backupsBeside() const
    {
        return QDir(dir.path()).entryList({QStringLiteral("*przed-aktualizacja*")}, QDir::Files);
    }

    // Declared before the connection and so destroyed after it: the folder is removed only when
    // the database file is no longer in use.
    QTemporaryDir dir;
    db::ConnectionParams params;
    db::Connection old;
};

TEST_F(SchemaUpgradeTest, AnAdministratorUpgradesAfterABackupAndWorksOn)
{
    messages.answer(true);
    const auto main = startAs(QStringLiteral("ADMIN"), QString());
    EXPECT_TRUE(main->isLoggedIn());
    EXPECT_EQ(version(), kSchemaVersion) << "the session's connection is open again on the upgraded database";
    ASSERT_EQ(backupsBeside().size(), 1);
    // The name holds both versions, so an upgrade from 1 to 2 would begin with
    // parafia_przed-aktualizacja-1-2_.
    EXPECT_TRUE(backupsBeside().first().startsWith(QStringLiteral("parafia_przed-aktualizacja-1-%1_").arg(kSchemaVersion)));
    ASSERT_GE(messages.count(), 2);
    EXPECT_TRUE(messages.requests()[0].text.contains(QStringLiteral("wymaga wersji %1").arg(kSchemaVersion)));
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("została zaktualizowana z wersji 1 do wersji %1")
                                                  .arg(kSchemaVersion)))
        << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains(backupsBeside().first()));
}

TEST_F(SchemaUpgradeTest, WhoDoesNotUpgradeDoesNotWork)
{
    struct Case {
        const char* name;
        bool administrator;
        bool answer;
        QString said;
    };
    // The user without rights has Yes prepared as the answer: if the question were put to them by
    // mistake, the upgrade would go through and the version check would fail.
    const Case cases[] = {
        {"an administrator who answers No", true, false, QStringLiteral("nie została zaktualizowana")},
        {"a user who is no administrator", false, true, QStringLiteral("musi zaktualizować administrator")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // Both cases use the same login with different rights, so the user is made anew each time.
        // The database itself needs no reset, as neither case may change its version.
        old.execute(QStringLiteral("DELETE FROM app_users WHERE au_login = 'KASIA'"));
        old.execute(QStringLiteral("INSERT INTO app_users (au_id, au_login, au_pw, au_first_name, au_last_name, au_active, "
                                   "au_administrator) VALUES (GEN_ID(g_app_users, 1), 'KASIA', :pw, 'Katarzyna', "
                                   "'Nowak', 1, :admin)"),
                    {{QStringLiteral("pw"), HashString(QStringLiteral("haslo"))},
                     {QStringLiteral("admin"), c.administrator ? 1 : 0}});
        messages.answer(c.answer);
        const auto main = startAs(QStringLiteral("KASIA"), QStringLiteral("haslo"));
        EXPECT_FALSE(main->isLoggedIn());
        EXPECT_EQ(version(), 1);
        EXPECT_TRUE(backupsBeside().isEmpty());
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(messages.last().text.contains(c.said)) << messages.last().text.toStdString();
        EXPECT_TRUE(messages.last().text.contains(QStringLiteral("Aplikacja zostanie zamknięta.")));
    }
}

// The check takes just a version number and returns the text of the refusal, empty when there is
// none; no login is needed.
TEST_F(SchemaUpgradeTest, ANewerDatabaseIsRefusedAndTheCurrentOneIsNot)
{
    EXPECT_TRUE(NewerDatabaseRefusal(kSchemaVersion).isEmpty());
    EXPECT_TRUE(NewerDatabaseRefusal(kSchemaVersion + 1).contains(QStringLiteral("nowszą niż ta")));
}

}  // namespace
}  // namespace olvex::test
