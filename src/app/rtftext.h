#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace olvex {

// A small reader of rich-text (RTF) files, enough for the texts the program ships: it
// keeps the paragraphs with their alignment and the runs of text with bold, italic,
// underline and size, and drops everything else (fonts, colours, pictures, fields'
// instructions, document information). Bytes and \'xx escapes are read in code page 1250,
// \uN as Unicode (with the \ucN replacement characters skipped).

enum class TRtfAlign { Left, Center, Right, Justify };

struct TRtfRun {
    QString text;  // "\n" for a line break within the paragraph, "\t" for a tab
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 0;  // font size in half-points as written; 0: not given

    bool sameLook(const TRtfRun& other) const
    {
        return bold == other.bold && italic == other.italic && underline == other.underline &&
               halfPoints == other.halfPoints;
    }
};

struct TRtfParagraph {
    TRtfAlign align = TRtfAlign::Left;
    std::vector<TRtfRun> runs;

    QString text() const;
};

struct TRtfDocument {
    std::vector<TRtfParagraph> paragraphs;

    // The paragraphs' text joined by "\n".
    QString plainText() const;
};

// Reads an RTF document; nothing when the bytes are not one (they must begin with "{\rtf").
std::optional<TRtfDocument> ReadRtf(const QByteArray& bytes);

// The text of an RTF document without its formatting; empty when it is not one.
QString RtfToPlainText(const QByteArray& bytes);

}  // namespace olvex
