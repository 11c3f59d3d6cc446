#include "dblineedit.h"

#include <QKeyEvent>

#include "core/msg/messages.h"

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
    // Never cut: a longer paste is refused when the edit ends (keyPressEvent stops typing at
    // the field's size). Set only when it differs, since setting it moves the cursor.
    if (maxLength() != 32767)
        setMaxLength(32767);
    const QString shown = def ? FieldEditText(*def, m_link.value()) : QString();
    if (text() != shown) {
        setText(shown);
        // A text longer than the edit shows its beginning, unless the user is typing in it.
        if (!hasFocus())
            setCursorPosition(0);
    }
}

void DbLineEdit::keyPressEvent(QKeyEvent* event)
{
    // Typing stops at the field's size, as a limited edit does; a paste goes in whole.
    const FieldDef* def = m_link.fieldDef();
    if (def && def->isText() && def->size > 0 && !event->matches(QKeySequence::Paste) && !event->text().isEmpty() &&
        event->text().front().isPrint() && text().size() - selectedText().size() + event->text().size() > def->size) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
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
        // setText moves the cursor to the end, so the position is put back for typing mid-text. It
        // sends no textEdited, so this handler is not entered again.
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
