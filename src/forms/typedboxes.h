#pragma once
#include <QDate>
#include <QLineEdit>
#include <QTime>

class QCalendarWidget;

namespace olvex {

class CalendarDropDown;

// A box holding a value typed as text, not bound to a field (a window's date range, the hour
// of a series). The text stays as typed; when the edit ends (Enter, or leaving the box for
// another control) it is read, and a text that is no value is refused with a message naming
// the box by its label: the text is kept and selected, the focus comes back and the box keeps
// its last good value until the text is mended.
class TypedValueBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TypedValueBox(QWidget* parent = nullptr);
    // Reads the typed text as the edit's end does; false (the user told) when it is refused.
    // Windows call it before acting on the value (a click on "Drukuj" while still typing).
    bool acceptTyped();

protected:
    // Takes the text as the new value; false with the refusal's message when it is none.
    virtual bool takeText(const QString& typed, QString* refusal) = 0;
    // Shows the held value in the box's own form.
    virtual void showValue() = 0;
    QString shownName() const;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// A date typed as 15.03.1990, 15.3.1990, 1990-03-15 or 15031990 (shown as 15.03.1990), or
// picked from a calendar dropping down from the button at its right (also Alt+Down, F4).
class DateBox : public TypedValueBox {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    DateBox(const QDate& date, QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(const QDate& date);
    void showCalendar();
    QCalendarWidget* calendar() const;
    QSize minimumSizeHint() const override;

signals:
    void dateChanged(const QDate& date);

protected:
    bool takeText(const QString& typed, QString* refusal) override;
    void showValue() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QDate m_date;
    CalendarDropDown* m_dropDown;
};

// An hour typed as 9:30, 09:30 or 0930 (shown as 09:30).
class TimeBox : public TypedValueBox {
    Q_OBJECT
public:
    explicit TimeBox(QWidget* parent = nullptr);
    TimeBox(const QTime& time, QWidget* parent = nullptr);

    QTime time() const { return m_time; }
    void setTime(const QTime& time);
    QSize minimumSizeHint() const override;

signals:
    void timeChanged(const QTime& time);

protected:
    bool takeText(const QString& typed, QString* refusal) override;
    void showValue() override;

private:
    QTime m_time;
};

}  // namespace olvex
