#pragma once
#include <QLineEdit>
#include <QTime>
#include <QWidget>

#include "forms/dbdateedit.h"

namespace olvex {

// The hour of a time-stamp field, typed as HH:mm. Changing it keeps the day. An hour given
// while the field has no day is held and shown but not stored: the day given next takes
// it (DbDateTimeEdit), so the order in which day and hour are given does not matter; a
// time stamp is never made up without a day. Ctrl+E empties the field (day and hour) and
// drops a held hour. A text that is not an hour (25:99) is refused with a message naming the
// field when the edit ends: the text and the focus stay and the record is not saved.
class DbTimeEdit : public QLineEdit, public DataAware {
    Q_OBJECT
public:
    explicit DbTimeEdit(QWidget* parent = nullptr);
    DbTimeEdit(Dataset* dataset, const QString& field, QWidget* parent = nullptr);

    using DataAware::isReadOnly;
    using DataAware::setReadOnly;

    // The hour of the text (invalid when empty or not an hour).
    QTime time() const;
    // The hour given while the field had no day (invalid when none).
    QTime heldTime() const { return m_held; }
    // Drops the held hour (another row, the edit saved or dropped) and shows the field.
    void dropHeldTime();
    // Room for "00:00" and no more.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Once the field has a day: a held hour goes into it (the day written at 00:00 takes
    // the hour given before it).
    void joinHeldTime();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void displayValue() override;
    void applyReadOnly(bool readOnly) override;
    bool editedValue(QVariant* value) override;

private:
    QTime m_held;
};

// A day and an hour side by side over one time-stamp field (the date edit and the hour
// edit above). Whichever is given first, the field ends with the chosen day at the chosen
// hour; a day without an hour is 00:00, an hour without a day stores nothing.
class DbDateTimeEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
public:
    explicit DbDateTimeEdit(QWidget* parent = nullptr);
    DbDateTimeEdit(Dataset* dataset, const QString& field, QWidget* parent = nullptr);

    void setDataField(Dataset* dataset, const QString& field);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return edtDate->isReadOnly() && edtTime->isReadOnly(); }

    DbDateEdit* edtDate;
    DbTimeEdit* edtTime;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QMetaObject::Connection> m_connections;
};

}  // namespace olvex
