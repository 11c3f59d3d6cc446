#pragma once
#include <QDate>
#include <QLineEdit>

#include "forms/fieldlink.h"

class QAction;
class QCalendarWidget;
class QFrame;

namespace olvex {

// A date edit that can be empty: the date is typed as yyyy-MM-dd or picked from a calendar
// that drops down from the button at its right (also Alt+Down, F4). Emptying the text, or
// Ctrl+E, empties the field. A text that is not (yet) a whole date changes nothing; when
// the edit is left with such a text it shows the field's date again.
class DbDateEdit : public QLineEdit, public DataAware {
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget* parent = nullptr);
    DbDateEdit(Dataset* dataset, const QString& field, QWidget* parent = nullptr);

    using DataAware::isReadOnly;
    using DataAware::setReadOnly;

    // The date of the text (invalid when empty or not a date).
    QDate date() const;
    void showCalendar();
    void hideCalendar();
    // The drop-down calendar; clicking a day in it chooses that day.
    QCalendarWidget* calendar() const { return m_calendar; }
    // Whether Ctrl+E empties the field (on by default). Emptying the text still does.
    void setCtrlEEmpties(bool empties) { m_ctrlEEmpties = empties; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void displayValue() override;
    void applyReadOnly(bool readOnly) override;

private:
    void onTextEdited(const QString& text);
    void chooseDate(const QDate& date);
    void writeDate(const QDate& date);

    QAction* m_dropDown;
    QFrame* m_popup;
    QCalendarWidget* m_calendar;
    bool m_ctrlEEmpties = true;
};

}  // namespace olvex
