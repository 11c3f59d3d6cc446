#pragma once
// Whether every text of a prepared print fits its cell, as the register prints' tests ask.
#include <QDir>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "printing/printdlg.h"

#include "report/layout.h"
#include "report/textmetrics.h"

namespace olvex::test {

// The texts of the pages that need more room than their box (tall or wide), each named with
// its page and sizes in mm; *texts counts the texts looked at.
inline QStringList CutTexts(const report::PreparedReport& prepared, int* texts)
{
    constexpr double kTolerance = 0.01;  // mm
    QStringList cut;
    for (int p = 0; p < prepared.pageCount(); ++p)
        for (const report::PreparedItem& item : prepared.pages[static_cast<size_t>(p)].items) {
            if (item.kind != report::PreparedItem::Kind::Text || item.lines.isEmpty())
                continue;
            ++*texts;
            const report::FontFace& face = report::Face(prepared.fonts[static_cast<size_t>(item.font)]);
            const double height = item.lines.size() * face.lineHeight + 2 * report::kTextPadY;
            double width = 0;
            for (const QString& line : item.lines)
                width = std::max(width, report::TextWidth(face, line) + item.indent);
            if (height > item.rect.height() + kTolerance || width > item.rect.width() + kTolerance)
                cut << QStringLiteral("page %1: \"%2\" needs %3 x %4 mm in %5 x %6")
                           .arg(p + 1)
                           .arg(item.lines.join(u'|'))
                           .arg(width, 0, 'f', 1)
                           .arg(height, 0, 'f', 1)
                           .arg(item.rect.width(), 0, 'f', 1)
                           .arg(item.rect.height(), 0, 'f', 1);
        }
    return cut;
}

// Makes the registered print, hands it its parameters, prepares it over the test's rows
// (exactly rows of them; 0: at least one) and expects every text inside its cell, more than
// minTexts of them. With
// OLVEX_SCREENSHOT_DIR set the print is also saved there as NAME.pdf, to be looked at.
inline void ExpectEveryTextFits(const char* name, const std::function<void(TbcPrintDlg&)>& handOver, int minTexts,
                                int rows = 0)
{
    SCOPED_TRACE(name);
    std::unique_ptr<TbcPrintDlg> print(CreatePrintForm(QString::fromLatin1(name)));
    ASSERT_NE(print, nullptr);
    handOver(*print);
    print->PrepareData();
    if (rows > 0)
        ASSERT_EQ(print->qryMain->rowCount(), rows);
    else
        ASSERT_GE(print->qryMain->rowCount(), 1);
    const std::shared_ptr<report::PreparedReport> prepared = print->PrepareReport();
    print->qryMain->close();
    int texts = 0;
    const QStringList cut = CutTexts(*prepared, &texts);
    EXPECT_GT(texts, minTexts);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    const QString folder = qEnvironmentVariable("OLVEX_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        print->ExportPdf(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".pdf")));
}

}  // namespace olvex::test
