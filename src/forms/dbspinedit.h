#pragma once
#include <QSpinBox>

#include "forms/fieldlink.h"

namespace olvex {

// A spin edit of a whole-number field (a year, a count): typed or stepped with the arrows,
// the keys or the wheel, and written when the edit ends, like the other edits. A null
// field shows an empty edit; emptying the text, or Ctrl+E, empties the field.
class DbSpinEdit : public QSpinBox, public DataAware {
    Q_OBJECT
public:
    explicit DbSpinEdit(QWidget* parent = nullptr);
    DbSpinEdit(Dataset* dataset, const QString& field, QWidget* parent = nullptr);

    using DataAware::isReadOnly;
    using DataAware::setReadOnly;

    // The values the user may give (the field may hold others, which are shown as they are).
    void setLimits(int minimum, int maximum);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QValidator::State validate(QString& input, int& position) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
    void displayValue() override;
    void applyReadOnly(bool readOnly) override;
    bool editedValue(QVariant* value) override;

private:
    int emptyValue() const { return minimum(); }

    int m_lowest = 0;
};

}  // namespace olvex
