/*
 * Builds a small window with two independent halves, one that encrypts a typed text and one that
 * decrypts it. Each button handler reads its input field, lets refuseUnencodable check it, and
 * writes the result to the read-only field of the same half. The check rests on
 * UnencodableCharacter, which finds the first character code page 1250 lacks, and reports through
 * the replaceable m_warn. A refused text leaves the previous result standing.
 */
#include "fromsekretor.h"

#include "app/cipher.h"
#include "core/db/win1250.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace olvex::sekretor {
namespace {

QLineEdit* MakeEdit(QWidget* parent, const char* name, bool readOnly)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    if (readOnly) {
        // Results sit on the tooltip background, so they read as output, not input.
        edit->setReadOnly(true);
        // The palette is a copy, so the changed colours take effect when it is set again, and for
        // this field alone.
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
        palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
        edit->setPalette(palette);
    }
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // With auto-default off the button does not become the default button of a dialog around it.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// Walks the text by whole characters and stops at the first that cannot be encoded, so a message
// names one character even when several are bad. An empty text gives an empty answer, which
// callers read as "fits".
QString UnencodableCharacter(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond U+FFFF takes two QChars, a high surrogate and its partner. Testing
        // them together keeps the pair whole in the message; a high surrogate at the very end
        // counts as one.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, n);
        if (!db::Win1250::canEncode(ch)) {
            // Short codes are padded to four digits: F1 becomes 00F1, while 1F600 stays as it is.
            const QString code =
                QString::number(ch.toUcs4().value(0), 16).toUpper().rightJustified(4, QLatin1Char('0'));
            return QStringLiteral("\"%1\" (U+%2)").arg(ch, code);
        }
        // The loop adds one more, so a pair moves i by two in total.
        i += n - 1;
    }
    return {};
}

TFromSekretor::TFromSekretor(QWidget* parent)
    : QWidget(parent),
      m_warn([](QWidget* p, const QString& text) {
          QMessageBox::warning(p, QStringLiteral("Sekretor"), text);
      })
{
    setObjectName(QStringLiteral("FromSekretor"));
    setWindowTitle(QStringLiteral("Sekretor"));

    edtStrToCipher = MakeEdit(this, "edtStrToCipher", false);
    btnEncript = MakeButton(this, "btnEncript", QStringLiteral("Encrypt"));
    edtEcriptedString = MakeEdit(this, "edtEcriptedString", true);
    edtInStr = MakeEdit(this, "edtInStr", false);
    btnDecrypt = MakeButton(this, "btnDecrypt", QStringLiteral("Decrypt"));
    edtOutStr = MakeEdit(this, "edtOutStr", true);

    auto* grid = new QGridLayout;
    auto addRow = [&](int row, const QString& caption, QLineEdit* edit, QPushButton* button) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        if (button)
            grid->addWidget(button, row, 2);
    };
    addRow(0, QStringLiteral("Input string:"), edtStrToCipher, btnEncript);
    addRow(1, QStringLiteral("Encripted string:"), edtEcriptedString, nullptr);
    // Row 2 holds no widgets; it is the gap between the halves, which is why the second one starts
    // at row 3.
    grid->setRowMinimumHeight(2, 12);
    addRow(3, QStringLiteral("Input string:"), edtInStr, btnDecrypt);
    addRow(4, QStringLiteral("Decrypted string:"), edtOutStr, nullptr);
    grid->setColumnStretch(1, 1);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    btnClearAll = MakeButton(panel, "btnClearAll", QStringLiteral("Clear All"));
    Button1 = MakeButton(panel, "Button1", QStringLiteral("Close"));
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->addWidget(btnClearAll);
    panelLayout->addStretch(1);
    panelLayout->addWidget(Button1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(panel);

    // Each call puts its second widget right after its first, so the pairs form a chain and must
    // be made in this order.
    setTabOrder(edtStrToCipher, btnEncript);
    setTabOrder(btnEncript, edtEcriptedString);
    setTabOrder(edtEcriptedString, edtInStr);
    setTabOrder(edtInStr, btnDecrypt);
    setTabOrder(btnDecrypt, edtOutStr);
    setTabOrder(edtOutStr, btnClearAll);
    setTabOrder(btnClearAll, Button1);

    connect(btnEncript, &QPushButton::clicked, this, &TFromSekretor::btnEncriptClick);
    connect(btnDecrypt, &QPushButton::clicked, this, &TFromSekretor::btnDecryptClick);
    connect(btnClearAll, &QPushButton::clicked, this, &TFromSekretor::btnClearAllClick);
    connect(Button1, &QPushButton::clicked, this, &TFromSekretor::Button1Click);

    // Client area 535 x 196, centred on the desktop.
    resize(535, 196);
    // The size must be set before this, as rect() supplies half of it. On a screen area of 1920 x
    // 1080 at the origin the centre is (959, 539), the window's own is (267, 97), and the window
    // goes to (692, 442). Without a screen the position is left to the system.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Returns true when the text was refused and the warning given; the caller must then stop before
// it touches its output field.
bool TFromSekretor::refuseUnencodable(const QString& text)
{
    const QString ch = UnencodableCharacter(text);
    if (ch.isEmpty())
        return false;
    m_warn(this, QStringLiteral("The text contains %1, a character that code page 1250 cannot "
                                "hold. Nothing was changed.")
                     .arg(ch));
    return true;
}

void TFromSekretor::btnEncriptClick()
{
    const QString plain = edtStrToCipher->text();
    if (refuseUnencodable(plain))
        return;
    // When EncryptString gives no value the field is emptied, so an older result cannot pass for
    // the new one.
    edtEcriptedString->setText(EncryptString(plain).value_or(QString()));
}

void TFromSekretor::btnDecryptClick()
{
    const QString cipherText = edtInStr->text();
    if (refuseUnencodable(cipherText))
        return;
    // As with encryption, no value empties the field rather than leaving the last plain text in
    // it.
    edtOutStr->setText(DecryptString(cipherText).value_or(QString()));
}

void TFromSekretor::btnClearAllClick()
{
    // The four text fields are created with the window itself as parent, so searching direct
    // children reaches them. A field added inside a nested panel would be missed.
    for (QLineEdit* edit : findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        edit->clear();
}

void TFromSekretor::Button1Click()
{
    close();
}

}  // namespace olvex::sekretor
