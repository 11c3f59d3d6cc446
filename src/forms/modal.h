#pragma once
#include <functional>

class QDialog;

namespace olvex {

// Every modal window of the program (entry dialogs, pickers, the login, the search
// dialog...) is run through ExecModal. Normally that is QDialog::exec(); a test installs a
// handler instead, which receives the dialog before it is shown, may show it, type into it
// and press its buttons, and returns the dialog's result. The dialog is hidden afterwards,
// as exec() leaves it.
using ModalHandler = std::function<int(QDialog&)>;

// Installs a handler (an empty one restores exec()) and returns the previous one.
ModalHandler SetModalHandler(ModalHandler handler);

// Runs the dialog modally and returns its result (QDialog::Accepted or Rejected).
int ExecModal(QDialog& dialog);

}  // namespace olvex
