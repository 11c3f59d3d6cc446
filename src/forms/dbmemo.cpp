/*
 * Carries text between a dataset field and a multi-line edit. A stored value comes in through
 * displayValue; a user's change passes onTextChanged, which opens the edit on the link, and
 * editedValue hands over the whole text. Keys, input methods and pastes each go through accepts
 * before the base class inserts anything.
 */
#include "dbmemo.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include "core/db/win1250.h"

namespace olvex {

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, &DbMemo::onTextChanged);
    WatchEditEnd(this, m_link, false);
    m_link.refresh();
}

DbMemo::DbMemo(Dataset* dataset, const QString& field, QWidget* parent) : DbMemo(parent)
{
    setDataField(dataset, field);
}

void DbMemo::displayValue()
{
    const QString shown = m_link.value().toString();
    // Setting an equal text again would still throw the cursor to the start and clear the undo
    // history.
    if (toPlainText() != shown)
        setPlainText(shown);
}

void DbMemo::applyReadOnly(bool readOnly)
{
    QPlainTextEdit::setReadOnly(readOnly);
}

bool DbMemo::editedValue(QVariant* value)
{
    *value = toPlainText();
    return true;
}

bool DbMemo::accepts(const QString& text)
{
    const QString bad = db::Win1250::firstUnencodableCharacter(text);
    if (bad.isEmpty())
        return true;
    ReportUnencodable(bad);
    return false;
}

void DbMemo::keyPressEvent(QKeyEvent* event)
{
    // Keys without text, such as the arrows, skip the check.
    if (!isReadOnly() && !event->text().isEmpty() && !accepts(event->text())) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DbMemo::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text is checked; a composition still in progress passes.
    if (!isReadOnly() && !accepts(event->commitString())) {
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void DbMemo::insertFromMimeData(const QMimeData* source)
{
    // One bad character refuses the whole paste.
    if (source && source->hasText() && !accepts(source->text()))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

void DbMemo::onTextChanged()
{
    if (isDisplaying())
        return;
    // A memo over a character column holds no more than the column does.
    const FieldDef* def = m_link.fieldDef();
    if (def && def->type == FieldType::String && def->size > 0 && toPlainText().size() > def->size) {
        // Without the blocker, setPlainText would call this handler again. With size 5, "abcdefg"
        // becomes "abcde"; the cursor, reset by setPlainText, then goes to the end.
        const QSignalBlocker blocker(this);
        setPlainText(toPlainText().left(def->size));
        moveCursor(QTextCursor::End);
    }
    m_link.beginEdit();
}

}  // namespace olvex
