// Backups from the menu, the automatic backup at the end of the day's first run, and the
// restore from the menu, on a real database with real windows.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>

#include "app/appusers.h"
#include "app/backupwindows.h"
#include "app/config.h"
#include "appfixture.h"
#include "core/backup/backup.h"
#include "forms/childforms.h"

using namespace olvex;
using namespace olvex::test;

namespace {

// A file chooser step: the user picks the file and confirms.
ModalScript::Step pickFile(const QString& path, const QString& dialogName)
{
    return [=](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), dialogName);
        auto& chooser = dynamic_cast<QFileDialog&>(dialog);
        // As a user does: into the folder, then the name.
        const QFileInfo info(path);
        QDir().mkpath(info.absolutePath());
        chooser.setDirectory(info.absolutePath());
        chooser.selectFile(info.fileName());
        return int(QDialog::Accepted);
    };
}

class BackupWindows : public AppTest {
protected:
    static void SetUpTestSuite()
    {
        AppTest::SetUpTestSuite();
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
        SetProgramPathForTesting({});
        AppTest::TearDown();
    }
    void writeIni(const QString& text)
    {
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

TEST_F(BackupWindows, BackupAndRestoreAreForAdministratorsOnly)
{
    auto main = loggedInMain(QStringLiteral("siostra"), QStringLiteral("b"));
    const qsizetype dialogs = modal.seen().size();
    for (const char* name : {"actKopiaZapasowa", "actOdtworzBaze"}) {
        messages.clear();
        main->action(QString::fromLatin1(name))->trigger();
        ASSERT_EQ(messages.count(), 1) << name;
        EXPECT_EQ(messages.last().text, QStringLiteral("Opcja jest dostępna tylko dla administratora aplikacji."));
    }
    EXPECT_EQ(modal.seen().size(), dialogs) << "no file chooser";
}

TEST_F(BackupWindows, AutomaticBackupOncePerDayKeepsTheNewest)
{
    QDir().mkpath(backups());
    for (const char* old : {"Parafia_2026-12-10_18-00-00.fbk.gz", "Parafia_2026-12-11_18-00-00.fbk.gz",
                            "Parafia_2026-12-12_18-00-00.fbk.gz"}) {
        QFile f(QDir(backups()).filePath(QLatin1String(old)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QDateTime evening(QDate(2026, 12, 15), QTime(19, 30, 0));
    RunAutomaticBackup(nullptr, evening);
    EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
    QStringList kept = backup::BackupsIn(backups());
    ASSERT_EQ(kept.size(), 2);
    EXPECT_TRUE(kept[0].endsWith(QStringLiteral("_2026-12-15_19-30-00.fbk.gz"))) << kept[0].toStdString();
    EXPECT_TRUE(kept[1].endsWith(QStringLiteral("Parafia_2026-12-12_18-00-00.fbk.gz")));

    // The second close of the day takes none.
    RunAutomaticBackup(nullptr, evening.addSecs(3600));
    EXPECT_EQ(backup::BackupsIn(backups()), kept);
    // Switched off, none either.
    writeIni(QStringLiteral("[backup]\nautomatic=no\nfolder=%1\n").arg(backups()));
    RunAutomaticBackup(nullptr, evening.addDays(1));
    EXPECT_EQ(backup::BackupsIn(backups()), kept);
}

TEST_F(BackupWindows, AutomaticBackupIntoAFolderThatCannotBeWrittenSaysSo)
{
    QFile blocker(folder.filePath(QStringLiteral("plik")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    writeIni(QStringLiteral("[backup]\nfolder=%1/kopie\n").arg(blocker.fileName()));
    RunAutomaticBackup(nullptr, QDateTime(QDate(2026, 12, 15), QTime(19, 30, 0)));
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

    connection().open(database->params());
    EXPECT_EQ(connection().selectValue(QStringLiteral("SELECT COUNT(*) FROM app_users WHERE au_login = 'PO_KOPII'")).toInt(), 0);
    EXPECT_EQ(connection().selectValue(QStringLiteral("SELECT COUNT(*) FROM app_users WHERE au_login = 'PROBOSZCZ'")).toInt(), 1);
}

}  // namespace
