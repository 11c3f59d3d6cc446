#pragma once
#include <QString>
#include <vector>

#include "forms/childforms.h"

namespace olvex {

// What choosing a menu item does.
enum class TMenuCommand {
    OpenChild,     // OpenChildForm of the target window in the given state
    OpenModal,     // the registered modal window of the target
    PickThenOpen,  // the registered picker first; on a choice, a new target window for it
    Builtin,       // the main window's own handler of the action
};

// One item of the main menu. The main window builds its menus, actions and their
// enabling from this table; an item whose window is not registered is shown disabled.
struct TMenuEntry {
    QString path = {};      // captions of the menus above it, joined by '|'; empty: no menu item
    QString action = {};    // object name of the action
    QString caption = {};
    QString shortcut = {};  // portable key text ("Ctrl+X"), empty for none
    TMenuCommand command = TMenuCommand::Builtin;
    QString target = {};    // window class opened (or registered modal name)
    QString picker = {};    // PickThenOpen: the picker run first
    TWindowState state = TWindowState::Normal;
    bool hidden = false;             // present but never shown
    bool adminModeOnly = false;      // visible and enabled only in administrator mode
    bool administratorOnly = false;  // refused with a message to users without the flag
};

// The whole main menu, top-level menus in the order they first appear.
const std::vector<TMenuEntry>& MainMenuEntries();

}  // namespace olvex
