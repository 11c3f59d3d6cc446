// The user's manual as built: every registered window and print has its chapter, the links
// inside it lead somewhere, and F1 in a window asks the desktop to open the manual at that
// window's chapter.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QTabWidget>
#include <iostream>
#include <utility>
#include <QLineEdit>
#include <QFile>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>

#include "app/config.h"
#include "app/help.h"
#include "app/startup.h"
#include "demodata.h"
#include "support/programs.h"
#include "appfixture.h"
#include "forms/modal.h"
#include "forms/childforms.h"
#include "forms/testing/recordingdesktop.h"
#include "printing/printdlg.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QUrl& url, std::ostream* os) { *os << url.toString().toStdString(); }
QT_END_NAMESPACE

using namespace olvex;
using namespace olvex::test;

namespace {

QString builtManual()
{
    QFile file(QStringLiteral(OLVEX_MANUAL_HTML));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

std::set<QString> capturedAll(const QString& text, const QString& pattern)
{
    std::set<QString> found;
    for (const QRegularExpressionMatch& m : QRegularExpression(pattern).globalMatch(text))
        found.insert(m.captured(1));
    return found;
}

class ManualTest : public AllFormsTest {
protected:
    void SetUp() override
    {
        AllFormsTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        SetProgramPathForTesting(m_dir.filePath(QStringLiteral("olvex")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(OLVEX_MANUAL_HTML), HelpFileName()));
        // The forwarding page goes into the test's folder, not the user's runtime folder.
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }
    void TearDown() override
    {
        if (m_runtime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", m_runtime);
        SetProgramPathForTesting(QString());
        AppTest::TearDown();
    }
    QUrl manualAt(const QString& anchor) const
    {
        QUrl url = QUrl::fromLocalFile(HelpFileName());
        if (!anchor.isEmpty())
            url.setFragment(anchor);
        return url;
    }
    // What the browser shows in the end: the address opened, or the chapter the page opened
    // forwards to (the desktop's opener would drop an anchor).
    QList<QUrl> shown() const
    {
        QList<QUrl> urls;
        for (const QUrl& url : desktop.opened()) {
            QFile page(url.toLocalFile());
            if (url.isLocalFile() && url.toLocalFile() != HelpFileName() && page.open(QIODevice::ReadOnly)) {
                EXPECT_TRUE(url.toLocalFile().startsWith(m_dir.path())) << url.toString().toStdString();
                const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(R"re(http-equiv="refresh" content="0; url=([^"]+)")re"))
                                                      .match(QString::fromUtf8(page.readAll()));
                EXPECT_TRUE(m.hasMatch()) << url.toString().toStdString();
                urls << QUrl::fromEncoded(m.captured(1).toUtf8());
            } else {
                urls << url;
            }
        }
        return urls;
    }
    // F1 pressed where the focus is in the widget's window.
    static void pressF1In(QWidget* widget)
    {
        QWidget* target = widget->focusWidget() ? widget->focusWidget() : widget;
        QTest::keyClick(target, Qt::Key_F1);
    }

    QTemporaryDir m_dir;
    QByteArray m_runtime;
    RecordingDesktop desktop;
};

TEST_F(ManualTest, EveryRegisteredWindowAndPrintHasItsChapter)
{
    const QString manual = builtManual();
    ASSERT_FALSE(manual.isEmpty()) << OLVEX_MANUAL_HTML;
    const std::set<QString> anchors = capturedAll(manual, QStringLiteral(R"re(\bid="([^"]+)")re"));
    QStringList names = RegisteredFormNames() + PrintFormNames();
    EXPECT_GT(names.size(), 100) << "the whole program was registered";
    for (const QString& name : names)
        EXPECT_TRUE(anchors.count(name)) << "no chapter for " << name.toStdString();
    // The table of contents and the index are there, and no link inside leads nowhere.
    EXPECT_TRUE(manual.contains(QStringLiteral("<strong>Spis treści</strong>")));
    EXPECT_TRUE(anchors.count(QStringLiteral("indeks")));
    EXPECT_GT(capturedAll(manual, QStringLiteral(R"re(<p><b>([^<]+)</b> – )re")).size(), 40u) << "index terms";
    for (const QString& target : capturedAll(manual, QStringLiteral(R"re(href="#([^"]+)")re")))
        EXPECT_TRUE(anchors.count(target)) << "a link to the missing anchor " << target.toStdString();
    // Every picture the page shows lies beside it.
    const QString folder = QFileInfo(QStringLiteral(OLVEX_MANUAL_HTML)).absolutePath();
    for (const QString& picture : capturedAll(manual, QStringLiteral(R"re(<img src="([^"]+)")re")))
        EXPECT_TRUE(QFileInfo(folder + QLatin1Char('/') + picture).isFile()) << picture.toStdString();
}

TEST_F(ManualTest, F1OpensTheManualAtTheChapterOfTheWindowItIsPressedIn)
{
    auto main = loggedInMain(QStringLiteral("admin"), QString());
    ASSERT_TRUE(main);

    // The main window alone: the manual at its beginning.
    pressF1In(main.get());
    EXPECT_EQ(shown(), QList<QUrl>{manualAt({})});

    // Child windows: their own chapter, wherever the focus is inside them, and the active
    // one's when F1 is pressed in the main window's own controls.
    for (const char* name : {"TOsoby", "TKOchrzczonych", "TKIntencji", "TGroby"}) {
        SCOPED_TRACE(name);
        desktop.clear();
        QWidget* window = OpenChildForm(QString::fromLatin1(name), TWindowState::Normal, main.get());
        ASSERT_NE(window, nullptr);
        pressF1In(window);
        EXPECT_EQ(shown(), QList<QUrl>{manualAt(QString::fromLatin1(name))});
        desktop.clear();
        QTest::keyClick(main->menuBar(), Qt::Key_F1);
        EXPECT_EQ(shown(), QList<QUrl>{manualAt(QString::fromLatin1(name))});
    }

    // An entry window counts as part of the list that opened it.
    desktop.clear();
    QWidget* baptisms = OpenChildForm(QStringLiteral("TKOchrzczonych"), TWindowState::Normal, main.get());
    QAction* add = nullptr;
    for (QAction* action : baptisms->findChildren<QAction*>())
        if (action->text() == QStringLiteral("&Dodaj"))
            add = action;
    ASSERT_NE(add, nullptr);
    modal.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        pressF1In(&dialog);
        return int(QDialog::Rejected);
    });
    add->trigger();
    EXPECT_EQ(shown(), QList<QUrl>{manualAt(QStringLiteral("TKOchrzczonych"))});
    messages.clear();

    // A window's own F1 command comes first: the yearly statistics show their explanations.
    desktop.clear();
    QWidget* statistics = OpenChildForm(QStringLiteral("TStatystykaParafii"), TWindowState::Normal, main.get());
    ASSERT_NE(statistics, nullptr);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    pressF1In(statistics);
    EXPECT_TRUE(desktop.opened().isEmpty());
    auto* tabs = statistics->findChild<QTabWidget*>(QStringLiteral("tabs"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Objaśnienia"));

    // A modal window run by its name (a picker) and a print window.
    desktop.clear();
    modal.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        pressF1In(&dialog);
        return int(QDialog::Rejected);
    });
    RunModalForm(QStringLiteral("TOsobyLW"), main.get());
    EXPECT_EQ(shown(), QList<QUrl>{manualAt(QStringLiteral("TOsobyLW"))});

    desktop.clear();
    modal.then([&](QDialog& dialog) {
        ModalScript::show(dialog);
        pressF1In(&dialog);
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(ShowPrintForm(QStringLiteral("TprtKsiegaCmentarna")));
    EXPECT_EQ(shown(), QList<QUrl>{manualAt(QStringLiteral("TprtKsiegaCmentarna"))});
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ManualTest, F1WithoutTheManualOrABrowserSaysSo)
{
    auto main = loggedInMain(QStringLiteral("admin"), QString());
    QWidget* window = OpenChildForm(QStringLiteral("TOsoby"), TWindowState::Normal, main.get());
    {
        // No program opens the page: the user is told, the manual named.
        RecordingDesktop noBrowser(false);
        pressF1In(window);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Nie udało się otworzyć pliku programem skojarzonym z jego typem.\n Plik: ") +
                                            HelpFileName() + QLatin1Char('.'));
        messages.clear();
    }
    ASSERT_TRUE(QFile::remove(HelpFileName()));
    pressF1In(window);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Nie znaleziono pliku pomocy. \rPlik pomocy: ") + HelpFileName() + QLatin1Char('.'));
    EXPECT_TRUE(desktop.opened().isEmpty());
}

}  // namespace

// The manual's pictures, from the program's own windows over the demo parish: with
// OLVEX_SCREENSHOT_DIR set (scripts/manual-screenshots), every window or print whose picture
// a chapter shows (![…](obrazy/NAME.png)) is saved there as NAME.png, and its entry window
// ("Dodaj") as NAME-wpis.png. With
// OLVEX_WINDOW_DESCRIPTIONS set, the titles, commands, labels and columns of every child
// window are written into that file, to check a chapter against its window.
class ManualPicturesTest : public AppTest {
protected:
    static void SetUpTestSuite()
    {
        AppTest::SetUpTestSuite();
        RegisterSubsystemForms();
        RegisterSessionForms();
    }
    static QStringList picturedNames()
    {
        QStringList names;
        QDirIterator chapters(sourceDir() + QStringLiteral("/src/app/help"), {QStringLiteral("*.md")}, QDir::Files);
        while (chapters.hasNext()) {
            QFile file(chapters.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            for (const QString& name :
                 capturedAll(QString::fromUtf8(file.readAll()), QStringLiteral(R"re(\(obrazy/([A-Za-z0-9-]+)\.png\))re")))
                names << name;
        }
        return names;
    }
    static QString describe(QWidget* window)
    {
        QStringList lines{QStringLiteral("tytuł: ") + window->windowTitle()};
        for (const QAction* action : window->findChildren<QAction*>())
            if (!action->text().isEmpty() && !action->isSeparator())
                lines << QStringLiteral("polecenie: %1 [%2] %3")
                             .arg(action->text(), action->shortcut().toString(), action->toolTip());
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                lines << QStringLiteral("etykieta: ") + label->text();
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (!button->text().isEmpty())
                lines << QStringLiteral("przycisk: ") + button->text();
        for (const QTabWidget* tabs : window->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                lines << QStringLiteral("zakładka: ") + tabs->tabText(i);
        for (const QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
            if (!view->model())
                continue;
            QStringList columns;
            for (int c = 0; c < view->model()->columnCount(); ++c)
                columns << view->model()->headerData(c, Qt::Horizontal).toString();
            lines << QStringLiteral("kolumny: ") + columns.join(QStringLiteral(" | "));
        }
        return lines.join(QLatin1Char('\n'));
    }
};

TEST_F(ManualPicturesTest, TheManualsPicturesComeFromTheDemoParish)
{
    const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR");
    const QString descriptions = qEnvironmentVariable("OLVEX_WINDOW_DESCRIPTIONS");
    if (folder.isEmpty() && descriptions.isEmpty())
        GTEST_SKIP() << "OLVEX_SCREENSHOT_DIR or OLVEX_WINDOW_DESCRIPTIONS not set";
    ASSERT_TRUE(dbtools::fillDemoData(connection(), 1));
    auto main = loggedInMain(QStringLiteral("admin"), QString());
    main->resize(1280, 860);
    const QStringList pictured = picturedNames();
    QStringList described;
    int saved = 0;
    const QStringList names = RegisteredFormNames();
    for (const QString& name : names) {
        if (!IsChildFormRegistered(name) || !(pictured.contains(name) || !descriptions.isEmpty()))
            continue;
        SCOPED_TRACE(name.toStdString());
        // A window that asks for a choice first (a book, a group) gets the first one offered.
        QVariant argument;
        QWidget* window = nullptr;
        try {
            window = OpenChildForm(name, TWindowState::Normal, main.get(), 1, argument);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        if (!window)
            continue;
        QTest::qWait(100);
        described << QStringLiteral("== ") + name + QLatin1Char('\n') + describe(window);
        // The entry window, as "Dodaj" opens it, closed again without saving.
        const QString entryPicture = name + QStringLiteral("-wpis");
        QAction* add = nullptr;
        for (QAction* action : window->findChildren<QAction*>())
            if (action->text() == QStringLiteral("&Dodaj") && action->isEnabled())
                add = action;
        if (add && (!descriptions.isEmpty() || pictured.contains(entryPicture))) {
            bool first = true;
            const ModalHandler previous = SetModalHandler([&](QDialog& dialog) {
                if (std::exchange(first, false)) {
                    ModalScript::show(dialog);
                    QTest::qWait(100);
                    described << QStringLiteral("== ") + name + QStringLiteral(" (okno wpisu)\n") + describe(&dialog);
                    if (!folder.isEmpty() && pictured.contains(entryPicture)) {
                        EXPECT_TRUE(dialog.grab().save(folder + QLatin1Char('/') + entryPicture + QStringLiteral(".png"), "PNG", 0));
                    }
                }
                return int(QDialog::Rejected);
            });
            add->trigger();
            SetModalHandler(previous);
        }
        if (!folder.isEmpty() && pictured.contains(name)) {
            QMdiSubWindow* sub = FindChild(name, main.get());
            ASSERT_NE(sub, nullptr);
            EXPECT_TRUE(sub->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG", 0));
            ++saved;
        }
        FindChild(name, main.get())->close();
        QTest::qWait(20);
        messages.clear();
    }
    for (const QString& name : PrintFormNames()) {
        if (!(pictured.contains(name) || !descriptions.isEmpty()))
            continue;
        modal.then([&](QDialog& dialog) {
            ModalScript::show(dialog);
            QTest::qWait(100);
            described << QStringLiteral("== ") + name + QLatin1Char('\n') + describe(&dialog);
            if (!folder.isEmpty() && pictured.contains(name)) {
                EXPECT_TRUE(dialog.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG", 0));
                ++saved;
            }
            return int(QDialog::Rejected);
        });
        ShowPrintForm(name);
        messages.clear();
    }
    if (!descriptions.isEmpty()) {
        QFile file(descriptions);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(described.join(QStringLiteral("\n\n")).toUtf8());
    }
    std::cout << saved << " pictures\n";
}
