/*
 * Tests a small encrypting tool in two forms: its window, driven by key events and mouse clicks,
 * and its command line program, run as a child process. The window tests share a fixture that
 * opens a new window for each test and gathers its warnings in a list. Both halves take
 * EncryptString as the reference for the cipher text and then feed that text back through
 * decryption. One QApplication has to exist before the first window is built, so a global test
 * environment owns it.
 */
#include "app/cipher.h"
#include "support/programs.h"
#include "sekretor/fromsekretor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {

using olvex::sekretor::TFromSekretor;

// googletest sets up global environments before the first test and tears them down after the last,
// so the application outlives each fixture's window. A QWidget built without a QApplication aborts
// the program.
class QtApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        // QApplication keeps references to argc and argv, so they are static and outlive this
        // function.
        static int argc = 1;
        static char name[] = "test_sekretor";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};
// The initialiser runs before main, which registers the environment in time for the test run.
// googletest takes ownership of the object, so nothing here deletes it.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication);

class SekretorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.setWarningHandler([this](QWidget*, const QString& text) { warnings << text; });
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }

    // Types text into the edit as key events (QTest::keyClicks knows ASCII only).
    void type(QLineEdit* edit, const QString& text)
    {
        edit->clear();
        edit->setFocus();
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A character above U+FFFF takes two UTF-16 units and must travel in one event,
            // because half a pair is no character. For U+1F600 n is 2, so i moves by 1 here and by
            // 1 in the loop header.
            const qsizetype n = text.at(i).isHighSurrogate() ? 2 : 1;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
            QApplication::sendEvent(edit, &press);
            i += n - 1;
        }
        // A fatal assertion leaves only this helper, not the test that called it; the test is
        // marked failed but runs on.
        ASSERT_EQ(edit->text(), text);
    }

    TFromSekretor w;
    QStringList warnings;
};

TEST_F(SekretorWindow, LaidOutAsTheToolIs)
{
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Sekretor"));
    EXPECT_EQ(w.size(), QSize(535, 196));

    // Each edit has its label to the left, on its own row, top to bottom.
    const struct {
        QLineEdit* edit;
        const char* label;
        bool readOnly;
    } rows[] = {
        {w.edtStrToCipher, "Input string:", false},
        {w.edtEcriptedString, "Encripted string:", true},
        {w.edtInStr, "Input string:", false},
        {w.edtOutStr, "Decrypted string:", true},
    };
    // Starts below zero so that a first edit at the very top, y = 0, would still pass.
    int previousTop = -1;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.edit->objectName().toStdString());
        EXPECT_EQ(row.edit->parentWidget(), &w);
        EXPECT_EQ(row.edit->isReadOnly(), row.readOnly);
        // The label is found through its buddy, the link that also moves the focus on its
        // shortcut, and not through its position, which is checked separately.
        const QLabel* label = nullptr;
        for (const QLabel* l : w.findChildren<QLabel*>())
            if (l->buddy() == row.edit)
                label = l;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QLatin1String(row.label));
        EXPECT_LT(label->geometry().right(), row.edit->geometry().left());
        EXPECT_GT(row.edit->geometry().top(), previousTop);
        previousTop = row.edit->geometry().top();
        const QColor expected = w.palette().color(row.readOnly ? QPalette::ToolTipBase : QPalette::Base);
        EXPECT_EQ(row.edit->palette().color(QPalette::Base), expected);
    }

    EXPECT_EQ(w.btnEncript->text(), QStringLiteral("Encrypt"));
    EXPECT_EQ(w.btnDecrypt->text(), QStringLiteral("Decrypt"));
    EXPECT_EQ(w.btnClearAll->text(), QStringLiteral("Clear All"));
    EXPECT_EQ(w.Button1->text(), QStringLiteral("Close"));
    // The bottom panel: "Clear All" on the left, "Close" on the right, below the edits.
    const QRect clear(w.btnClearAll->mapTo(&w, QPoint()), w.btnClearAll->size());
    // The buttons are mapped into window coordinates because they may sit inside a panel, whose
    // own coordinates cannot be compared with those of the edits.
    const QRect close(w.Button1->mapTo(&w, QPoint()), w.Button1->size());
    EXPECT_LT(clear.left(), w.width() / 2);
    EXPECT_GT(close.right(), w.width() / 2);
    EXPECT_GT(clear.top(), w.edtOutStr->geometry().bottom());

    const QWidget* order[] = {w.edtStrToCipher, w.btnEncript, w.edtEcriptedString, w.edtInStr,
                              w.btnDecrypt,     w.edtOutStr,  w.btnClearAll,       w.Button1};
    // Eight widgets give seven neighbouring pairs; the step from the last back to the first is not
    // compared.
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        const QWidget* next = order[i]->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus)  // labels and the panel take no focus
            next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i + 1]) << order[i]->objectName().toStdString();
    }
}

// Encrypting and then decrypting the produced cipher text gives the text back, blanks
// and Polish letters included; an empty field gives an empty cipher text.
TEST_F(SekretorWindow, EncryptThenDecryptTheResult)
{
    const QString texts[] = {QString(), QStringLiteral(" hasło "), QStringLiteral("Zażółć gęślą jaźń")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        type(w.edtStrToCipher, text);
        QTest::mouseClick(w.btnEncript, Qt::LeftButton);
        const QString cipherText = w.edtEcriptedString->text();
        EXPECT_EQ(cipherText, olvex::EncryptString(text).value());
        EXPECT_EQ(cipherText.isEmpty(), text.isEmpty());

        type(w.edtInStr, cipherText);
        QTest::mouseClick(w.btnDecrypt, Qt::LeftButton);
        EXPECT_EQ(w.edtOutStr->text(), text);
    }
    // All the letters typed here exist in code page 1250, so no warning may have been raised on
    // either path.
    EXPECT_TRUE(warnings.isEmpty());
}

// A character outside code page 1250 is not enciphered as a substitute: the user is told
// and the result stays as it was.
TEST_F(SekretorWindow, RefusesCharactersOutsideCodePage1250)
{
    // A first successful run fills the result, so that "unchanged" below can be told from
    // "cleared".
    type(w.edtStrToCipher, QStringLiteral("abc"));
    QTest::mouseClick(w.btnEncript, Qt::LeftButton);
    const QString before = w.edtEcriptedString->text();

    type(w.edtStrToCipher, QStringLiteral("hasło Жук"));
    QTest::mouseClick(w.btnEncript, Qt::LeftButton);
    // Fatal, since the next line indexes the list.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("\"Ж\" (U+0416)"))) << warnings[0].toStdString();
    EXPECT_EQ(w.edtEcriptedString->text(), before);

    // Decrypting checks its input in the same way. The list still holds the first warning, so the
    // count rises to two, and the output was never filled in this test, so it stays empty.
    type(w.edtInStr, QStringLiteral("QUJD漢"));
    QTest::mouseClick(w.btnDecrypt, Qt::LeftButton);
    EXPECT_EQ(warnings.size(), 2);
    EXPECT_EQ(w.edtOutStr->text(), QString());
}

TEST_F(SekretorWindow, ClearAllEmptiesAllFourAndCloseCloses)
{
    // All four edits are filled first; clearing empty ones would prove nothing.
    type(w.edtStrToCipher, QStringLiteral("wartakasa"));
    QTest::mouseClick(w.btnEncript, Qt::LeftButton);
    type(w.edtInStr, w.edtEcriptedString->text());
    QTest::mouseClick(w.btnDecrypt, Qt::LeftButton);
    ASSERT_FALSE(w.edtOutStr->text().isEmpty());

    QTest::mouseClick(w.btnClearAll, Qt::LeftButton);
    for (const QLineEdit* edit : {w.edtStrToCipher, w.edtEcriptedString, w.edtInStr, w.edtOutStr})
        EXPECT_EQ(edit->text(), QString()) << edit->objectName().toStdString();

    QTest::mouseClick(w.Button1, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

struct RunResult {
    int exitCode;
    QString out, err;
};

// Runs the built program to its end and returns its exit code with both streams decoded as UTF-8.
// The checks are non-fatal because googletest's ASSERT macros cannot be used in a function that
// returns a value.
RunResult Sekretor(const QStringList& arguments)
{
    QProcess process;
    process.start(olvex::test::buildDir() + QStringLiteral("/sekretor"), arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << process.errorString().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(SekretorCommand, EncryptsAndDecryptsUtf8AsCodePage1250)
{
    const QString texts[] = {QStringLiteral("Zażółć gęślą jaźń"), QString()};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const RunResult encrypted = Sekretor({QStringLiteral("encrypt"), text});
        EXPECT_EQ(encrypted.exitCode, 0) << encrypted.err.toStdString();
        EXPECT_EQ(encrypted.out, olvex::EncryptString(text).value() + QLatin1Char('\n'));

        QString cipherText = encrypted.out;
        // Removes just the line end the program adds, so the cipher text goes back in exactly as
        // it was produced. For the empty text this leaves an empty argument, which must still
        // count as one.
        cipherText.chop(1);
        const RunResult decrypted = Sekretor({QStringLiteral("decrypt"), cipherText});
        EXPECT_EQ(decrypted.exitCode, 0) << decrypted.err.toStdString();
        EXPECT_EQ(decrypted.out, text + QLatin1Char('\n'));
    }
}

TEST(SekretorCommand, RefusesWhatItCannotDo)
{
    // The first two are valid commands with an unsupported character, the rest are wrong calls: no
    // text, an unknown verb, one argument too many. U+1F600 also shows that a surrogate pair is
    // reported as one code point.
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"encrypt", "hasło Ж"}, "\"Ж\" (U+0416)"},
        {{"decrypt", "QUJD😀"}, "(U+1F600)"},
        {{"encrypt"}, "Usage"},
        {{"encode", "abc"}, "Usage"},
        {{"encrypt", "a", "b"}, "Usage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const RunResult run = Sekretor(c.arguments);
        // Each refusal ends with code 2 and leaves standard output empty, so a script cannot take
        // a message for a result.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, QString());
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    }
}

}  // namespace
