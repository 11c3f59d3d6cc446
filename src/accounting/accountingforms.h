#pragma once

namespace olvex {

// Registers the windows of the accounting book by name: the books (TKsiegiPiR), the books
// in years (the picker TKpirLW) and the entries of a book in a year (TKPiR1).
void RegisterAccountingForms();

}  // namespace olvex
