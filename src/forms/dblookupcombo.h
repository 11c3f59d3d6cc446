#pragma once
#include <QComboBox>
#include <QPointer>

#include "forms/fieldlink.h"

namespace olvex {

// A drop-down that lists the rows of a look-up dataset by their text field and stores the
// chosen row's key field into the bound field. A stored key that the list does not hold
// (an inactive dictionary entry, 0) stays stored and shows as empty text. Ctrl+E empties
// the field.
class DbLookupCombo : public QComboBox, public DataAware {
    Q_OBJECT
public:
    explicit DbLookupCombo(QWidget* parent = nullptr);

    void setLookup(Dataset* list, const QString& keyField, const QString& textField);
    Dataset* lookupDataset() const { return m_list; }
    // Key of the row at a position of the list (null when there is none).
    QVariant keyAt(int index) const;
    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void displayValue() override;
    void applyReadOnly(bool readOnly) override;

private:
    void onActivated(int index);

    QPointer<Dataset> m_list;
    QString m_keyField;
    QString m_textField;
    bool m_readOnly = false;
};

}  // namespace olvex
