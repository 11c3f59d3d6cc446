/*
 * Ties a check box to a field in both directions: displayValue turns the field's value into a
 * mark, and a click writes one of two set values back through the link.
 */
#include "dbcheckbox.h"

namespace olvex {

DbCheckBox::DbCheckBox(QWidget* parent) : QCheckBox(parent)
{
    // clicked is not emitted by setChecked, so showing a record never writes to it.
    connect(this, &QCheckBox::clicked, this, &DbCheckBox::onClicked);
    m_link.refresh();
}

DbCheckBox::DbCheckBox(const QString& text, Dataset* dataset, const QString& field, QWidget* parent)
    : DbCheckBox(parent)
{
    setText(text);
    setDataField(dataset, field);
}

void DbCheckBox::setValues(const QVariant& checked, const QVariant& unchecked)
{
    m_checkedValue = checked;
    m_uncheckedValue = unchecked;
    // The mark depends on the checked value, so it is worked out again.
    m_link.refresh();
}

void DbCheckBox::displayValue()
{
    const QVariant value = m_link.value();
    setChecked(!value.isNull() && value == m_checkedValue);
}

void DbCheckBox::applyReadOnly(bool readOnly)
{
    // Stays legible, but neither the mouse nor the keyboard can change it.
    setAttribute(Qt::WA_TransparentForMouseEvents, readOnly);
    setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
}

void DbCheckBox::onClicked(bool checked)
{
    m_link.write(checked ? m_checkedValue : m_uncheckedValue);
}

}  // namespace olvex
