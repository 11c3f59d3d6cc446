#pragma once
#include <QSpinBox>

namespace olvex {

// A whole-number box not bound to a field (the year a window shows). A number typed outside
// its limits is kept as typed and refused when the edit ends, with a message naming the box by
// its label; the box keeps its last value (and the focus) until the text is mended.
class NumberSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit NumberSpinBox(QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& input, int& position) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool refuseOutOfRange();  // true when the typed number was refused
};

}  // namespace olvex
