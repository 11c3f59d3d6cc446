/*
 * Swaps a number between its plain and its formatted text as the focus comes and goes. Both focus
 * handlers refresh the link, and displayValue picks the form by hasFocus.
 */
#include "dbnumedit.h"

#include "core/text/formats.h"

namespace olvex {

DbNumEdit::DbNumEdit(QWidget* parent) : DbLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

DbNumEdit::DbNumEdit(Dataset* dataset, const QString& field, QWidget* parent) : DbNumEdit(parent)
{
    setDataField(dataset, field);
}

void DbNumEdit::displayValue()
{
    const FieldDef* def = m_link.fieldDef();
    if (!def || hasFocus()) {
        DbLineEdit::displayValue();
        return;
    }
    // setText cuts at the maximum length, and the formatted text can be longer than the plain one.
    setMaxLength(32767);
    const QString shown = formatFieldValue(m_link.value(), *def);
    if (text() != shown)
        setText(shown);
}

void DbNumEdit::focusInEvent(QFocusEvent* event)
{
    if (!m_link.isEditPending())
        m_link.refresh();  // the plain form to edit
    DbLineEdit::focusInEvent(event);
}

void DbNumEdit::focusOutEvent(QFocusEvent* event)
{
    DbLineEdit::focusOutEvent(event);
    // A pending edit keeps its typed text; a refresh would replace it.
    if (!m_link.isEditPending())
        m_link.refresh();  // the display form again
}

}  // namespace olvex
