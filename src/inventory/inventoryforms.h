#pragma once

namespace olvex {

// Registers the list windows of the inventory book and of the book of offerings (by their
// class names, for the main menu) and their print windows (for their print menus and
// olvex --print).
void RegisterInventoryForms();

}  // namespace olvex
