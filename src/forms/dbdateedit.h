#pragma once
#include <QDate>
#include <QLineEdit>

#include "forms/fieldlink.h"

class QCalendarWidget;

namespace olvex {

class CalendarDropDown;

// A date edit that can be empty: the date is typed as 15.03.1990, 15.3.1990, 1990-03-15 or
// 15031990 (shown as yyyy-MM-dd), or picked from a calendar that drops down from the button
// at its right (also Alt+Down, F4). Emptying the text, or Ctrl+E, empties the field. The
// typed date is written when the edit ends; a text that is not a date, or names a day that
// does not exist, is refused with a message naming the field: the text and the focus stay
// and the record cannot be saved until it is mended. Over a time
// stamp only the day changes: the hour stays (00:00 for a stamp that had none).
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
    // The drop-down calendar; clicking a day in it chooses that day.
    QCalendarWidget* calendar() const;
    // Whether Ctrl+E empties the field (on by default). Emptying the text still does.
    void setCtrlEEmpties(bool empties) { m_ctrlEEmpties = empties; }
    // Never narrower than a whole date beside the calendar button.
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void displayValue() override;
    void applyReadOnly(bool readOnly) override;
    bool editedValue(QVariant* value) override;

private:
    QVariant stampOf(const QDate& date) const;
    void writeDate(const QDate& date);

    CalendarDropDown* m_dropDown;
    bool m_ctrlEEmpties = true;
};

}  // namespace olvex
