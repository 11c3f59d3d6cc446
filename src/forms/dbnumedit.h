#pragma once
#include "forms/dblineedit.h"

namespace olvex {

// A number edit: right-aligned; while it has the focus it shows the number plainly
// ("50000,5"), otherwise as the field's display format has it ("50 000,50"). It takes the
// Polish form (decimal comma, thousands separated by spaces or no-break spaces) and the
// plain one (decimal point); what is not a finite number, lies outside the field's range
// or has more decimals than the field keeps (money: two) is refused with a message when
// the edit ends, and stays in the edit to be corrected.
class DbNumEdit : public DbLineEdit {
    Q_OBJECT
public:
    explicit DbNumEdit(QWidget* parent = nullptr);
    DbNumEdit(Dataset* dataset, const QString& field, QWidget* parent = nullptr);

protected:
    void displayValue() override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace olvex
