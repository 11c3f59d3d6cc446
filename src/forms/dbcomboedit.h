#pragma once
#include <QComboBox>
#include <QStringList>

#include "forms/fieldlink.h"

namespace olvex {

// An editable drop-down over a text field: the list offers names to choose from, but any
// text may be typed; the text is what the field stores. Typing is written when the edit
// ends; a choice from the list at once. The owner can fill the list anew each time it is
// opened (popupAboutToShow).
class DbComboEdit : public QComboBox, public DataAware {
    Q_OBJECT
public:
    explicit DbComboEdit(QWidget* parent = nullptr);
    DbComboEdit(Dataset* dataset, const QString& field, QWidget* parent = nullptr);

    // Replaces the list; the text shown stays.
    void setItems(const QStringList& items);
    void showPopup() override;

signals:
    void popupAboutToShow();

protected:
    void displayValue() override;
    void applyReadOnly(bool readOnly) override;
    bool editedValue(QVariant* value) override;

private:
    void onTextChanged(const QString& text);

    bool m_filling = false;
    bool m_readOnly = false;
};

}  // namespace olvex
