#include "modal.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <vector>

namespace olvex {

namespace {

ModalHandler& handlerSlot()
{
    static ModalHandler handler;
    return handler;
}

// Whether typing goes into the widget: one that takes text, or any drop-down (typing there
// chooses an entry).
bool takesTyping(const QWidget* widget)
{
    if (!widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus))
        return false;
    return TakesText(widget) || qobject_cast<const QComboBox*>(widget) != nullptr;
}

}  // namespace

bool FocusFirstField(QWidget& window)
{
    // A window that chose its focus itself (a picker's grid) keeps it.
    if (QWidget* focused = window.focusWidget(); focused && focused != &window)
        return takesTyping(focused);
    // Where the fields will stand once the window is shown.
    if (window.layout())
        window.layout()->activate();
    // In tab order, so that fields not laid out yet (on a tab never shown) come in that order.
    std::vector<std::pair<QPoint, QWidget*>> fields;
    for (QWidget* widget = window.nextInFocusChain(); widget && widget != &window;
         widget = widget->nextInFocusChain()) {
        if (widget->window() != &window || !widget->isVisibleTo(&window) || !takesTyping(widget))
            continue;
        // The line edit inside an editable combo is the combo's.
        if (qobject_cast<QComboBox*>(widget->parentWidget()))
            continue;
        fields.emplace_back(widget->mapTo(&window, QPoint(0, 0)), widget);
    }
    if (fields.empty())
        return false;
    // Rows of fields: a field a few pixels lower still stands in the same row.
    const auto first = std::min_element(fields.begin(), fields.end(), [](const auto& a, const auto& b) {
        if (std::abs(a.first.y() - b.first.y()) > 8)
            return a.first.y() < b.first.y();
        return a.first.x() < b.first.x();
    });
    first->second->setFocus(Qt::TabFocusReason);
    return true;
}

ModalHandler SetModalHandler(ModalHandler handler)
{
    ModalHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

int ExecModal(QDialog& dialog)
{
    FocusFirstField(dialog);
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

bool TakesText(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return false;
}

}  // namespace olvex
