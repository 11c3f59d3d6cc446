#pragma once

namespace olvex {

// Registers the sacramental registers' list windows (by their class names, for the main
// menu) and their print windows (for the print menus and olvex --print).
void RegisterRegisterForms();

}  // namespace olvex
