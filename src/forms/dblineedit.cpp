#include "dblineedit.h"

namespace olvex {

DbLineEdit::DbLineEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &DbLineEdit::onTextEdited);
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

void DbLineEdit::onTextEdited(const QString& typed)
{
    QString text = typed;
    if (m_upperCase && text != text.toUpper()) {
        text = text.toUpper();
        const int position = cursorPosition();
        setText(text);
        setCursorPosition(position);
    }
    const FieldDef* def = m_link.fieldDef();
    QVariant value;
    // A number half typed ("-") is written once it is one.
    if (def && FieldValueFromText(*def, text, &value))
        m_link.write(value);
    else if (!def)
        m_link.refresh();
}

}  // namespace olvex
