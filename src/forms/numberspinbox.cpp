#include "numberspinbox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include "core/dataset/dataset.h"
#include "core/msg/messages.h"
#include "forms/fieldlink.h"

namespace olvex {

NumberSpinBox::NumberSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setKeyboardTracking(false);
}

QValidator::State NumberSpinBox::validate(QString& input, int& position) const
{
    const QValidator::State state = QSpinBox::validate(input, position);
    // Digits past the limits are typed all the same: the end of the edit refuses them.
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*[-+]?\\d*\\s*$"));
    if (state == QValidator::Invalid && wholeNumber.match(input).hasMatch())
        return QValidator::Intermediate;
    return state;
}

bool NumberSpinBox::refuseOutOfRange()
{
    const QString typed = lineEdit()->text().trimmed();
    bool whole = false;
    const qlonglong number = typed.toLongLong(&whole);
    if (!whole || (number >= minimum() && number <= maximum()))
        return false;
    FieldDef named;
    named.label = ControlLabel(this);
    if (named.label.isEmpty())
        named.label = toolTip();  // a box without a label (a page number on a toolbar)
    named.minimum = minimum();
    named.maximum = maximum();
    ShowError(OutOfFieldRangeMessage(named, typed));
    setFocus(Qt::OtherFocusReason);
    lineEdit()->setText(typed);
    selectAll();
    return true;
}

void NumberSpinBox::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && refuseOutOfRange()) {
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void NumberSpinBox::focusOutEvent(QFocusEvent* event)
{
    // A message box or a pop-up taking the focus for a while does not end the edit (the
    // spin box's own handling would put its last value back over the typed text).
    const bool forAWhile = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (forAWhile || refuseOutOfRange()) {
        QApplication::sendEvent(lineEdit(), event);
        QWidget::focusOutEvent(event);
        return;
    }
    QSpinBox::focusOutEvent(event);
}

}  // namespace olvex
