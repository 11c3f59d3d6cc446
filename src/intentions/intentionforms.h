#pragma once

namespace olvex {

// Registers the intentions register's list window (by its class name, for the main menu)
// and its four print windows (for its print menu and olvex --print).
void RegisterIntentionForms();

}  // namespace olvex
