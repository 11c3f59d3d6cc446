#pragma once
#include "core/msg/messages.h"

namespace olvex {

// Shows a message as a modal box over the active window: the request's title, text, icon
// and buttons ("&Tak" / "&Nie", or "OK"). Returns true for "&Tak" and for "OK".
bool ShowMessageBox(const MessageRequest& request);

// Makes ShowMessageBox the presenter of every message of the program.
void InstallMessageBoxes();

}  // namespace olvex
