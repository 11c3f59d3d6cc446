/*
 * Shows a rich text file from the program's directory in a small window, of which one at a time is
 * tracked. ShowFirstLoginInfo creates and places the window, shows it, then calls LoadInfo, which
 * parses the file and has fillDocument rebuild it in the text view. A static QPointer in
 * windowSlot() remembers the open window and turns null by itself when the window is destroyed, so
 * it can be opened again after closing.
 */
#include "firstlogin.h"

#include <QFile>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/config.h"
#include "app/rtftext.h"
#include "forms/childforms.h"
#include "forms/recorddialogs.h"

namespace olvex {

namespace {

QPointer<TFirstLoginInfo>& windowSlot()
{
    static QPointer<TFirstLoginInfo> window;
    return window;
}

Qt::Alignment alignmentOf(TRtfAlign align)
{
    switch (align) {
    case TRtfAlign::Center:
        return Qt::AlignHCenter;
    case TRtfAlign::Right:
        return Qt::AlignRight;
    case TRtfAlign::Justify:
        return Qt::AlignJustify;
    case TRtfAlign::Left:
    default:
        return Qt::AlignLeft;
    }
}

// Puts the paragraphs and runs of a read RTF document into a text document.
void fillDocument(const TRtfDocument& rtf, QTextDocument& document)
{
    document.clear();
    QTextCursor cursor(&document);
    const QTextCharFormat base = cursor.charFormat();
    bool first = true;
    for (const TRtfParagraph& paragraph : rtf.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(alignmentOf(paragraph.align));
        block.setBottomMargin(2);
        // A cleared document still holds one empty block. The first paragraph takes it over;
        // inserting a block there as well would leave a blank line on top.
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        first = false;
        for (const TRtfRun& run : paragraph.runs) {
            // Each run starts from the base format, so bold or size from one run cannot carry into
            // the next.
            QTextCharFormat look = base;
            look.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            look.setFontItalic(run.italic);
            look.setFontUnderline(run.underline);
            // 24 half-points give 12.0 points; 0 leaves the base size.
            if (run.halfPoints > 0)
                look.setFontPointSize(run.halfPoints / 2.0);
            QString text = run.text;
            // insertText would start a new block at a newline; the line separator breaks the line
            // inside the same paragraph.
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            cursor.insertText(text, look);
        }
    }
    cursor.movePosition(QTextCursor::Start);
}

}  // namespace

QString FirstLoginFileName()
{
    return AppDir() + QStringLiteral("FirstTimeLogin.rtf");
}

bool TFirstLoginInfo::LoadInfo()
{
    QFile file(FirstLoginFileName());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<TRtfDocument> rtf = ReadRtf(file.readAll());
    if (!rtf)
        return false;
    // Reached only with parsed text, so a failed load leaves the view as it was.
    fillDocument(*rtf, *reInfo->document());
    reInfo->moveCursor(QTextCursor::Start);
    return true;
}

TFirstLoginInfo::TFirstLoginInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFirstLoginInfo"));
    setWindowTitle(QStringLiteral("Informacje o pierwszym logowaniu się do aplikacji"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    reInfo = new QTextEdit(this);
    reInfo->setObjectName(QStringLiteral("reInfo"));
    SetReadOnlyLook(reInfo);
    reInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(reInfo);
    setFixedSize(301, 559);
}

void ShowFirstLoginInfo(TFirstLoginPlace place)
{
    if (windowSlot())
        return;
    QWidget* main = MainFormWidget();
    auto* window = new TFirstLoginInfo(main);
    windowSlot() = window;
    if (main) {
        const QRect frame = main->frameGeometry();
        switch (place) {
        case TFirstLoginPlace::BesideLogin:
            window->move(frame.left() - 80, frame.top());
            break;
        case TFirstLoginPlace::FromMenu:
            window->move(frame.left() + 30, frame.top() + 80);
            break;
        case TFirstLoginPlace::Test:
            window->move(frame.left() - 80, frame.top() + 10);
            break;
        }
    }
    window->show();
    if (!window->LoadInfo()) {
        // Deletion on close is deferred to the event loop, so the pointer would stay set for a
        // while. Emptying it here lets FirstLoginInfoWindow() report no window at once.
        windowSlot() = nullptr;
        window->close();  // frees it
    }
}

TFirstLoginInfo* FirstLoginInfoWindow()
{
    return windowSlot().data();
}

}  // namespace olvex
