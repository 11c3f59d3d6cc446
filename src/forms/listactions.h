#pragma once
#include <QString>
#include <Qt>
#include <functional>

class QAction;
class QIcon;
class QWidget;

namespace olvex {

// A command every list window offers under the same object name, caption, hint, key and
// picture.
struct TListCommand {
    const char* name;
    const char* caption;
    const char* hint;
    const char* shortcut;
    QIcon (*picture)(const QWidget* window);
};

namespace ListCommands {
extern const TListCommand First, Prior, Next, Last, Search, Add, Change, Delete, Refresh, Post, Cancel, Export;
}

// Adds a command to the window: object name, caption, hint (tool tip and status tip) and
// key; by default the key works while the focus is anywhere in the window, so that lists
// open side by side keep their own keys. The caller connects what the command does.
QAction* AddWindowAction(QWidget* window, const QString& name, const QString& caption, const QString& hint = {},
                         const QString& shortcut = {},
                         Qt::ShortcutContext context = Qt::WidgetWithChildrenShortcut);
// A standard command with its picture; name, when given, replaces its object name.
QAction* AddWindowAction(QWidget* window, const TListCommand& command, const QString& name = {});

// Runs a replaceable handler of a window (such as its "&Dodaj") when one is set.
inline void RunIfSet(const std::function<void()>& handler)
{
    if (handler)
        handler();
}

// The window's own command of that object name; null when it has none.
QAction* FindWindowAction(const QWidget* window, const QString& name);

// Pictures of commands that the style has none for, from the desktop theme when it has
// them: a red minus (an expense beside the plus of an income) and a printer.
QIcon RemovePicture();
QIcon PrintPicture();

}  // namespace olvex
