#pragma once
#include <functional>

class QDialog;
class QWidget;

namespace olvex {

// Every modal window of the program (entry dialogs, pickers, the login, the search
// dialog...) is run through ExecModal. Normally that is QDialog::exec(); a test installs a
// handler instead, which receives the dialog before it is shown, may show it, type into it
// and press its buttons, and returns the dialog's result. The dialog is hidden afterwards,
// as exec() leaves it.
using ModalHandler = std::function<int(QDialog&)>;

// Installs a handler (an empty one restores exec()) and returns the previous one.
ModalHandler SetModalHandler(ModalHandler handler);

// Runs the dialog modally and returns its result (QDialog::Accepted or Rejected). The
// dialog opens with the focus in its first editable field (FocusFirstField).
int ExecModal(QDialog& dialog);

// Puts the focus into the first field of the window that takes typing (top to bottom,
// left to right), so that what is typed at once goes there; a window that focused a
// control itself keeps it. False when the focus is not in such a field.
bool FocusFirstField(QWidget& window);

// Whether typed text goes into the widget as text (an edit that is not read-only, an editable
// drop-down): keys kept for it are then no commands.
bool TakesText(const QWidget* widget);

}  // namespace olvex
