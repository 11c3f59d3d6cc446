/*
 * Binds a whole-number field to a spin box that can also be empty. The bottom of the range is
 * reserved for "empty": valueFromText and textFromValue translate between it and blank text, and
 * editedValue turns it into null. Steps and typing open the edit on the link; the number is read
 * when the value is asked for.
 */
#include "dbspinedit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <climits>

namespace olvex {

DbSpinEdit::DbSpinEdit(QWidget* parent) : QSpinBox(parent)
{
    setLimits(0, INT_MAX - 1);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With tracking off, valueChanged does not come for each typed key, so textEdited below is
    // what opens the edit during typing.
    setKeyboardTracking(false);
    connect(this, &QSpinBox::valueChanged, this, [this] {
        if (!isDisplaying())
            m_link.beginEdit();
    });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_link.beginEdit(); });
    WatchEditEnd(this, m_link);
    m_link.refresh();
}

DbSpinEdit::DbSpinEdit(Dataset* dataset, const QString& field, QWidget* parent) : DbSpinEdit(parent)
{
    setDataField(dataset, field);
}

void DbSpinEdit::setLimits(int minimum, int maximum)
{
    // The value below the lowest stands for "empty".
    m_lowest = minimum;
    // A new range can clamp the current value, and the valueChanged from that would open an edit
    // nobody made.
    const QSignalBlocker quiet(this);
    // A minimum of 0 gives a range from -1, and -1 means empty. Nothing lies below INT_MIN, so
    // with that minimum only blank text means empty.
    setRange(minimum == INT_MIN ? INT_MIN : minimum - 1, maximum);
    m_link.refresh();
}

QValidator::State DbSpinEdit::validate(QString& input, int& position) const
{
    // QSpinBox alone treats blank text as unfinished and would not let it stand.
    if (input.trimmed().isEmpty())
        return QValidator::Acceptable;
    return QSpinBox::validate(input, position);
}

int DbSpinEdit::valueFromText(const QString& text) const
{
    return text.trimmed().isEmpty() ? emptyValue() : QSpinBox::valueFromText(text);
}

QString DbSpinEdit::textFromValue(int value) const
{
    return value == emptyValue() && m_lowest != INT_MIN ? QString() : QString::number(value);
}

void DbSpinEdit::keyPressEvent(QKeyEvent* event)
{
    if (m_link.emptyOnCtrlE(event, isReadOnly()))
        return;
    QSpinBox::keyPressEvent(event);
}

void DbSpinEdit::displayValue()
{
    const QVariant value = m_link.value();
    if (value.isNull()) {
        setValue(emptyValue());
        // Needed when the minimum is INT_MIN, where textFromValue gives digits even for the bottom
        // value.
        lineEdit()->clear();
    } else {
        const int number = value.toInt();
        // A stored value outside the limits is shown as it is.
        if (number < minimum() || number > maximum())
            setRange(std::min(number, minimum()), std::max(number, maximum()));
        setValue(number);
    }
}

void DbSpinEdit::applyReadOnly(bool readOnly)
{
    QSpinBox::setReadOnly(readOnly);
}

bool DbSpinEdit::editedValue(QVariant* value)
{
    // Brings value() up to date with text typed but not yet taken over.
    interpretText();
    const int number = this->value();
    if (lineEdit()->text().trimmed().isEmpty() || (number == emptyValue() && m_lowest != INT_MIN))
        *value = QVariant();
    else
        *value = number;
    return true;
}

}  // namespace olvex
