// The main window: its menu, opening child windows by name, menu merging, administrator
// mode and the administrator-only user list, on a real database and real windows.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "app/adminmode.h"
#include "app/appusers.h"
#include "app/config.h"
#include "appfixture.h"
#include "forms/childforms.h"
#include "forms/dbgrid.h"

using namespace olvex;
using namespace olvex::test;

namespace {

// A stand-in list window with a menu of its own and an edit field.
class FakeList : public QWidget, public TChildMenuOwner {
public:
    explicit FakeList(const QString& title)
    {
        setWindowTitle(title);
        // The menu is a child of the widget, so it goes away with the window. Its caption is the
        // title with an ampersand in front: "Osoby" gives "&Osoby", the text the merging tests
        // look for in the menu bar.
        menu = new QMenu(QStringLiteral("&") + title, this);
        menu->addAction(QStringLiteral("&Szukaj"));
        // The field starts with text so that selecting all and cutting have something to work on.
        edit = new QLineEdit(QStringLiteral("tekst do zaznaczenia"), this);
        (new QVBoxLayout(this))->addWidget(edit);
    }
    // Hands out the pointer only; the widget keeps ownership, so whoever merges the menu must let
    // go of it when the window closes.
    QMenu* ChildMenu() const override { return menu; }
    QMenu* menu;
    QLineEdit* edit;
};

// Captions keep their ampersands and the order of the bar, and hidden menus are left out. Tests
// can therefore check where a child's menu lands by taking a slice, such as mid(1, 3).
QStringList menuBarCaptions(TMain& main)
{
    QStringList captions;
    for (QAction* a : main.menuBar()->actions())
        if (a->isVisible())
            captions << a->text();
    return captions;
}

// The users and the real user list are set up once for the suite, while the fake lists come and go
// with each test, so a test can see the menu both before and after they are registered.
class MainWindowTest : public AppTest {
protected:
    // A static set-up hides the one of the base class, so that one is called by hand, and first,
    // before users are added.
    static void SetUpTestSuite()
    {
        AppTest::SetUpTestSuite();
        addUser(QStringLiteral("PROBOSZCZ"), QStringLiteral("Jan"), QStringLiteral("Kowal"), QStringLiteral("a"), true, true);
        addUser(QStringLiteral("SIOSTRA"), QStringLiteral("Anna"), QStringLiteral("Nowak"), QStringLiteral("b"));
        RegisterAppUsersForms();
    }
    // Form registrations outlive a single test. Without removing the fakes here, the check that
    // "actOsoby" starts disabled would depend on the order in which tests run.
    void TearDown() override
    {
        UnregisterForm(QStringLiteral("TOsoby"));
        UnregisterForm(QStringLiteral("TKOchrzczonych"));
        AppTest::TearDown();
    }
    // Called by the tests themselves and not from a set-up, because the menu test needs a stretch
    // in which these two windows do not exist yet.
    static void registerFakes()
    {
        RegisterChildForm(QStringLiteral("TOsoby"), [](const QVariant&) { return new FakeList(QStringLiteral("Osoby")); });
        RegisterChildForm(QStringLiteral("TKOchrzczonych"),
                          [](const QVariant&) { return new FakeList(QStringLiteral("Księga Ochrzczonych")); });
    }
};

TEST_F(MainWindowTest, MenuOfTheWholeProgramWithOnlyExistingWindowsEnabled)
{
    // The user was added in capitals and logs in here in small letters.
    auto main = loggedInMain(QStringLiteral("proboszcz"), QStringLiteral("a"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Olvex KV"));
    EXPECT_EQ(menuBarCaptions(*main),
              (QStringList{"&Plik", "&Edycja", "&Duszpasterstwo", "Księgi &metrykalne", "&Gospodarstwo parafialne",
                           "&Kartoteki", "&Sprawozdania", "&Ustawienia", "&Okno", "&Pomoc"}));
    // Items are where the users look for them, with their captions and keys.
    QMenu* application = main->topMenu(QStringLiteral("&Ustawienia|&Słowniki|Aplikacja"));
    ASSERT_NE(application, nullptr);
    EXPECT_TRUE(application->actions().contains(main->action(QStringLiteral("actAppUsers"))));
    EXPECT_EQ(main->action(QStringLiteral("actAppUsers"))->text(), QStringLiteral("&Użytkownicy"));
    // These two stay hidden, not merely greyed out, even for the user created with both flags set.
    EXPECT_FALSE(main->action(QStringLiteral("actUprawnienia"))->isVisible());
    EXPECT_FALSE(main->action(QStringLiteral("actTest"))->isVisible());
    EXPECT_EQ(main->action(QStringLiteral("EditPaste1"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
    EXPECT_EQ(main->action(QStringLiteral("actMiejscaSpoczZm"))->text(), QStringLiteral("Miejsca spozczynku &zmarłych"));

    // Windows not built are shown but cannot be chosen; registering one enables it.
    main->UpdateActions();
    // Enabled before the fakes are registered, because the suite's set-up has already registered
    // the user list.
    EXPECT_TRUE(main->action(QStringLiteral("actAppUsers"))->isEnabled());
    EXPECT_FALSE(main->action(QStringLiteral("actOsoby"))->isEnabled());
    EXPECT_FALSE(main->action(QStringLiteral("actKPiR"))->isEnabled());
    EXPECT_TRUE(main->action(QStringLiteral("actChangePassword"))->isEnabled());
    registerFakes();
    // The window was built before the fakes were registered, so the states are refreshed before
    // they are read again.
    main->UpdateActions();
    EXPECT_TRUE(main->action(QStringLiteral("actOsoby"))->isEnabled());
    // Window actions need a child window.
    EXPECT_FALSE(main->action(QStringLiteral("WindowCascade1"))->isEnabled());
    main->action(QStringLiteral("actOsoby"))->trigger();
    EXPECT_TRUE(main->action(QStringLiteral("WindowCascade1"))->isEnabled());
    main->action(QStringLiteral("WindowClose1"))->trigger();
    // Qt may remove a closed sub-window only once events are processed, so the test waits for the
    // list to empty before refreshing the actions.
    QTRY_VERIFY(main->mdiArea()->subWindowList().isEmpty());
    main->UpdateActions();
    EXPECT_FALSE(main->action(QStringLiteral("WindowCascade1"))->isEnabled());
}

TEST_F(MainWindowTest, ChoosingAnOpenWindowAgainBringsItBack)
{
    registerFakes();
    auto main = loggedInMain(QStringLiteral("proboszcz"), QStringLiteral("a"));
    // Two windows with different opening states, so that the restore check below can tell "back to
    // its own state" from "always normal" or "always maximized".
    const struct {
        const char* action;
        const char* windowClass;
        bool maximizedWhenNew;
    } cases[] = {
        {"actOsoby", "TOsoby", false},
        {"actKOchrzczonych", "TKOchrzczonych", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        QAction* act = main->action(QString::fromLatin1(c.action));
        act->trigger();
        QMdiSubWindow* sub = FindChild(QString::fromLatin1(c.windowClass), main.get());
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->widget()->objectName(), QString::fromLatin1(c.windowClass));
        EXPECT_EQ(sub->isMaximized(), c.maximizedWhenNew);

        // A second choice must neither create a second window nor replace the first: the count
        // stays 1 and the current sub-window is the same pointer.
        act->trigger();
        EXPECT_EQ(ChildCount(QString::fromLatin1(c.windowClass), main.get()), 1);
        EXPECT_EQ(main->mdiArea()->currentSubWindow(), sub);

        // From minimized, the same command must bring back the opening state: "TOsoby" returns to
        // normal size, "TKOchrzczonych" to maximized.
        sub->showMinimized();
        act->trigger();
        EXPECT_EQ(ChildCount(QString::fromLatin1(c.windowClass), main.get()), 1);
        EXPECT_FALSE(sub->isMinimized());
        EXPECT_EQ(sub->isMaximized(), c.maximizedWhenNew) << "restored to the state it is opened in";
        sub->close();
    }
    EXPECT_EQ(ChildCount(QStringLiteral("tosoby"), main.get()), 0) << "letter case does not matter";
}

TEST_F(MainWindowTest, UserListIsForAdministratorsOnlyAndBringsItsMenu)
{
    registerFakes();
    {
        // The inner block destroys this user's main window before the next login creates another.
        auto main = loggedInMain(QStringLiteral("siostra"), QStringLiteral("b"));
        main->action(QStringLiteral("actAppUsers"))->trigger();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Opcja jest dostępna tylko dla administratora aplikacji."));
        EXPECT_EQ(messages.last().title, QStringLiteral("Komunikat"));
        EXPECT_EQ(messages.last().icon, MessageIcon::Information);
        EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    }
    // Drops the refusal just checked, so that the empty list expected below speaks for the
    // administrator alone.
    messages.clear();
    auto main = loggedInMain(QStringLiteral("proboszcz"), QStringLiteral("a"));
    main->action(QStringLiteral("actAppUsers"))->trigger();
    EXPECT_TRUE(messages.empty());
    QMdiSubWindow* users = FindChild(QStringLiteral("TAppUsers"), main.get());
    ASSERT_NE(users, nullptr);
    EXPECT_FALSE(users->isMaximized());
    EXPECT_EQ(users->windowTitle(), QStringLiteral("Użytkownicy aplikacji"));
    // Position 0 is "&Plik"; the slice takes the three captions after it, which shows both the
    // child's menu and its neighbours.
    EXPECT_EQ(menuBarCaptions(*main).mid(1, 3),
              (QStringList{"&Edycja", "&Użytkownicy", "&Duszpasterstwo"}))
        << "the child's menu follows \"&Edycja\"";

    // The list's keys work in its grid; Ctrl+V there views the user (pasting needs an edit field).
    bool viewed = false;
    // Queued before the key press, because the dialog opens and ends inside that call. Rejecting
    // it closes the dialog without accepting anything.
    modal.then([&](QDialog& dialog) {
        viewed = dialog.objectName() == QLatin1String("TAppUser");
        return int(QDialog::Rejected);
    });
    auto* list = static_cast<TAppUsers*>(users->widget());
    // Qt delivers focus and shortcuts to the active window, so the main window is made active
    // before the grid gets the focus and the keys.
    QApplication::setActiveWindow(main.get());
    list->grdMain->setFocus();
    QTest::keyClick(list->grdMain, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(viewed);
    // Returns 0, the value of QDialog::Rejected, for the search dialog. Which dialogs really came
    // up is checked through the recorded names below.
    modal.then([&](QDialog& dialog) { return dialog.objectName() == QLatin1String("TSearchDLG") ? 0 : 1; });
    QTest::keyClick(list->grdMain, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(modal.pending(), 0);
    // Only the last two names are compared, so dialogs recorded earlier do not matter: with five
    // recorded, mid(3) leaves the fourth and fifth.
    EXPECT_EQ(modal.seen().mid(modal.seen().size() - 2), (QStringList{"TAppUser", "TSearchDLG"}));

    // Another child window brings its own menu instead; the list, once active again, its own.
    main->action(QStringLiteral("actOsoby"))->trigger();
    EXPECT_EQ(menuBarCaptions(*main).mid(1, 3), (QStringList{"&Edycja", "&Osoby", "&Duszpasterstwo"}));
    main->action(QStringLiteral("actAppUsers"))->trigger();
    EXPECT_EQ(menuBarCaptions(*main).mid(1, 3), (QStringList{"&Edycja", "&Użytkownicy", "&Duszpasterstwo"}));

    // The window list at the end of "&Okno".
    QMenu* windows = main->topMenu(QStringLiteral("&Okno"));
    // Emitted by hand so that the menu prepares its window list without popping up on the screen.
    emit windows->aboutToShow();
    QStringList listed;
    // Window entries are told from the menu's commands by being checkable. Two are expected, the
    // fake list and the user list.
    for (QAction* a : windows->actions())
        if (!a->isSeparator() && a->isCheckable())
            listed << a->text();
    EXPECT_EQ(listed.size(), 2);
    // Matches part of the text, so an entry may carry more than the bare title, such as a number
    // in front.
    EXPECT_TRUE(listed.filter(QStringLiteral("Użytkownicy aplikacji")).size() == 1) << listed.join(u'|').toStdString();

    main->action(QStringLiteral("WindowMinimizeAll1"))->trigger();
    for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
        EXPECT_TRUE(sub->isMinimized());
    // The list is returned by value, so closing windows while walking through it does not disturb
    // the loop.
    for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
        sub->close();
    QTRY_VERIFY(main->mdiArea()->subWindowList().isEmpty());
    // With the last child gone nothing may stay merged, or the bar would still offer the menu of a
    // closed window.
    EXPECT_EQ(main->mergedMenu(), nullptr);
    EXPECT_FALSE(menuBarCaptions(*main).contains(QStringLiteral("&Użytkownicy")));
}

TEST_F(MainWindowTest, EditActionsFollowTheFocusedFieldAndItsSelection)
{
    registerFakes();
    auto main = loggedInMain(QStringLiteral("proboszcz"), QStringLiteral("a"));
    QApplication::setActiveWindow(main.get());
    // The result is the form itself and not the sub-window around it. The cast holds because the
    // fake's factory is the one registered under this name.
    auto* list = static_cast<FakeList*>(OpenChildForm(QStringLiteral("TOsoby"), TWindowState::Normal, main.get()));
    list->edit->setFocus();
    QTRY_VERIFY(list->edit->hasFocus());
    // Starts from a known state with no selection: there is nothing to copy or cut, yet selecting
    // all is possible. The actions are read without calling UpdateActions, so they must follow the
    // selection by themselves.
    list->edit->deselect();
    EXPECT_FALSE(main->action(QStringLiteral("EditCopy1"))->isEnabled());
    EXPECT_FALSE(main->action(QStringLiteral("EditCut1"))->isEnabled());
    EXPECT_TRUE(main->action(QStringLiteral("EditSelectAll1"))->isEnabled());
    main->action(QStringLiteral("EditSelectAll1"))->trigger();
    EXPECT_EQ(list->edit->selectedText(), list->edit->text());
    EXPECT_TRUE(main->action(QStringLiteral("EditCopy1"))->isEnabled());
    EXPECT_TRUE(main->action(QStringLiteral("EditCut1"))->isEnabled());
    main->action(QStringLiteral("EditCut1"))->trigger();
    EXPECT_TRUE(list->edit->text().isEmpty());
    // Cutting took the selection along with the text, so the action goes off again although the
    // field was never left.
    EXPECT_FALSE(main->action(QStringLiteral("EditCut1"))->isEnabled());
}

class AdminModeTest : public AppTest {};

TEST_F(AdminModeTest, MarkerFileWhoseFirstLineHashesToTheDigest)
{
    // The cases use the key of the shipped installation setting.
    if (AdminKeyDigest() != HashString(QStringLiteral("OLVEX-ADMIN")))
        GTEST_SKIP() << "built with an administrator key digest of its own";
    // Together the cases fix the rule: only the first line counts, blanks around it are dropped,
    // and letter case matters. Two leading blanks and a tab at the end still match, while a line
    // break before the key makes the first line empty and fails.
    const struct {
        const char* name;
        const char* content;  // null: no file
        bool adminMode;
    } cases[] = {
        {"no marker file", nullptr, false},
        {"the key", "OLVEX-ADMIN", true},
        {"trailing blanks and a second line", "OLVEX-ADMIN   \r\nwhatever\n", true},
        {"leading blanks and a tab", "  OLVEX-ADMIN\t\n", true},
        {"other letter case", "olvex-admin\n", false},
        {"another key", "SEZAMIE-OTWORZ-SIE\n", false},
        {"empty file", "", false},
        {"the key on the second line", "\nOLVEX-ADMIN\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a marker written by an earlier case cannot decide a later
        // one.
        QTemporaryDir dir;
        // Only the folder of this path matters here: the marker is written beside the program's
        // name, and no program file is created.
        SetProgramPathForTesting(dir.filePath(QStringLiteral("olvex")));
        // Tells a missing file (null) from an empty one (""), which is created with nothing in it.
        // The marker object ends with this block, which closes the file and puts its content on
        // disk before it is read.
        if (c.content) {
            QFile marker(dir.filePath(QStringLiteral("olvex-administrator.key")));
            ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
            marker.write(c.content);
        }
        // Built only after the path and the marker are in place, since the title and the visible
        // actions are checked straight after construction, without a login.
        TMain main;
        EXPECT_EQ(AdminMode(), c.adminMode);
        EXPECT_EQ(main.windowTitle(), c.adminMode ? QStringLiteral("Olvex KV (TRYB ADMINISTRATORA)") : QStringLiteral("Olvex KV"));
        QAction* templates = main.action(QStringLiteral("actZarzWzorDok"));
        EXPECT_EQ(templates->isVisible(), c.adminMode);
        EXPECT_EQ(templates->text(), QStringLiteral("Zarządzanie &wzorami dokumentów"));
        EXPECT_TRUE(messages.empty());
    }
    // The path of the last case points into a temporary folder that is already deleted, so it is
    // not left behind for other tests.
    SetProgramPathForTesting(QString());
}

}  // namespace
