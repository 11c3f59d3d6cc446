#include "modal.h"

#include <QDialog>

namespace olvex {

namespace {

ModalHandler& handlerSlot()
{
    static ModalHandler handler;
    return handler;
}

}  // namespace

ModalHandler SetModalHandler(ModalHandler handler)
{
    ModalHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

int ExecModal(QDialog& dialog)
{
    if (!handlerSlot())
        return dialog.exec();
    // The handler may run a nested dialog, which must reach the same handler; keep a copy
    // so that a handler replaced meanwhile is not destroyed while it runs.
    const ModalHandler handler = handlerSlot();
    dialog.setResult(QDialog::Rejected);
    const int result = handler(dialog);
    dialog.hide();
    return result;
}

}  // namespace olvex
