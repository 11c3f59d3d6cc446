#pragma once
#include <QLineEdit>
#include <QTime>
#include <QWidget>

#include "forms/dbdateedit.h"

namespace olvex {

// The hour of a time-stamp field, typed as HH:mm. Changing it keeps the day; an hour
// given while the field has no day is not stored (the user is told to give the day
// first). Ctrl+E empties the field (day and hour). A text that is not a whole hour
// changes nothing when the edit ends and the field's hour shows again.
class DbTimeEdit : public QLineEdit, public DataAware {
    Q_OBJECT
public:
    explicit DbTimeEdit(QWidget* parent = nullptr);
    DbTimeEdit(Dataset* dataset, const QString& field, QWidget* parent = nullptr);

    using DataAware::isReadOnly;
    using DataAware::setReadOnly;

    // The hour of the text (invalid when empty or not an hour).
    QTime time() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void displayValue() override;
    void applyReadOnly(bool readOnly) override;
    bool editedValue(QVariant* value) override;
};

// A day and an hour side by side over one time-stamp field (the date edit and the hour
// edit above): a day without an hour is 00:00.
class DbDateTimeEdit : public QWidget {
    Q_OBJECT
public:
    explicit DbDateTimeEdit(QWidget* parent = nullptr);
    DbDateTimeEdit(Dataset* dataset, const QString& field, QWidget* parent = nullptr);

    void setDataField(Dataset* dataset, const QString& field);
    void setReadOnly(bool readOnly);

    DbDateEdit* edtDate;
    DbTimeEdit* edtTime;
};

}  // namespace olvex
