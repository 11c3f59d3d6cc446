#include "dbcomboedit.h"

#include <QLineEdit>

namespace olvex {

DbComboEdit::DbComboEdit(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Typing, the completion and a choice from the list all end up as the line's text.
    connect(lineEdit(), &QLineEdit::textChanged, this, &DbComboEdit::onTextChanged);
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
    const FieldDef* def = m_link.fieldDef();
    lineEdit()->setMaxLength(def && def->isText() && def->size > 0 ? def->size : 32767);
    const QString shown = m_link.value().toString();
    if (currentText() != shown)
        setEditText(shown);
}

void DbComboEdit::applyReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    lineEdit()->setReadOnly(readOnly);
}

void DbComboEdit::onTextChanged(const QString& text)
{
    if (isDisplaying() || m_filling)
        return;
    m_link.write(text);
}

}  // namespace olvex
