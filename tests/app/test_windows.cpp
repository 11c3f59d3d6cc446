// The child windows as the menu opens them, in a workspace of a usual size: each opens
// wholly inside it, large enough for its columns and every command of its tool bar, and a
// window opened beside a maximised one leaves that one maximised.
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QToolButton>

#include "app/startup.h"
#include "appfixture.h"
#include "dict/dmdict.h"
#include "forms/childforms.h"
#include "forms/listwindow.h"

using namespace olvex;
using namespace olvex::test;

namespace {

using WindowsTest = WorkspaceTest;

// Whether every action of the window's tool bar is shown (none behind its "»").
bool everyCommandShown(QWidget* window)
{
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("tlbrMain"));
    if (!bar)
        return true;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        QWidget* button = bar->widgetForAction(action);
        if (!button || !button->isVisible() || !bar->rect().contains(button->geometry()))
            return false;
    }
    return true;
}

TEST_F(WindowsTest, AChildWindowOpensInsideTheWorkspaceWithItsColumnsAndCommands)
{
    for (const char* name : {"TRodziny", "TOrganizacje", "TAppUsers", "TRoleOsobyWRodz", "TStatusyRodzin",
                             "TTypyDokTozsam", "TObywatelstwa", "TZawody", "TRodzNumLok", "TUrzedySC",
                             "TParafie", "TKsiegiPiR"}) {
        SCOPED_TRACE(name);
        if (!IsChildFormRegistered(QString::fromLatin1(name))) {
            ADD_FAILURE() << "not registered";
            continue;
        }
        QWidget* content = OpenChildForm(QString::fromLatin1(name), TWindowState::Normal, &area);
        ASSERT_NE(content, nullptr);
        QApplication::processEvents();
        auto* sub = qobject_cast<QMdiSubWindow*>(content->parentWidget());
        ASSERT_NE(sub, nullptr);
        const QRect workspace(QPoint(0, 0), area.viewport()->size());
        EXPECT_TRUE(workspace.contains(sub->geometry())) << sub->geometry().x() << "," << sub->geometry().y() << " "
                                                         << sub->width() << "x" << sub->height();
        EXPECT_TRUE(everyCommandShown(content));
        if (auto* list = qobject_cast<TbcListWindow*>(content)) {
            int columns = 0;
            for (const GridColumn& column : list->Columns())
                columns += column.visible ? column.width : 0;
            EXPECT_GE(content->width(), std::min(columns, workspace.width() - 40));
        }
        sub->close();
        QApplication::processEvents();
    }
}

TEST_F(WindowsTest, AWindowOpenedBesideAMaximisedOneLeavesItMaximised)
{
    QWidget* first = OpenChildForm(QStringLiteral("TRodziny"), TWindowState::Maximized, &area);
    ASSERT_NE(first, nullptr);
    auto* maximised = qobject_cast<QMdiSubWindow*>(first->parentWidget());
    ASSERT_TRUE(maximised->isMaximized());
    QWidget* second = OpenChildForm(QStringLiteral("TZawody"), TWindowState::Normal, &area);
    ASSERT_NE(second, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(maximised->isMaximized());
    EXPECT_EQ(maximised->size(), area.viewport()->size());
    // A second window opened maximised fills the workspace too, in front.
    QWidget* third = OpenChildForm(QStringLiteral("TOrganizacje"), TWindowState::Maximized, &area);
    ASSERT_NE(third, nullptr);
    QApplication::processEvents();
    auto* front = qobject_cast<QMdiSubWindow*>(third->parentWidget());
    EXPECT_TRUE(front->isMaximized());
    EXPECT_EQ(front->geometry(), QRect(QPoint(0, 0), area.viewport()->size()));
    EXPECT_EQ(area.activeSubWindow(), front);
    for (QMdiSubWindow* sub : area.subWindowList())
        sub->close();
}

// Two catechesis groups opened maximised, as the menu opens them: each fills the workspace
// when it comes to the front, and the one behind never shows below it; back to the first,
// the same.
TEST_F(WindowsTest, TwoMaximisedGroupWindowsEachFillTheWorkspace)
{
    int groups[2] = {};
    for (int i = 0; i < 2; ++i) {
        groups[i] = NewId(QStringLiteral("g_grupy_katechetyczne"));
        connection().execute(QStringLiteral("INSERT INTO grupy_katechetyczne (gk_id, gk_rktch_id, gk_nazwa, gk_prowadzacy, "
                                            "gk_dt_zal, gk_f_aktywna) VALUES (:id, 101, :name, 'ks. Adam', '2024-09-01', 1)"),
                             {{QStringLiteral("id"), groups[i]}, {QStringLiteral("name"), QStringLiteral("Grupa %1").arg(i + 1)}});
    }
    // In the program's own main window, as the menu opens them after the group is picked.
    addUser(QStringLiteral("PROBOSZCZ"), QStringLiteral("Jan"), QStringLiteral("Proboszcz"), QStringLiteral("a"), true, true);
    auto main = loggedInMain(QStringLiteral("proboszcz"), QStringLiteral("a"));
    main->resize(1200, 800);
    QApplication::processEvents();
    QMdiArea& area = *MdiAreaOf(main.get());
    QMdiSubWindow* subs[2] = {};
    for (int i = 0; i < 2; ++i) {
        QWidget* window = OpenChildForm(QStringLiteral("TGrupaKtchIK"), TWindowState::Maximized, main.get(), kUnlimitedChildren,
                                        groups[i]);
        ASSERT_NE(window, nullptr);
        subs[i] = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        QApplication::processEvents();
    }
    const QRect whole(QPoint(0, 0), area.viewport()->size());
    auto check = [&](QMdiSubWindow* front, QMdiSubWindow* behind) {
        QApplication::processEvents();
        EXPECT_EQ(area.activeSubWindow(), front);
        EXPECT_TRUE(front->isMaximized());
        EXPECT_EQ(front->geometry(), whole) << "the window in front fills the workspace";
        // What of the one behind could show lies under the one in front.
        EXPECT_TRUE(!behind->isVisible() || front->geometry().contains(behind->geometry()))
            << "the window behind at " << behind->geometry().y() << ", " << behind->geometry().height() << " high";
    };
    check(subs[1], subs[0]);
    if (const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR"); !folder.isEmpty())
        main->grab().save(QDir(folder).filePath(QStringLiteral("two-maximised-groups.png")));
    area.setActiveSubWindow(subs[0]);
    check(subs[0], subs[1]);
    for (QMdiSubWindow* sub : area.subWindowList())
        sub->close();
    main.reset();
    connection().execute(QStringLiteral("DELETE FROM grupy_katechetyczne"));
    removeUsersButAdmin();
}

}  // namespace
