// The "&Pomoc" menu on real windows: the first-login window with the shipped text, opened
// once, and closing itself when its text cannot be read; the manual beside the program or
// the message naming where it was looked for; the about box; and what the program hands
// to the desktop for web and mail addresses.
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>

#include "app/aboutbox.h"
#include "support/programs.h"
#include "app/appfixture.h"
#include "app/config.h"
#include "app/firstlogin.h"
#include "app/help.h"
#include "app/versioninfo.h"
#include "forms/childforms.h"
#include "forms/desktop.h"
#include "forms/testing/recordingdesktop.h"

using namespace olvex;
using namespace olvex::test;

namespace {

// The tests work on real windows, with a temporary folder standing in for the program's own, so
// the first-login text and the manual can be missing, broken or present as a test needs. SetUp
// points the program path into that folder and adds the user that the menu tests log in as;
// TearDown takes both back. Message boxes end up in messages, addresses given to the desktop in
// desktop, and a modal dialog is answered by a script queued in modal before the menu item is
// triggered.
class HelpTest : public AppTest {
protected:
    // The version read here stays in the global FileVersionInfo for the whole suite and is not
    // read again for each test, so a test that changes it has to put it back.
    static void SetUpTestSuite()
    {
        AppTest::SetUpTestSuite();
        ReadVersionInfo();
        RegisterHelpForms();
    }
    // A failed assertion here makes googletest skip the test body, so no test runs without a
    // folder to work in.
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The program, as far as its files go, lives in a folder of the test's own.
        SetProgramPathForTesting(m_dir.filePath(QStringLiteral("olvex")));
        // Stored in capitals, while the tests log in as "kancelaria": the login has to accept
        // lower case.
        addUser(QStringLiteral("KANCELARIA"), QStringLiteral("Ewa"), QStringLiteral("Lis"), QStringLiteral("x"));
    }
    void TearDown() override
    {
        // A test may end with this window still open, as the one with unreadable texts does.
        // Deleting it removes it at once, whereas close() may need the event loop before the
        // window is gone.
        if (QWidget* info = FirstLoginInfoWindow())
            delete info;
        // The folder this path points into is removed together with m_dir when the fixture is
        // destroyed, so the path must not outlive the test.
        SetProgramPathForTesting(QString());
        removeUsersButAdmin();
        AppTest::TearDown();
    }

    QString besideProgram(const QString& name) const { return m_dir.filePath(name); }
    // ASSERT_TRUE returns from the function it stands in, so this helper has to return void. A
    // failed open ends the helper only: the test is marked as failed but runs on. The file is
    // closed, and so flushed, when the function returns.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QString shippedFirstLoginText()
    {
        return sourceDir() + QStringLiteral("/src/app/FirstTimeLogin.rtf");
    }
    // Looks through the application's top-level widgets instead of asking FirstLoginInfoWindow(),
    // so a second window that the accessor does not know of would be counted too.
    static int firstLoginWindows()
    {
        int windows = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<TFirstLoginInfo*>(widget) && widget->isVisible())
                ++windows;
        return windows;
    }

    // googletest builds a new fixture for each test, so each one starts with an empty folder.
    QTemporaryDir m_dir;
    // A RecordingDesktop created later inside a test takes over from this one, which the refusal
    // checks rely on.
    RecordingDesktop desktop;
};

TEST_F(HelpTest, TheFirstLoginWindowShowsTheShippedTextAndOpensOnce)
{
    ASSERT_TRUE(QFile::copy(shippedFirstLoginText(), besideProgram(QStringLiteral("FirstTimeLogin.rtf"))));
    auto main = loggedInMain(QStringLiteral("kancelaria"), QStringLiteral("x"));
    QAction* item = main->action(QStringLiteral("actPierwszeLogowanie"));
    ASSERT_NE(item, nullptr);
    // The blank at the end of the caption is part of the expected text.
    EXPECT_EQ(item->text(), QStringLiteral("Pierwsze &logowanie "));
    item->trigger();
    TFirstLoginInfo* info = FirstLoginInfoWindow();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->windowTitle(), QStringLiteral("Informacje o pierwszym logowaniu się do aplikacji"));
    // 30 pixels right of and 80 below the main window's corner.
    EXPECT_EQ(info->pos(), main->frameGeometry().topLeft() + QPoint(30, 80));

    const QString text = info->reInfo->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Witamy w programie OLVEX"))) << text.toStdString();
    // The phrases contain Polish letters, quotation marks and an arrow sign, so a text read in the
    // wrong encoding fails here even if its plain letters come out right.
    for (const char* expected : {"Zaloguj się jako użytkownik ADMIN", "Dane parafii", "Ustawienia › Zmień hasło",
                                 "parafia oznaczona jako „Nasza”", "Uzupełnij słowniki parafii"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // In rich text a backslash starts a control word and a brace opens a group, so either one here
    // would mean that markup was shown as text.
    EXPECT_FALSE(text.contains(QLatin1Char('\\')) || text.contains(QLatin1Char('{'))) << "never the raw text";

    // Asked for again, from the menu or beside a login: the same window, and only it.
    item->trigger();
    ShowFirstLoginInfo(TFirstLoginPlace::BesideLogin);
    EXPECT_EQ(FirstLoginInfoWindow(), info);
    EXPECT_EQ(firstLoginWindows(), 1);
    info->close();
    // The pointer may be cleared only after close() has returned, so the check keeps processing
    // events until it is null or the time runs out.
    QTRY_VERIFY(FirstLoginInfoWindow() == nullptr);
}

// The three unusable files are tried before a good one in the same folder, which also shows that a
// failed attempt does not block the next opening.
TEST_F(HelpTest, AFirstLoginTextThatCannotBeReadClosesTheWindowSilently)
{
    const struct {
        const char* name;
        // nullopt writes no file at all; an empty QByteArray creates a file of length zero. The
        // two are separate cases.
        std::optional<QByteArray> file;
    } cases[] = {
        {"no file", std::nullopt},
        {"not rich text", QByteArray("Zaloguj si\xea jako ADMIN")},
        {"an empty file", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left behind, so "no file" would hold wherever it stands in
        // the table.
        QFile::remove(besideProgram(QStringLiteral("FirstTimeLogin.rtf")));
        if (c.file)
            writeFile(besideProgram(QStringLiteral("FirstTimeLogin.rtf")), *c.file);
        ShowFirstLoginInfo(TFirstLoginPlace::FromMenu);
        // The accessor must answer null straight after the call, while the window itself gets time
        // to disappear before the count is compared.
        EXPECT_EQ(FirstLoginInfoWindow(), nullptr);
        QTRY_COMPARE(firstLoginWindows(), 0);
        EXPECT_TRUE(messages.empty());
    }
    // Once the file is there, the window opens.
    QFile::remove(besideProgram(QStringLiteral("FirstTimeLogin.rtf")));
    // QFile::copy does not overwrite, so the empty file of the last case has to be removed first.
    ASSERT_TRUE(QFile::copy(shippedFirstLoginText(), besideProgram(QStringLiteral("FirstTimeLogin.rtf"))));
    ShowFirstLoginInfo(TFirstLoginPlace::FromMenu);
    ASSERT_NE(FirstLoginInfoWindow(), nullptr);
    EXPECT_FALSE(FirstLoginInfoWindow()->reInfo->toPlainText().isEmpty());
}

// One menu item is triggered in four situations: nothing there, a folder with the manual's name, a
// real file, and a real file that the desktop refuses. The message count runs on through the first
// two and starts again after clear().
TEST_F(HelpTest, TheManualBesideTheProgramOrTheMessageWithTheFullPath)
{
    auto main = loggedInMain(QStringLiteral("kancelaria"), QStringLiteral("x"));
    main->UpdateActions();
    QAction* item = main->action(QStringLiteral("actUserManual"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("&Podręcznik użytkownika"));
    ASSERT_TRUE(item->isEnabled());
    const QString manual = besideProgram(QStringLiteral("olvex.html"));
    // The program path ends in "olvex", so the manual is expected as "olvex.html" in the same
    // folder.
    EXPECT_EQ(HelpFileName(), manual) << "named after the program";

    item->trigger();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Błąd"));
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Nie znaleziono pliku pomocy. \rPlik pomocy: ") + manual + QLatin1Char('.'));
    EXPECT_TRUE(desktop.opened().isEmpty()) << "nothing else happens";

    // A folder of that name is no manual either.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("olvex.html")));
    // A test for mere existence would accept the folder. The second message shows that it is
    // treated like a missing file.
    item->trigger();
    EXPECT_EQ(messages.count(), 2);
    // The folder has to go before writeFile, which could not open a file under the same name.
    ASSERT_TRUE(QDir(m_dir.path()).rmdir(QStringLiteral("olvex.html")));

    writeFile(manual, "<html><body>Podręcznik</body></html>");
    messages.clear();
    item->trigger();
    EXPECT_TRUE(messages.empty());
    // The manual goes out as a file address, a kind that BrowseURL refuses, so it takes a way of
    // its own to the desktop.
    EXPECT_EQ(desktop.opened(), QList<QUrl>{QUrl::fromLocalFile(manual)});

    // No program opens it: the user is told, the file named.
    RecordingDesktop noBrowser(false);
    item->trigger();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Nie udało się otworzyć pliku programem skojarzonym z jego typem.\n Plik: ") + manual +
                  QLatin1Char('.'));
}

TEST_F(HelpTest, TheAboutBoxShowsTheVersionsAndLinksToTheMaker)
{
    auto main = loggedInMain(QStringLiteral("kancelaria"), QStringLiteral("x"));
    main->UpdateActions();
    QAction* item = main->action(QStringLiteral("actAboutBox"));
    ASSERT_TRUE(item->isEnabled());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(FileVersionInfo.FileVersion).hasMatch())
        << FileVersionInfo.FileVersion.toStdString();

    // Queued before the trigger because the script runs while the modal dialog is open. pending()
    // at 0 afterwards shows that the dialog did come up.
    modal.then([&](QDialog& dialog) {
        // Casting to a reference throws if another dialog appears, so the checks cannot run on the
        // wrong window.
        auto& box = dynamic_cast<TAboutBox&>(dialog);
        ModalScript::show(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("O programie"));
        EXPECT_EQ(box.lblProductName->text(), QStringLiteral("OLVEX"));
        EXPECT_EQ(box.lblVersion->text(), QStringLiteral("wer.") + FileVersionInfo.FileVersion);
        EXPECT_TRUE(box.lblDbVersion->isVisible());
        EXPECT_EQ(box.lblDbVersion->text(), QStringLiteral("wer. bazy danych: ") +
                                                connection().selectValue(QStringLiteral("SELECT metadata FROM db_ver")).toString());
        EXPECT_EQ(box.memInfo->toPlainText(), QStringLiteral("OLVEX\nSystem Obsługi Biura Parafialnego"));
        EXPECT_TRUE(box.memInfo->isReadOnly());
        EXPECT_EQ(box.lblUrl->toolTip(), QStringLiteral("Kliknij link, aby przeglądać stronę domową producenta"));
        EXPECT_TRUE(box.lblUrl->text().contains(ProducerUrl()));
        EXPECT_TRUE(box.btnOK->isDefault());
        // Centred on the main window.
        EXPECT_LE((dialog.frameGeometry().center() - main->frameGeometry().center()).manhattanLength(), 2);
        // Emitting the signal stands for a click on the link, without having to find its place in
        // the label.
        emit box.lblUrl->linkActivated(ProducerUrl());
        box.btnOK->click();
        return dialog.result();
    });
    item->trigger();
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(desktop.opened(), QList<QUrl>{QUrl(ProducerUrl())});

    // Without a schema version the line is not shown; a program without version
    // information shows "wer." alone.
    const TFileVersionInfo built = FileVersionInfo;
    // Emptied for this one box; the copy in built is put back below because later tests share the
    // global.
    FileVersionInfo = {};
    TAboutBox box{QString()};
    // A label in a window that is not shown reports itself invisible anyway, so without show() the
    // next check would prove nothing.
    box.show();
    EXPECT_FALSE(box.lblDbVersion->isVisible());
    EXPECT_EQ(box.lblVersion->text(), QStringLiteral("wer."));
    FileVersionInfo = built;
    EXPECT_TRUE(messages.empty());
}

TEST_F(HelpTest, OnlyWebAddressesGoToTheBrowserAndMailAddressesAreEncoded)
{
    const struct {
        const char* typed;
        const char* opened;  // null: nothing is started
    } web[] = {
        {"https://parafia.example.pl/", "https://parafia.example.pl/"},
        {"  http://parafia.example.pl/msze?dzien=1  ", "http://parafia.example.pl/msze?dzien=1"},
        {"www.parafia.example.pl", "http://www.parafia.example.pl"},
        {"parafia.example.pl:8080/kancelaria", "http://parafia.example.pl:8080/kancelaria"},
        {"HTTPS://Parafia.Example.PL", "https://parafia.example.pl"},
        {"file:///etc/passwd", nullptr},
        {"/home/kancelaria/dokument.odt", nullptr},
        {"./skrypt.sh", nullptr},
        {"javascript:alert(1)", nullptr},
        {"mailto:jan@parafia.pl", nullptr},
        {"ftp://parafia.example.pl", nullptr},
        {"http://", nullptr},
        {"", nullptr},
    };
    for (const auto& c : web) {
        SCOPED_TRACE(c.typed);
        desktop.clear();
        EXPECT_EQ(BrowseURL(QString::fromUtf8(c.typed)), c.opened != nullptr);
        if (c.opened)
            EXPECT_EQ(desktop.opened(), QList<QUrl>{QUrl(QString::fromUtf8(c.opened))});
        else
            EXPECT_TRUE(desktop.opened().isEmpty());
    }

    const struct {
        const char* typed;
        const char* opened;
    } mail[] = {
        {" jan.kowalski@parafia.pl ", "mailto:jan.kowalski@parafia.pl"},
        {"jan@parafia.pl?bcc=ktos@example.pl", "mailto:jan@parafia.pl%3Fbcc%3Dktos@example.pl"},
        {"jan@parafia.pl\r\nBcc: ktos@example.pl", "mailto:jan@parafia.pl%0D%0ABcc%3A%20ktos@example.pl"},
        {"ks. Józef <jozef@parafia.pl>", "mailto:ks.%20J%C3%B3zef%20%3Cjozef@parafia.pl%3E"},
        {"a&body=x@y.pl", "mailto:a%26body%3Dx@y.pl"},
    };
    for (const auto& c : mail) {
        SCOPED_TRACE(c.typed);
        desktop.clear();
        EXPECT_TRUE(SendMail(QString::fromUtf8(c.typed)));
        // Fatal on purpose: first() on an empty list is not allowed.
        ASSERT_EQ(desktop.opened().size(), 1);
        const QUrl url = desktop.opened().first();
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), QString::fromUtf8(c.opened));
        EXPECT_FALSE(url.hasQuery()) << "nothing typed becomes headers or a body";
    }

    // The desktop's refusal is the answer.
    RecordingDesktop refusing(false);
    // The address is a good one, so false can come only from the desktop. It is still recorded
    // once, unlike the refused addresses in the table, which do not reach the desktop.
    EXPECT_FALSE(BrowseURL(QStringLiteral("https://parafia.example.pl")));
    EXPECT_EQ(refusing.opened().size(), 1);
}

}  // namespace
