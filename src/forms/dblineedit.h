#pragma once
#include <QLineEdit>

#include "forms/fieldlink.h"

namespace olvex {

// A one-line edit of a field. A text longer than the field (a paste) is kept and refused
// when the edit ends, with the length and the limit; in upper-case
// mode (logins) whatever is typed becomes capitals. What is typed is written when the edit
// ends (FieldLink); a text that is not a value of the field (a number field given letters)
// is refused then with a message and stays in the edit.
class DbLineEdit : public QLineEdit, public DataAware {
    Q_OBJECT
public:
    explicit DbLineEdit(QWidget* parent = nullptr);
    DbLineEdit(Dataset* dataset, const QString& field, QWidget* parent = nullptr);

    using DataAware::isReadOnly;
    using DataAware::setReadOnly;

    void setUpperCase(bool upperCase) { m_upperCase = upperCase; }
    bool isUpperCase() const { return m_upperCase; }

protected:
    void displayValue() override;
    void applyReadOnly(bool readOnly) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool editedValue(QVariant* value) override;

private:
    void onTextEdited(const QString& text);

    bool m_upperCase = false;
};

}  // namespace olvex
