/*
 * Keeps the program's windows by class name and opens them, child windows inside the
 * multi-document area and modal ones over an owner. Registration fills maps keyed by the
 * upper-case name; opening looks the name up there and calls the stored factory or runner. Open
 * child windows are not recorded here: they are recognised by the object name that
 * CreateFormByClassName gives their content. The registry and the main window pointer are shared
 * by the whole program and have no locking.
 */
#include "childforms.h"

#include <algorithm>

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <map>
#include <stdexcept>

namespace olvex {

namespace {

// One table for both kinds of window. A name registered as a child and as a modal window has a
// single entry in spelled, in the spelling given last.
struct Registry {
    std::map<QString, ChildFormFactory> children;  // by upper-case name
    std::map<QString, ModalFormRunner> modals;
    std::map<QString, QString> spelled;  // the name as registered, by upper-case name
    QStringList runningModals;           // the modal windows being run, innermost last
};

// Built on the first call, so a registration made while other static objects are being constructed
// already finds it ready.
Registry& registry()
{
    static Registry instance;
    return instance;
}

QString key(const QString& className)
{
    return className.toUpper();
}

// A QPointer turns null by itself when the main window is destroyed, so MainFormWidget() does not
// hand out a dangling pointer.
QPointer<QWidget>& mainFormSlot()
{
    static QPointer<QWidget> mainForm;
    return mainForm;
}

// Depends on the content's object name: a window that renames itself after creation is no longer
// counted or found.
bool isOfClass(const QMdiSubWindow* sub, const QString& className)
{
    const QWidget* content = sub->widget();
    return content && content->objectName().compare(className, Qt::CaseInsensitive) == 0;
}

void applyState(QMdiSubWindow* sub, TWindowState state)
{
    switch (state) {
    case TWindowState::Maximized:
        sub->showMaximized();
        break;
    case TWindowState::Minimized:
        sub->showMinimized();
        break;
    case TWindowState::Normal:
        sub->showNormal();
        break;
    }
}

}  // namespace

// Registering a name again, in any letter case, replaces the earlier factory.
void RegisterChildForm(const QString& className, ChildFormFactory factory)
{
    registry().children[key(className)] = std::move(factory);
    registry().spelled[key(className)] = className;
}

void RegisterModalForm(const QString& className, ModalFormRunner runner)
{
    registry().modals[key(className)] = std::move(runner);
    registry().spelled[key(className)] = className;
}

// Drops the name in both kinds at once, since the spelling they share goes too.
void UnregisterForm(const QString& className)
{
    registry().children.erase(key(className));
    registry().modals.erase(key(className));
    registry().spelled.erase(key(className));
}

QStringList RegisteredFormNames()
{
    QStringList names;
    for (const auto& [upper, name] : registry().spelled)
        names.append(name);
    return names;
}

QString RunningModalFormName()
{
    return registry().runningModals.isEmpty() ? QString() : registry().runningModals.last();
}

bool IsChildFormRegistered(const QString& className)
{
    return registry().children.count(key(className)) > 0;
}

bool IsModalFormRegistered(const QString& className)
{
    return registry().modals.count(key(className)) > 0;
}

bool IsFormRegistered(const QString& className)
{
    return IsChildFormRegistered(className) || IsModalFormRegistered(className);
}

QMdiArea* MdiAreaOf(QWidget* mainWindow)
{
    if (!mainWindow)
        return nullptr;
    if (auto* area = qobject_cast<QMdiArea*>(mainWindow))
        return area;
    // The central widget is tried before the search below, so an area nested deeper is taken only
    // when the central widget is not one itself.
    if (auto* frame = qobject_cast<QMainWindow*>(mainWindow))
        if (auto* area = qobject_cast<QMdiArea*>(frame->centralWidget()))
            return area;
    return mainWindow->findChild<QMdiArea*>();
}

QWidget* CreateFormByClassName(const QString& className, const QVariant& argument)
{
    const auto found = registry().children.find(key(className));
    if (found == registry().children.end())
        throw std::logic_error("window class not registered: " + className.toStdString());
    QWidget* window = found->second(argument);
    // The name set is spelled as the caller passed it; isOfClass ignores letter case, so the
    // window is still matched. A factory may return null, and the callers get that null.
    if (window)
        window->setObjectName(className);
    return window;
}

int ChildCount(const QString& className, QWidget* mainWindow)
{
    QMdiArea* area = MdiAreaOf(mainWindow);
    if (!area)
        return 0;
    int count = 0;
    for (const QMdiSubWindow* sub : area->subWindowList())
        if (isOfClass(sub, className))
            ++count;
    return count;
}

QMdiSubWindow* FindChild(const QString& className, QWidget* mainWindow)
{
    QMdiArea* area = MdiAreaOf(mainWindow);
    if (!area)
        return nullptr;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (isOfClass(sub, className))
            return sub;
    return nullptr;
}

QWidget* OpenChildForm(const QString& className, TWindowState state, QWidget* mainWindow, int maxCount,
                       const QVariant& argument)
{
    QMdiArea* area = MdiAreaOf(mainWindow);
    if (!area)
        throw std::logic_error("the main window has no window area");
    // With maxCount 1 the first call creates a window (0 < 1) and the second, finding one open (1
    // < 1 fails), goes on to bring that one forward.
    if (ChildCount(className, mainWindow) < maxCount) {
        QWidget* content = CreateFormByClassName(className, argument);
        if (!content)
            return nullptr;
        // The size the window gave itself is that of its content, at least what its commands
        // and columns need; the frame comes around it.
        const QSize wanted = (content->testAttribute(Qt::WA_Resized) ? content->size() : QSize(0, 0))
                                 .expandedTo(content->sizeHint());
        // A window opened beside a maximised one leaves that one maximised.
        area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
        // The window frees itself (and what it owns) when it is closed.
        QMdiSubWindow* sub = area->addSubWindow(content);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(content->windowIcon());
        sub->show();
        const QSize workspace = area->viewport()->size();
        if (wanted.isValid()) {
            // The frame can be measured only once the window is shown and laid out. For a wanted
            // size of 600x400 and a frame of 10x30 the window asks for 610x430; a workspace of
            // 500x420 cuts that to 500x420. The minimum size hint is applied last, so it wins even
            // over the workspace.
            const QSize frame = sub->size() - content->size();
            sub->resize((wanted + frame).boundedTo(workspace).expandedTo(sub->minimumSizeHint()));
        }
        // Wholly inside the workspace: moved up and left as far as it would stick out.
        QPoint at = sub->pos();
        // In a workspace 800 wide, a window 300 wide at x 650 moves to 500. For a window wider
        // than the workspace the limit is negative, and the outer max puts it at 0 so that its
        // left edge stays visible.
        at.setX(std::max(0, std::min(at.x(), workspace.width() - sub->width())));
        at.setY(std::max(0, std::min(at.y(), workspace.height() - sub->height())));
        sub->move(at);
        // The state comes after the size and the place, so a maximized or minimized window has a
        // proper normal geometry to be restored to.
        applyState(sub, state);
        area->setActiveSubWindow(sub);
        content->setFocus();
        return content;
    }
    QMdiSubWindow* sub = FindChild(className, mainWindow);
    // Reached with no window open only when maxCount is zero or less.
    if (!sub)
        return nullptr;
    if (sub->isMinimized())
        applyState(sub, state == TWindowState::Minimized ? TWindowState::Normal : state);
    sub->raise();
    area->setActiveSubWindow(sub);
    sub->widget()->setFocus();
    return sub->widget();
}

QVariant RunModalForm(const QString& className, QWidget* owner, const QVariant& argument)
{
    const auto found = registry().modals.find(key(className));
    // An unregistered name gives the same null as a cancelled window; a caller that must tell them
    // apart asks IsModalFormRegistered first.
    if (found == registry().modals.end())
        return {};
    registry().runningModals.append(registry().spelled[key(className)]);
    // The destructor takes the name off also when the runner throws. A runner may run another
    // modal window, so the names nest and the last one is the innermost.
    struct Pop {
        ~Pop() { registry().runningModals.removeLast(); }
    } pop;
    return found->second(owner, argument);
}

QWidget* MainFormWidget()
{
    return mainFormSlot().data();
}

void SetMainFormWidget(QWidget* mainWindow)
{
    mainFormSlot() = mainWindow;
}

}  // namespace olvex
