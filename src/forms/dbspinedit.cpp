#include "dbspinedit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>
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
    if (input.trimmed().isEmpty())
        return QValidator::Acceptable;
    const QValidator::State state = QSpinBox::validate(input, position);
    // A whole number outside the box's limits is typed all the same (nothing typed is
    // dropped): the end of the edit refuses it with a message.
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*[-+]?\\d*\\s*$"));
    if (state == QValidator::Invalid && wholeNumber.match(input).hasMatch())
        return QValidator::Intermediate;
    return state;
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
    const QString typed = lineEdit()->text().trimmed();
    bool whole = false;
    const qlonglong typedNumber = typed.toLongLong(&whole);
    if (typed.isEmpty()) {
        *value = QVariant();
        return true;
    }
    if (!whole) {  // the box's own text (stepped, or with its prefix)
        interpretText();
        const int number = this->value();
        *value = number == emptyValue() && m_lowest != INT_MIN ? QVariant() : QVariant(number);
        return true;
    }
    // Outside the box's limits, or a field narrower than them (a year): refused as typed,
    // the text kept to be mended.
    const FieldDef* def = m_link.fieldDef();
    FieldDef named = def ? *def : FieldDef{};
    named.label = m_link.shownName();
    if (!named.hasRange()) {
        named.minimum = m_lowest;
        named.maximum = maximum();
    }
    if (typedNumber < std::max<qlonglong>(named.minimum, m_lowest) ||
        typedNumber > std::min<qlonglong>(named.maximum, maximum())) {
        m_link.refuseTyped(OutOfFieldRangeMessage(named, typed));
        return false;
    }
    interpretText();
    *value = static_cast<int>(typedNumber);
    return true;
}

}  // namespace olvex
