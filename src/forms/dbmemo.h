#pragma once
#include <QPlainTextEdit>

#include "forms/fieldlink.h"

namespace olvex {

// A multi-line edit of a text field or a text blob (notes, remarks).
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

private:
    void onTextChanged();
};

}  // namespace olvex
