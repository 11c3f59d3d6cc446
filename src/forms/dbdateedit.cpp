/*
 * Edits a date field as text, with a calendar beside it. Typing only begins an edit on the field
 * link; when the edit ends, editedValue turns the text into a value or refuses it. A day picked in
 * the calendar goes straight to the link, and the text is then refreshed from the field. Both ways
 * pass through stampOf, which decides whether a plain date or a time stamp is stored.
 */
#include "dbdateedit.h"

#include "calendardropdown.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDateTime>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QStyle>

#include "core/text/formats.h"

namespace olvex {

DbDateEdit::DbDateEdit(QWidget* parent)
    : QLineEdit(parent),
      m_dropDown(new CalendarDropDown(
          this, [this] { showCalendar(); },
          [this](const QDate& chosen) {
              if (chosen.isValid() && !isReadOnly()) {
                  writeDate(chosen);
                  m_link.refresh();
              }
          }))
{
    connect(this, &QLineEdit::textEdited, this, [this] { m_link.beginEdit(); });
    WatchEditEnd(this, m_link);
    m_link.refresh();
}

DbDateEdit::DbDateEdit(Dataset* dataset, const QString& field, QWidget* parent) : DbDateEdit(parent)
{
    setDataField(dataset, field);
}

QSize DbDateEdit::minimumSizeHint() const
{
    return LineEditSizeFor(*this, QStringLiteral("00.00.0000"));
}

QDate DbDateEdit::date() const
{
    QDate typed;
    TypedDate(text(), &typed);
    return typed;
}

QCalendarWidget* DbDateEdit::calendar() const
{
    return m_dropDown->calendar();
}

void DbDateEdit::showCalendar()
{
    if (isReadOnly())
        return;
    m_dropDown->show(date());
}

void DbDateEdit::keyPressEvent(QKeyEvent* event)
{
    // Both shortcuts are looked at before the line edit sees the key; what neither takes is
    // handled as ordinary typing.
    if (m_ctrlEEmpties && m_link.emptyOnCtrlE(event, isReadOnly()))
        return;
    if (CalendarDropDown::OpensOn(*event)) {
        showCalendar();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DbDateEdit::displayValue()
{
    const QVariant value = m_link.value();
    const QDate shownDate = value.isNull() ? QDate() : value.toDate();
    const FieldDef* def = m_link.fieldDef();
    const QString shown = !shownDate.isValid() ? QString() : def ? fieldDateText(shownDate, *def) : shortDateText(shownDate);
    // Setting the same text again would still move the cursor and clear the undo history. setText
    // does not emit textEdited, so showing a value does not begin an edit.
    if (text() != shown)
        setText(shown);
}

void DbDateEdit::applyReadOnly(bool readOnly)
{
    QLineEdit::setReadOnly(readOnly);
    m_dropDown->setAvailable(!readOnly);
}

bool DbDateEdit::editedValue(QVariant* value)
{
    QDate typed;
    const TypedDateKind kind = TypedDate(text(), &typed);
    // An empty text is a valid entry and stores null, not an invalid date.
    if (kind == TypedDateKind::Empty) {
        *value = QVariant();
        return true;
    }
    if (kind == TypedDateKind::Date) {
        *value = stampOf(typed);
        return true;
    }
    m_link.refuseTyped(DateRefusal(m_link.shownName(), text().trimmed(), kind));
    return false;
}

// For a stamp of 2024-03-05 14:30 and the new day 2024-03-07 the result is 2024-03-07 14:30; a
// null stamp gives 2024-03-07 00:00. A field of another type, or no field at all, gets the bare
// date.
QVariant DbDateEdit::stampOf(const QDate& date) const
{
    const FieldDef* def = m_link.fieldDef();
    if (!def || def->type != FieldType::DateTime)
        return date;
    // Over a time stamp the day changes and the hour stays; a new day starts at 00:00.
    const QVariant current = m_link.value();
    const QTime time = current.isNull() ? QTime(0, 0) : current.toDateTime().time();
    return QDateTime(date, time);
}

void DbDateEdit::writeDate(const QDate& date)
{
    m_link.write(stampOf(date));
}

}  // namespace olvex
