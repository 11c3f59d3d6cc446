#include "dbmemo.h"

#include <QTextCursor>

namespace olvex {

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, &DbMemo::onTextChanged);
    m_link.refresh();
}

DbMemo::DbMemo(Dataset* dataset, const QString& field, QWidget* parent) : DbMemo(parent)
{
    setDataField(dataset, field);
}

void DbMemo::displayValue()
{
    const QString shown = m_link.value().toString();
    if (toPlainText() != shown)
        setPlainText(shown);
}

void DbMemo::applyReadOnly(bool readOnly)
{
    QPlainTextEdit::setReadOnly(readOnly);
}

void DbMemo::onTextChanged()
{
    if (isDisplaying())
        return;
    QString text = toPlainText();
    // A memo over a character column holds no more than the column does.
    const FieldDef* def = m_link.fieldDef();
    if (def && def->type == FieldType::String && def->size > 0 && text.size() > def->size) {
        text.truncate(def->size);
        const QSignalBlocker blocker(this);
        setPlainText(text);
        moveCursor(QTextCursor::End);
    }
    m_link.write(text);
}

}  // namespace olvex
