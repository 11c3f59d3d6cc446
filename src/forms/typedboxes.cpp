/*
 * Line edits that hold a date or an hour and turn typed text into the value when Enter is pressed
 * or the focus leaves. TypedValueBox decides when to check and what happens on a refusal; DateBox
 * and TimeBox supply takeText, which reads the text, and showValue, which writes the value back in
 * its fixed format. While the user types, the text and the stored value may differ; acceptTyped
 * brings them together or keeps the user in the box.
 */
#include "typedboxes.h"

#include "calendardropdown.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QStyle>

#include "core/msg/messages.h"
#include "forms/fieldlink.h"

namespace olvex {

namespace {

const QString kDateShown = QStringLiteral("dd.MM.yyyy");
const QString kTimeShown = QStringLiteral("HH:mm");

}  // namespace

// ---- any typed value ------------------------------------------------------------------

TypedValueBox::TypedValueBox(QWidget* parent) : QLineEdit(parent) {}

// Names the box in refusal messages: its label if there is one, then the accessible name, then the
// tool tip.
QString TypedValueBox::shownName() const
{
    const QString label = ControlLabel(this);
    if (!label.isEmpty())
        return label;
    return !accessibleName().isEmpty() ? accessibleName() : toolTip();
}

bool TypedValueBox::acceptTyped()
{
    QString refusal;
    if (takeText(text().trimmed(), &refusal)) {
        // Rewrites the text in the standard form: 5 March 2024 reads 05.03.2024 however it was
        // typed.
        showValue();
        return true;
    }
    // Kept because the message box runs its own event loop, during which the text may be replaced.
    // The user gets back exactly what was typed, untrimmed and selected for correction.
    const QString typed = text();
    ShowError(refusal);
    setFocus(Qt::OtherFocusReason);
    if (text() != typed)
        setText(typed);
    selectAll();
    return false;
}

void TypedValueBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A refused text keeps the Enter from the window (its default button).
        if (!acceptTyped()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TypedValueBox::focusOutEvent(QFocusEvent* event)
{
    // A message box or a pop-up (the calendar) taking the focus for a while does not end the edit.
    const bool forAWhile = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    QLineEdit::focusOutEvent(event);
    // A box that loses the focus because it was disabled or hidden is not checked, as the user
    // could not correct it. The message box from acceptTyped counts as a short absence, so the
    // check does not start itself again.
    if (!forAWhile && isEnabled() && isVisible())
        acceptTyped();
}

// ---- a date ---------------------------------------------------------------------------

DateBox::DateBox(QWidget* parent)
    : TypedValueBox(parent),
      m_dropDown(new CalendarDropDown(
          this, [this] { showCalendar(); },
          [this](const QDate& chosen) {
              // Read-only is tested again at the choice, since it may have been set while the
              // calendar was open.
              if (chosen.isValid() && !isReadOnly())
                  setDate(chosen);
          }))
{
}

DateBox::DateBox(const QDate& date, QWidget* parent) : DateBox(parent)
{
    setDate(date);
}

void DateBox::setDate(const QDate& date)
{
    const bool changed = date != m_date;
    m_date = date;
    showValue();
    // Emitted last, so that receivers find the new date both stored and shown. Setting the same
    // date again only restores the text.
    if (changed)
        emit dateChanged(m_date);
}

QSize DateBox::minimumSizeHint() const
{
    return LineEditSizeFor(*this, QStringLiteral("00.00.0000"));
}

bool DateBox::takeText(const QString& typed, QString* refusal)
{
    QDate read;
    TypedDateKind kind = TypedDate(typed, &read);
    if (kind == TypedDateKind::Date) {
        setDate(read);
        return true;
    }
    // The box always holds a date: an empty one is no date either.
    *refusal = DateRefusal(shownName(), typed, kind == TypedDateKind::Empty ? TypedDateKind::NotADate : kind);
    return false;
}

void DateBox::showValue()
{
    const QString shown = m_date.isValid() ? m_date.toString(kDateShown) : QString();
    // Skipping an equal text spares a needless textChanged and keeps the cursor where it is.
    if (text() != shown)
        setText(shown);
}

QCalendarWidget* DateBox::calendar() const
{
    return m_dropDown->calendar();
}

void DateBox::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    // Opens on the last accepted date, not on text still being typed.
    m_dropDown->show(m_date);
}

void DateBox::keyPressEvent(QKeyEvent* event)
{
    // The opening key is consumed even when showCalendar declines because the box is read-only.
    if (CalendarDropDown::OpensOn(*event)) {
        showCalendar();
        event->accept();
        return;
    }
    TypedValueBox::keyPressEvent(event);
}

// ---- an hour --------------------------------------------------------------------------

TimeBox::TimeBox(QWidget* parent) : TypedValueBox(parent)
{
    // Limits characters and length only: "12:30:45" just fits, and "99:99" passes too and is left
    // for TypedTime to judge.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"([0-9:. ]{0,8})")), this));
    setMaxLength(8);
}

TimeBox::TimeBox(const QTime& time, QWidget* parent) : TimeBox(parent)
{
    setTime(time);
}

void TimeBox::setTime(const QTime& time)
{
    const bool changed = time != m_time;
    m_time = time;
    showValue();
    if (changed)
        emit timeChanged(m_time);
}

QSize TimeBox::minimumSizeHint() const
{
    return LineEditSizeFor(*this, QStringLiteral("00:00"));
}

bool TimeBox::takeText(const QString& typed, QString* refusal)
{
    QTime read;
    TypedDateKind kind = TypedTime(typed, &read);
    // The kinds are shared with dates, so Date here means that a valid hour was read.
    if (kind == TypedDateKind::Date) {
        setTime(read);
        return true;
    }
    *refusal = TimeRefusal(shownName(), typed, kind == TypedDateKind::Empty ? TypedDateKind::NotADate : kind);
    return false;
}

void TimeBox::showValue()
{
    const QString shown = m_time.isValid() ? m_time.toString(kTimeShown) : QString();
    if (text() != shown)
        setText(shown);
}

}  // namespace olvex
