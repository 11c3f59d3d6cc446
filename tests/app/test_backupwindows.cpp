// Backups from the menu, the day's automatic backup behind the work and at the close, and the
// restore from the menu, on a real database with real windows.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <iostream>

#include "app/appusers.h"
#include "app/backupwindows.h"
#include "app/config.h"
#include "app/termination.h"
#include "appfixture.h"
#include "core/backup/backup.h"
#include "forms/childforms.h"

using namespace olvex;
using namespace olvex::test;

namespace {

// A file chooser step: the user picks the file and confirms.
ModalScript::Step pickFile(const QString& path, const QString& dialogName)
{
    // The step only selects the file; returning Accepted stands for the confirming click. The
    // object name tells the backup chooser from the restore chooser, so an action that opens the
    // wrong one is noticed.
    return [=](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), dialogName);
        auto& chooser = dynamic_cast<QFileDialog&>(dialog);
        // As a user does: into the folder, then the name.
        const QFileInfo info(path);
        // The folder may not exist yet, as with "wybrana" in the first test, and the chooser can
        // only enter an existing one. For an existing folder mkpath does nothing.
        QDir().mkpath(info.absolutePath());
        chooser.setDirectory(info.absolutePath());
        chooser.selectFile(info.fileName());
        return int(QDialog::Accepted);
    };
}

// Fixture with one set of users for the whole suite and a separate temporary folder for each test.
// The folder holds the configuration file and, under "kopie", the automatic backups.
class BackupWindows : public AppTest {
protected:
    static void SetUpTestSuite()
    {
        // This static method hides the base class's one, and the test framework calls only this
        // one. The base has to run first, because adding users needs the database.
        AppTest::SetUpTestSuite();
        // The tests log in as this user for the administrator's options and as the second one,
        // added without the two flags, for the refusals. The last text argument is the password
        // used at login.
        addUser(QStringLiteral("PROBOSZCZ"), QStringLiteral("Jan"), QStringLiteral("Kowal"), QStringLiteral("a"), true, true);
        addUser(QStringLiteral("SIOSTRA"), QStringLiteral("Anna"), QStringLiteral("Nowak"), QStringLiteral("b"));
        RegisterAppUsersForms();
        RegisterBackupForms();
    }
    void SetUp() override
    {
        AppTest::SetUp();
        // The configuration file beside a program in the test's folder names the backup folder.
        SetProgramPathForTesting(folder.filePath(QStringLiteral("olvex")));
        writeIni(QStringLiteral("[backup]\nfolder=%1\nkeep=2\n").arg(backups()));
    }
    void TearDown() override
    {
        // Cleared while the folder still exists: the folder is a member and is deleted only with
        // the fixture, after TearDown.
        SetProgramPathForTesting({});
        AppTest::TearDown();
    }
    void writeIni(const QString& text)
    {
        // Truncate replaces the whole file, so a key the new text does not repeat, such as keep,
        // is gone after a second call.
        QFile ini(folder.filePath(QStringLiteral("olvex.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text.toUtf8());
    }
    QString backups() const { return folder.filePath(QStringLiteral("kopie")); }

    QTemporaryDir folder;
};

TEST_F(BackupWindows, AdministratorBacksUpWhileAListIsOpen)
{
    auto main = loggedInMain(QStringLiteral("proboszcz"), QStringLiteral("a"));
    main->action(QStringLiteral("actAppUsers"))->trigger();
    ASSERT_NE(FindChild(QStringLiteral("TAppUsers"), main.get()), nullptr);
    QAction* backupAction = main->action(QStringLiteral("actKopiaZapasowa"));
    ASSERT_NE(backupAction, nullptr);
    EXPECT_EQ(backupAction->text(), QStringLiteral("Kopia zapasowa bazy danych…"));
    EXPECT_TRUE(backupAction->isEnabled());

    // A folder other than the configured one, so the check for the file shows that the user's
    // choice is followed.
    const QString file = folder.filePath(QStringLiteral("wybrana/kopia.fbk.gz"));
    modal.then(pickFile(file, QStringLiteral("dlgKopiaZapasowa")));
    backupAction->trigger();
    EXPECT_EQ(modal.pending(), 0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Komunikat"));
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Kopia zapasowa bazy danych została zapisana i sprawdzona")))
        << messages.last().text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(file)) << messages.last().text.toStdString();
    EXPECT_NE(FindChild(QStringLiteral("TAppUsers"), main.get()), nullptr) << "the list stays open";
}

// A backup from the menu while the day's own runs is refused with the reason, before any file
// is chosen; the day's backup goes on to its end.
TEST_F(BackupWindows, MenuBackupWaitsForTheDaysBackup)
{
    QDir(backups()).removeRecursively();
    auto main = loggedInMain(QStringLiteral("proboszcz"), QStringLiteral("a"));
    TDailyBackup daily(*main);
    daily.Start(QDateTime(QDate(2026, 12, 15), QTime(9, 12, 0)));
    ASSERT_EQ(daily.state(), TDailyBackup::State::Running);
    const qsizetype dialogs = modal.seen().size();
    messages.clear();
    main->action(QStringLiteral("actKopiaZapasowa"))->trigger();
    EXPECT_EQ(modal.seen().size(), dialogs) << "no file chooser";
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Trwa dzisiejsza automatyczna kopia zapasowa bazy danych (")))
        << messages.last().text.toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(daily.state() != TDailyBackup::State::Running, 60000);
    EXPECT_EQ(daily.state(), TDailyBackup::State::Done) << daily.failure().toStdString();
    EXPECT_EQ(backup::BackupsIn(backups()).size(), 1);
}

TEST_F(BackupWindows, BackupAndRestoreAreForAdministratorsOnly)
{
    auto main = loggedInMain(QStringLiteral("siostra"), QStringLiteral("b"));
    // Counted after the login, so that only a dialog opened by one of the two actions could raise
    // the number.
    const qsizetype dialogs = modal.seen().size();
    for (const char* name : {"actKopiaZapasowa", "actOdtworzBaze"}) {
        // Emptied for each action, so that the count of 1 below belongs to this action alone.
        messages.clear();
        main->action(QString::fromLatin1(name))->trigger();
        ASSERT_EQ(messages.count(), 1) << name;
        EXPECT_EQ(messages.last().text, QStringLiteral("Opcja jest dostępna tylko dla administratora aplikacji."));
    }
    EXPECT_EQ(modal.seen().size(), dialogs) << "no file chooser";
}

// The day's backup after the login, behind the work: its state in the status bar, the
// newest kept, once a day, and the close does not wait for a finished one.
TEST_F(BackupWindows, AutomaticBackupRunsBehindTheWorkOncePerDay)
{
    QDir().mkpath(backups());
    for (const char* old : {"Parafia_2026-12-10_18-00-00.fbk.gz", "Parafia_2026-12-11_18-00-00.fbk.gz",
                            "Parafia_2026-12-12_18-00-00.fbk.gz"}) {
        QFile f(QDir(backups()).filePath(QLatin1String(old)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto main = loggedInMain(QStringLiteral("siostra"), QStringLiteral("b"));
    TDailyBackup daily(*main);
    const QDateTime morning(QDate(2026, 12, 15), QTime(9, 12, 0));
    daily.Start(morning);
    ASSERT_EQ(daily.state(), TDailyBackup::State::Running);
    EXPECT_TRUE(daily.panel()->text().startsWith(QStringLiteral("Kopia zapasowa: "))) << daily.panel()->text().toStdString();
    // The window answers meanwhile: a list opens while the backup runs.
    main->action(QStringLiteral("actOsoby"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(daily.state() != TDailyBackup::State::Running, 60000);
    ASSERT_EQ(daily.state(), TDailyBackup::State::Done) << daily.failure().toStdString();
    EXPECT_EQ(daily.panel()->text(), QStringLiteral("Kopia z dziś: 09:12"));
    EXPECT_TRUE(daily.panel()->isVisibleTo(main.get()));
    QStringList kept = backup::BackupsIn(backups());
    ASSERT_EQ(kept.size(), 2);
    EXPECT_TRUE(kept[0].endsWith(QStringLiteral("_2026-12-15_09-12-00.fbk.gz"))) << kept[0].toStdString();
    EXPECT_TRUE(kept[1].endsWith(QStringLiteral("Parafia_2026-12-12_18-00-00.fbk.gz")));

    // The second login of the day takes none; switched off, none either.
    daily.Start(morning.addSecs(3600));
    EXPECT_EQ(daily.state(), TDailyBackup::State::Done);
    writeIni(QStringLiteral("[backup]\nautomatic=no\nfolder=%1\n").arg(backups()));
    daily.Start(morning.addDays(1));
    EXPECT_EQ(daily.state(), TDailyBackup::State::Done);
    EXPECT_EQ(backup::BackupsIn(backups()), kept);

    // The close neither waits nor asks.
    const qsizetype dialogs = modal.seen().size();
    main->close();
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(modal.seen().size(), dialogs);
    EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
}

// Closing while the backup runs shows its progress; the user postpones it, and nothing of
// it stays in the folder. Waiting instead, the close ends once the backup is verified.
TEST_F(BackupWindows, CloseDuringTheBackupShowsItAndMayPostponeIt)
{
    for (const bool postpone : {true, false}) {
        SCOPED_TRACE(postpone ? "postponed" : "waited for");
        QDir(backups()).removeRecursively();
        auto main = loggedInMain(QStringLiteral("siostra"), QStringLiteral("b"));
        TDailyBackup daily(*main);
        bool shown = false;
        modal.then([&](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), QStringLiteral("dlgKopiaPrzyZamknieciu"));
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Kopia zapasowa"));
            auto* button = dialog.findChild<QPushButton*>(QStringLiteral("btnOdloz"));
            EXPECT_NE(button, nullptr);
            EXPECT_EQ(button->text(), QStringLiteral("Odłóż do następnego uruchomienia"));
            shown = true;
            if (!postpone)
                return dialog.exec();
            dialog.show();
            QTest::mouseClick(button, Qt::LeftButton);
            return dialog.result();
        });
        daily.Start(QDateTime(QDate(2026, 12, 15), QTime(9, 12, 0)));
        ASSERT_EQ(daily.state(), TDailyBackup::State::Running);
        main->close();
        EXPECT_TRUE(shown);
        EXPECT_FALSE(main->isVisible());
        if (postpone) {
            EXPECT_EQ(daily.state(), TDailyBackup::State::Postponed);
            EXPECT_EQ(daily.panel()->text(), QStringLiteral("Kopia zapasowa odłożona do następnego uruchomienia"));
            EXPECT_EQ(QDir(backups()).entryList(QDir::Files), QStringList()) << "no half file";
        } else {
            EXPECT_EQ(daily.state(), TDailyBackup::State::Done) << daily.failure().toStdString();
            EXPECT_EQ(backup::BackupsIn(backups()).size(), 1);
        }
        EXPECT_EQ(QDir(QFileInfo(database->path()).absolutePath()).entryList({QStringLiteral("*.sprawdzanie-*")}, QDir::Files),
                  QStringList());
        EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
    }
}

// SIGTERM (a logout) during the backup: the close neither waits nor asks, and no half file stays.
TEST_F(BackupWindows, SigtermDuringTheBackupLeavesNoHalfFile)
{
    QDir(backups()).removeRecursively();
    auto main = loggedInMain(QStringLiteral("siostra"), QStringLiteral("b"));
    TDailyBackup daily(*main);
    ProgramTermination termination;
    termination.SetMainWindow(main.get());
    bool finished = false;
    QObject::connect(&termination, &ProgramTermination::finished, [&] { finished = true; });
    daily.Start(QDateTime(QDate(2026, 12, 15), QTime(9, 12, 0)));
    ASSERT_EQ(daily.state(), TDailyBackup::State::Running);
    const qsizetype dialogs = modal.seen().size();
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    ::kill(::getpid(), SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(finished, 8000);
    std::cout << "[ figure ] SIGTERM during the backup to the windows closed: " << sinceSignal.elapsed() << " ms\n";
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(modal.seen().size(), dialogs) << "nothing asked";
    EXPECT_EQ(daily.state(), TDailyBackup::State::Postponed);
    EXPECT_EQ(QDir(backups()).entryList(QDir::Files), QStringList()) << "no half file";
    EXPECT_EQ(QDir(QFileInfo(database->path()).absolutePath()).entryList({QStringLiteral("*.sprawdzanie-*")}, QDir::Files),
              QStringList());
    // The termination told the application's loop to end; a loop of its own lets the next
    // tests' dialogs run again.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

// A backup that fails says so in the status bar at once and in a message at the close.
TEST_F(BackupWindows, AutomaticBackupIntoAFolderThatCannotBeWrittenSaysSo)
{
    QFile blocker(folder.filePath(QStringLiteral("plik")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    writeIni(QStringLiteral("[backup]\nfolder=%1/kopie\n").arg(blocker.fileName()));
    auto main = loggedInMain(QStringLiteral("siostra"), QStringLiteral("b"));
    TDailyBackup daily(*main);
    daily.Start(QDateTime(QDate(2026, 12, 15), QTime(19, 30, 0)));
    QTRY_VERIFY_WITH_TIMEOUT(daily.state() != TDailyBackup::State::Running, 60000);
    EXPECT_EQ(daily.state(), TDailyBackup::State::Failed);
    EXPECT_EQ(daily.panel()->text(), QStringLiteral("Kopia zapasowa nie powiodła się"));
    EXPECT_TRUE(daily.panel()->toolTip().startsWith(QStringLiteral("Nie można zapisać kopii zapasowej w folderze")));
    EXPECT_TRUE(messages.empty()) << "no message box during the work";
    main->close();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Błąd"));
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Nie można zapisać kopii zapasowej w folderze")))
        << messages.last().text.toStdString();
}

// Last of the suite's tests on the shared database: the restore ends the session, and the
// test opens the restored database again.
TEST_F(BackupWindows, RestoreFromTheMenuSwapsTheFilesAndEndsTheProgram)
{
    const QString file = folder.filePath(QStringLiteral("przed-zmiana.fbk.gz"));
    backup::BackupDatabase(database->params(), file);
    // A change after the backup, which the restore takes back.
    addUser(QStringLiteral("PO_KOPII"), QStringLiteral("Piotr"), QStringLiteral("Nowy"), QStringLiteral("c"));

    // A file an earlier restore kept: asked about, and removed on Yes.
    const QString databaseFolder = QFileInfo(database->path()).absolutePath();
    const QString earlier = databaseFolder + QStringLiteral("/olvex.przed-odtworzeniem.fdb");
    const QString kept = databaseFolder + QStringLiteral("/olvex.przed-odtworzeniem-2.fdb");
    {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    auto main = loggedInMain(QStringLiteral("proboszcz"), QStringLiteral("a"));
    // The day's backup still runs: the restore postpones it instead of refusing.
    TDailyBackup daily(*main);
    daily.Start(QDateTime(QDate(2026, 12, 15), QTime(9, 12, 0)));
    ASSERT_EQ(daily.state(), TDailyBackup::State::Running);
    main->action(QStringLiteral("actAppUsers"))->trigger();
    modal.then(pickFile(file, QStringLiteral("dlgOdtworzBaze")));
    messages.answer(true);
    messages.answer(true);
    main->action(QStringLiteral("actOdtworzBaze"))->trigger();
    ASSERT_EQ(messages.count(), 3);
    EXPECT_EQ(messages.requests()[0].title, QStringLiteral("Decyzja"));
    EXPECT_EQ(messages.requests()[1].title, QStringLiteral("Decyzja"));
    EXPECT_TRUE(messages.requests()[1].text.startsWith(QStringLiteral("Obok bazy danych pozostały pliki sprzed wcześniejszych odtworzeń (1")))
        << messages.requests()[1].text.toStdString();
    EXPECT_TRUE(messages.requests()[1].text.contains(QDir::toNativeSeparators(earlier)));
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Baza danych została odtworzona z kopii")))
        << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("Poprzednia baza pozostała jako:\n") + QDir::toNativeSeparators(kept)))
        << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("Usunięto starsze pliki sprzed odtworzenia: 1.")));
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(main->isVisible()) << "the program ends";
    EXPECT_FALSE(connection().isOpen());
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_FALSE(QFileInfo::exists(earlier));
    EXPECT_EQ(daily.state(), TDailyBackup::State::Postponed);
    EXPECT_EQ(backup::BackupsIn(backups()), QStringList());

    connection().open(database->params());
    EXPECT_EQ(connection().selectValue(QStringLiteral("SELECT COUNT(*) FROM app_users WHERE au_login = 'PO_KOPII'")).toInt(), 0);
    EXPECT_EQ(connection().selectValue(QStringLiteral("SELECT COUNT(*) FROM app_users WHERE au_login = 'PROBOSZCZ'")).toInt(), 1);
}

}  // namespace
