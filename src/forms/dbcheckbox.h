#pragma once
#include <QCheckBox>
#include <QVariant>

#include "forms/fieldlink.h"

namespace olvex {

// A check box over a flag field: checked stores 1, clear stores 0 (other values can be
// set); a null or any other value shows clear.
class DbCheckBox : public QCheckBox, public DataAware {
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget* parent = nullptr);
    DbCheckBox(const QString& text, Dataset* dataset, const QString& field, QWidget* parent = nullptr);

    void setValues(const QVariant& checked, const QVariant& unchecked);

protected:
    void displayValue() override;
    void applyReadOnly(bool readOnly) override;

private:
    void onClicked(bool checked);

    QVariant m_checkedValue = 1;
    QVariant m_uncheckedValue = 0;
};

}  // namespace olvex
