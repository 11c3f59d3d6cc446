#pragma once
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

namespace olvex::sekretor {

// The first character of text that code page 1250 cannot hold, described for a message
// (the character and its code point), or empty when the whole text fits.
QString UnencodableCharacter(const QString& text);

// Sekretor's only window: plain text in, cipher text out (upper half), and back (lower
// half). The texts are taken as code page 1250, as the configuration file holds them.
class TFromSekretor : public QWidget {
    Q_OBJECT
public:
    explicit TFromSekretor(QWidget* parent = nullptr);

    // Shows a warning; a test replaces it to answer without a person.
    using WarningHandler = std::function<void(QWidget* parent, const QString& text)>;
    void setWarningHandler(WarningHandler handler) { m_warn = std::move(handler); }

    QLineEdit* edtStrToCipher;
    QPushButton* btnEncript;
    QLineEdit* edtEcriptedString;
    QLineEdit* edtInStr;
    QPushButton* btnDecrypt;
    QLineEdit* edtOutStr;
    QPushButton* btnClearAll;
    QPushButton* Button1;

public slots:
    void btnEncriptClick();
    void btnDecryptClick();
    void btnClearAllClick();
    void Button1Click();

private:
    bool refuseUnencodable(const QString& text);

    WarningHandler m_warn;
};

}  // namespace olvex::sekretor
