#pragma once
#include <QGroupBox>
#include <QVariant>
#include <vector>

#include "forms/fieldlink.h"

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace olvex {

// A titled group of radio buttons, each standing for one value of the field; choosing a
// button stores its value. A value that no button stands for (or null) shows none chosen.
class DbRadioGroup : public QGroupBox, public DataAware {
    Q_OBJECT
public:
    explicit DbRadioGroup(QWidget* parent = nullptr);
    DbRadioGroup(const QString& title, Dataset* dataset, const QString& field, QWidget* parent = nullptr);

    QRadioButton* addItem(const QString& text, const QVariant& value);
    int count() const { return static_cast<int>(m_values.size()); }
    QRadioButton* button(int index) const;
    QVariant itemValue(int index) const { return m_values[static_cast<size_t>(index)]; }
    int checkedIndex() const;  // -1 when none
    // Buttons are laid out down the given number of columns, filling each column first.
    void setColumns(int columns);

protected:
    void displayValue() override;
    void applyReadOnly(bool readOnly) override;

private:
    void relayout();
    void onClicked(int index);

    QButtonGroup* m_group;
    QGridLayout* m_layout;
    std::vector<QVariant> m_values;
    int m_columns = 1;
    bool m_readOnly = false;
};

}  // namespace olvex
