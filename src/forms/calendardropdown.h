#pragma once
#include <QDate>
#include <QObject>
#include <functional>

class QAction;
class QCalendarWidget;
class QFrame;
class QKeyEvent;
class QLineEdit;

namespace olvex {

// What a typed date field shares, bound to a record or not: its text takes only the digits and
// separators a date is typed in (whether it is a date is told when the edit ends, the text
// kept), and a calendar drops down from the button at its right, or on F4 and Alt+Down.
class CalendarDropDown : public QObject {
public:
    // open: what the button does (the field's own showCalendar, which knows the day to show);
    // chosen: a day clicked or activated in the calendar (the calendar already closed and the
    // focus back in the field).
    CalendarDropDown(QLineEdit* field, const std::function<void()>& open,
                     const std::function<void(const QDate&)>& chosen);

    // Opens the calendar under the field on the day given (today when none).
    void show(const QDate& selected);
    void hide();
    // Whether the button shows (not on a read-only field).
    void setAvailable(bool available);
    // True when the key opens the calendar (F4, Alt+Down).
    static bool OpensOn(const QKeyEvent& event);
    QCalendarWidget* calendar() const { return m_calendar; }

private:
    QLineEdit* m_field;
    QAction* m_button;
    QFrame* m_popup;
    QCalendarWidget* m_calendar;
};

}  // namespace olvex
