#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <limits>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QWidget;

namespace olvex {

// The windows the main menu opens are created by name from one registry, filled when the
// program starts: each subsystem registers its windows under their class names
// ("TOsoby", "TKOchrzczonych", "TAppUsers"...). Names are matched without regard to
// letter case.

enum class TWindowState { Normal, Maximized, Minimized };

// A child window that brings a menu of its own ("&Użytkownicy", "&Osoby"...): while it is
// the active child of the main window, the main window shows that menu in its menu bar,
// after "&Edycja". The menu belongs to the child window.
class TChildMenuOwner {
public:
    virtual ~TChildMenuOwner() = default;
    virtual QMenu* ChildMenu() const = 0;
};

// Creates the content of a child window. The argument is what a picker chose (a book and
// year, a catechesis group), null for the windows opened directly from the menu.
using ChildFormFactory = std::function<QWidget*(const QVariant& argument)>;

// Runs a modal window (a picker, a search window, the about box) over the owner. Returns
// what was chosen, or null when the window was cancelled or chooses nothing.
using ModalFormRunner = std::function<QVariant(QWidget* owner, const QVariant& argument)>;

void RegisterChildForm(const QString& className, ChildFormFactory factory);
void RegisterModalForm(const QString& className, ModalFormRunner runner);
// Forgets a name (windows already open stay open).
void UnregisterForm(const QString& className);
// Whether a window of that name can be created: the menu enables only what exists.
bool IsFormRegistered(const QString& className);
bool IsChildFormRegistered(const QString& className);
bool IsModalFormRegistered(const QString& className);
// Every registered name, child and modal, spelled as registered.
QStringList RegisteredFormNames();

// The multi-document area of a main window (the window itself, its central widget or a
// child of it); null when it has none.
QMdiArea* MdiAreaOf(QWidget* mainWindow);

// Creates the content of a registered child window; it carries the registered name as its
// object name. Throws std::logic_error for a name nobody registered.
QWidget* CreateFormByClassName(const QString& className, const QVariant& argument = {});

// Open child windows of that class in the main window's area.
int ChildCount(const QString& className, QWidget* mainWindow);
// The first open child window of that class, or null.
QMdiSubWindow* FindChild(const QString& className, QWidget* mainWindow);

// Opens a registered child window in the main window. While fewer than maxCount windows of
// the class are open a new one is created, shown and given the requested state; otherwise
// the first open one is brought to the front and given the focus, after being restored to
// the requested state (normal when the request is minimized) if it was minimized. Returns
// the window's content widget.
QWidget* OpenChildForm(const QString& className, TWindowState state, QWidget* mainWindow, int maxCount = 1,
                       const QVariant& argument = {});
constexpr int kUnlimitedChildren = std::numeric_limits<int>::max();

// Runs a registered modal window; null when it is not registered or chose nothing.
QVariant RunModalForm(const QString& className, QWidget* owner, const QVariant& argument = {});
// The registered name of the modal window being run (the innermost), empty when none is.
QString RunningModalFormName();

// The program's main window, the owner of its dialogs (null before it exists).
QWidget* MainFormWidget();
void SetMainFormWidget(QWidget* mainWindow);

}  // namespace olvex
