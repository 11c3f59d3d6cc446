#pragma once
// The text of a PDF file as pdftotext reads it, page by page, cells of a row on one line.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace olvex::test {

struct PdfText {
    QStringList pages;
    QString error;

    int pageCount() const { return static_cast<int>(pages.size()); }
    QString all() const { return pages.join(u'\f'); }
    // The page (0-based) holding the text first, or -1.
    int pageOf(const QString& text) const
    {
        for (int p = 0; p < pageCount(); ++p)
            if (pages[p].contains(text))
                return p;
        return -1;
    }
};

inline PdfText ReadPdf(const QString& fileName)
{
    PdfText result;
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                 fileName, QStringLiteral("-")});
    if (!process.waitForFinished(60'000) || process.exitCode() != 0) {
        result.error = QString::fromUtf8(process.readAllStandardError()) + process.errorString();
        return result;
    }
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    if (text.endsWith(u'\f'))
        text.chop(1);
    result.pages = text.split(u'\f');
    return result;
}

// True when every text is found after the one before it.
inline bool InOrder(const QString& text, const QStringList& parts, QString* missing = nullptr)
{
    qsizetype from = 0;
    for (const QString& part : parts) {
        const qsizetype at = text.indexOf(part, from);
        if (at < 0) {
            if (missing)
                *missing = part;
            return false;
        }
        from = at + part.size();
    }
    return true;
}

}  // namespace olvex::test
