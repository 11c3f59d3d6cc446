#include "dbcomboedit.h"

#include <QLineEdit>

#include "core/msg/messages.h"

namespace olvex {

DbComboEdit::DbComboEdit(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setValidator(new Win1250Validator(this));
    // Typing is held until the edit ends; a name chosen from the list (or the completer's
    // list) is a finished edit and is written at once.
    connect(lineEdit(), &QLineEdit::textChanged, this, &DbComboEdit::onTextChanged);
    // The box has the focus (its line takes the keys from it); keys may also reach the line.
    WatchEditEnd(this, m_link);
    WatchEditEnd(lineEdit(), m_link);
    m_link.refresh();
}

DbComboEdit::DbComboEdit(Dataset* dataset, const QString& field, QWidget* parent) : DbComboEdit(parent)
{
    setDataField(dataset, field);
}

void DbComboEdit::setItems(const QStringList& items)
{
    const QString shown = currentText();
    m_filling = true;
    clear();
    addItems(items);
    setCurrentIndex(-1);
    setEditText(shown);
    m_filling = false;
}

void DbComboEdit::showPopup()
{
    if (m_readOnly)
        return;
    emit popupAboutToShow();
    QComboBox::showPopup();
}

void DbComboEdit::displayValue()
{
    if (lineEdit()->maxLength() != 32767)
        lineEdit()->setMaxLength(32767);  // a longer text is refused when the edit ends, never cut
    const QString shown = m_link.value().toString();
    if (currentText() != shown)
        setEditText(shown);
}

void DbComboEdit::applyReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    lineEdit()->setReadOnly(readOnly);
}

bool DbComboEdit::editedValue(QVariant* value)
{
    const FieldDef* def = m_link.fieldDef();
    QString why;
    if (!def || FieldValueFromText(*def, currentText(), value, &why))
        return true;
    ShowError(why);
    return false;
}

void DbComboEdit::onTextChanged(const QString&)
{
    if (isDisplaying() || m_filling || m_readOnly)
        return;
    // Typed text (the line edit marks it as modified) is held until the edit ends; a name
    // chosen from the list, or a text a program sets, is a finished edit.
    if (lineEdit()->isModified())
        m_link.beginEdit();
    else if (m_link.beginEdit())
        m_link.commit();
}

}  // namespace olvex
