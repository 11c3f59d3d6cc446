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
// Ctrl+E, empties the field. The typed date is written when the edit ends; a text that is
// not a whole date then changes nothing and the field's date shows again. Over a time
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
    QCalendarWidget* calendar() const { return m_calendar; }
    // Whether Ctrl+E empties the field (on by default). Emptying the text still does.
    void setCtrlEEmpties(bool empties) { m_ctrlEEmpties = empties; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void displayValue() override;
    void applyReadOnly(bool readOnly) override;
    bool editedValue(QVariant* value) override;

private:
    QVariant stampOf(const QDate& date) const;
    void chooseDate(const QDate& date);
    void writeDate(const QDate& date);

    QAction* m_dropDown;
    QFrame* m_popup;
    QCalendarWidget* m_calendar;
    bool m_ctrlEEmpties = true;
};

}  // namespace olvex
