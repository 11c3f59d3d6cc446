#include "dblineedit.h"


namespace olvex {

DbLineEdit::DbLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new Win1250Validator(this));
    connect(this, &QLineEdit::textEdited, this, &DbLineEdit::onTextEdited);
    WatchEditEnd(this, m_link);
    m_link.refresh();
}

DbLineEdit::DbLineEdit(Dataset* dataset, const QString& field, QWidget* parent) : DbLineEdit(parent)
{
    setDataField(dataset, field);
}

void DbLineEdit::displayValue()
{
    const FieldDef* def = m_link.fieldDef();
    setMaxLength(def && def->isText() && def->size > 0 ? def->size : 32767);
    const QString shown = def ? FieldEditText(*def, m_link.value()) : QString();
    if (text() != shown) {
        setText(shown);
        // A text longer than the edit shows its beginning, unless the user is typing in it.
        if (!hasFocus())
            setCursorPosition(0);
    }
}

void DbLineEdit::applyReadOnly(bool readOnly)
{
    QLineEdit::setReadOnly(readOnly);
}

bool DbLineEdit::editedValue(QVariant* value)
{
    const FieldDef* def = m_link.fieldDef();
    if (!def) {
        *value = text();
        return true;
    }
    // The refusal names the field as this window labels it.
    FieldDef named = *def;
    named.label = m_link.shownName();
    QString why;
    if (FieldValueFromText(named, text(), value, &why))
        return true;
    m_link.refuseTyped(why);
    return false;
}

void DbLineEdit::onTextEdited(const QString& typed)
{
    if (m_upperCase && typed != typed.toUpper()) {
        const int position = cursorPosition();
        setText(typed.toUpper());
        setCursorPosition(position);
    }
    if (!m_link.fieldDef())
        m_link.refresh();
    else
        m_link.beginEdit();
}

}  // namespace olvex
