// The RTF reader of the first-login text on small documents: code page 1250 escapes and
// bytes, Unicode with its replacement characters, groups that hold no text, paragraphs,
// and the formatting it keeps.
#include <gtest/gtest.h>

#include "app/rtftext.h"

using namespace olvex;

namespace {

TEST(RtfText, TextOfSmallDocuments)
{
    const struct {
        const char* name;
        QByteArray rtf;
        // What plainText() gives, with paragraphs and line breaks both as "\n". In the picture
        // case \bin4 takes the four bytes "{{}}" as data, so the next brace closes the picture and
        // "b" is text again; counting those braces as groups would lose it.
        QString text;
    } cases[] = {
        {"plain words", "{\\rtf1 Hello}", QStringLiteral("Hello")},
        {"Polish letters as \\'xx of code page 1250",
         "{\\rtf1\\ansi\\ansicpg1250 Za\\'bf\\'f3\\'b3\\'e6 g\\'ea\\'9cl\\'b9 ja\\'9f\\'f1 \\'a3\\'8c\\'af\\'8f}",
         QStringLiteral("Zażółć gęślą jaźń ŁŚŻŹ")},
        {"upper-case hex digits", "{\\rtf1 \\'B3\\'F3d\\'9F}", QStringLiteral("łódź")},
        {"bytes of code page 1250 written as they are", "{\\rtf1 \xb3\xf3" "d\x9f}", QStringLiteral("łódź")},
        {"\\u with one replacement character", "{\\rtf1\\uc1 \\u321?\\u243?d\\u378?}", QStringLiteral("Łódź")},
        {"\\u whose replacement is an escape", "{\\rtf1 \\u322\\'b3a}", QStringLiteral("ła")},
        {"\\uc2: two replacement characters", "{\\rtf1\\uc2 \\u380??x}", QStringLiteral("żx")},
        {"\\uc0: none", "{\\rtf1\\uc0 \\u380 x}", QStringLiteral("żx")},
        {"\\uc holds within its group only", "{\\rtf1{\\uc0 \\u380 a}\\u380?b}", QStringLiteral("żażb")},
        {"negative \\u: a surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?}", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"paragraphs, line break and tab", "{\\rtf1 a\\par b\\line c\\tab d}", QStringLiteral("a\nb\nc\td")},
        {"an empty paragraph stays", "{\\rtf1 a\\par\\par b}", QStringLiteral("a\n\nb")},
        {"line ends of the file are not text", "{\\rtf1 ab\r\ncd\ne}", QStringLiteral("abcde")},
        {"the space after a control word is its delimiter", "{\\rtf1\\b bold\\b0  x}", QStringLiteral("bold x")},
        {"escaped braces and backslash", "{\\rtf1 a\\{b\\}c\\\\d}", QStringLiteral("a{b}c\\d")},
        {"non-breaking space, optional and non-breaking hyphens", "{\\rtf1 a\\~b\\-c\\_d}",
         QStringLiteral("a\u00A0bc\u2011d")},
        {"typographic marks", "{\\rtf1 \\ldblquote x\\rdblquote \\endash  y\\emdash z\\bullet }",
         QStringLiteral("\u201Cx\u201D\u2013 y\u2014z\u2022")},
        {"tables of fonts and colours, information, generator",
         "{\\rtf1{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}{\\colortbl ;\\red0\\green128\\blue128;}"
         "{\\*\\generator Writer;}{\\info{\\title Tytu\\'b3}{\\author Jan}}Tre\\'9c\\'e6}",
         QStringLiteral("Treść")},
        {"an unknown destination marked \\*", "{\\rtf1 a{\\*\\unknownthing secret}b}", QStringLiteral("ab")},
        {"a field shows its result, not its instruction",
         "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://x.pl\"}{\\fldrslt strona}}}", QStringLiteral("strona")},
        {"binary data with braces in a picture", "{\\rtf1 a{\\pict\\bin4 {{}}}b}", QStringLiteral("ab")},
        {"a paragraph break inside a skipped group", "{\\rtf1 a{\\info\\par}b}", QStringLiteral("ab")},
        {"text after the document's group", "{\\rtf1 a}b", QStringLiteral("a")},
        {"an unclosed document", "{\\rtf1 a{\\b b", QStringLiteral("ab")},
        {"a broken escape at the end", "{\\rtf1 a\\'b", QStringLiteral("a")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TRtfDocument> document = ReadRtf(c.rtf);
        // The assertion stops the test before an empty optional is read. Documents cut short
        // belong in this table too: an unclosed group still gives its text, and a broken escape at
        // the end is dropped.
        ASSERT_TRUE(document.has_value());
        EXPECT_EQ(document->plainText(), c.text);
    }
}

TEST(RtfText, WhatIsNotRichTextIsRefused)
{
    // The signature has to be at the very first byte: a leading space or an HTML wrapper is enough
    // for a refusal, even with valid RTF after it. ReadRtf() then gives no document, while
    // RtfToPlainText() gives an empty string, so its callers cannot tell a refusal from a document
    // without text.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("Zwykły tekst"), QByteArray("<html>{\\rtf1 x}</html>"),
                                    QByteArray(" {\\rtf1 x}")}) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_FALSE(ReadRtf(bytes).has_value());
        EXPECT_TRUE(RtfToPlainText(bytes).isEmpty());
    }
}

TEST(RtfText, RunsKeepBoldItalicUnderlineSizeAndParagraphsTheirAlignment)
{
    const std::optional<TRtfDocument> document = ReadRtf(
        "{\\rtf1\\pard\\qc\\fs28 Tytu\\'b3\\par\\pard x\\b y\\b0 z{\\i w}v\\ul u\\ulnone\\plain p\\par\\pard\\qr r}");
    ASSERT_TRUE(document.has_value());
    // \par ends a paragraph, and the text after the second one forms the third without a \par of
    // its own.
    ASSERT_EQ(document->paragraphs.size(), 3u);
    EXPECT_EQ(document->paragraphs[0].align, TRtfAlign::Center);
    EXPECT_EQ(document->paragraphs[0].runs.at(0).halfPoints, 28);
    // \pard brings the alignment back to left after the centred title. It leaves the character
    // formatting alone, which is why the size 28 set in the title still holds in this paragraph.
    EXPECT_EQ(document->paragraphs[1].align, TRtfAlign::Left);
    EXPECT_EQ(document->paragraphs[2].align, TRtfAlign::Right);

    struct Look {
        QString text;
        bool bold, italic, underline;
        int halfPoints;
    };
    const std::vector<Look> expected = {{"x", false, false, false, 28}, {"y", true, false, false, 28},
                                        {"z", false, false, false, 28}, {"w", false, true, false, 28},
                                        {"v", false, false, false, 28}, {"u", false, false, true, 28},
                                        {"p", false, false, false, 0}};
    const std::vector<TRtfRun>& runs = document->paragraphs[1].runs;
    // The loop below indexes both lists with one counter, so a difference in length has to stop
    // the test here and not run past the end of the expected runs.
    ASSERT_EQ(runs.size(), expected.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(expected[i].text.toStdString());
        EXPECT_EQ(runs[i].text, expected[i].text);
        EXPECT_EQ(runs[i].bold, expected[i].bold);
        EXPECT_EQ(runs[i].italic, expected[i].italic);
        EXPECT_EQ(runs[i].underline, expected[i].underline);
        EXPECT_EQ(runs[i].halfPoints, expected[i].halfPoints);
    }
}

}  // namespace
