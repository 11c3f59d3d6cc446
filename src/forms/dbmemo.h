#pragma once
#include <QPlainTextEdit>

#include "forms/fieldlink.h"

namespace olvex {

// A multi-line edit of a text field or a text blob (notes, remarks). What is typed is
// written when the edit ends; characters that code page 1250 cannot hold are refused as
// they are typed or pasted.
class DbMemo : public QPlainTextEdit, public DataAware {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);
    DbMemo(Dataset* dataset, const QString& field, QWidget* parent = nullptr);

    using DataAware::isReadOnly;
    using DataAware::setReadOnly;

protected:
    void displayValue() override;
    void applyReadOnly(bool readOnly) override;
    bool editedValue(QVariant* value) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    static bool accepts(const QString& text);
    void onTextChanged();
};

}  // namespace olvex
