/*
 * Turns a font request into a measured face and breaks text into lines that fit a width in
 * millimetres. Face asks ResolveFamily for the family, builds the font and its metrics once per
 * distinct request and keeps them; WrapText measures through TextWidth and stores word widths in
 * the face. These caches are function statics and a mutable hash without locks, so calls must stay
 * on one thread.
 */
#include "textmetrics.h"

#include <QFontDatabase>
#include <QHash>
#include <memory>
#include <vector>

namespace olvex::report {

QString ResolveFamily(const QString& family)
{
    static QHash<QString, QString> resolved;
    const auto found = resolved.constFind(family);
    if (found != resolved.constEnd())
        return *found;
    static const std::pair<const char*, const char*> substitutes[] = {
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"}};
    // A family neither installed nor listed above is returned unchanged, which leaves the choice
    // of a face to Qt.
    QString result = family;
    const QStringList installed = QFontDatabase::families();
    if (!installed.contains(family, Qt::CaseInsensitive))
        for (const auto& [name, substitute] : substitutes)
            if (family.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                result = QLatin1String(substitute);
    resolved.insert(family, result);
    return result;
}

const FontFace& Face(const FontSpec& spec)
{
    // A report uses a handful of fonts: a short list searched in order is the quickest.
    static std::vector<std::pair<FontSpec, std::unique_ptr<FontFace>>> faces;
    for (const auto& [known, face] : faces)
        if (known == spec)
            return *face;
    auto face = std::make_unique<FontFace>();
    QFont font(ResolveFamily(spec.family));
    // A 12 point font gets 120 pixels. The lower bound of 1 is there because Qt does not accept a
    // pixel size of zero or less.
    font.setPixelSize(qMax(1, qRound(spec.size * 10)));  // a point is ten units
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::PreferQuality));
    face->font = font;
    face->metrics = QFontMetricsF(font);
    face->lineHeight = toMm(face->metrics.lineSpacing());
    face->ascent = toMm(face->metrics.ascent());
    face->space = toMm(face->metrics.horizontalAdvance(u' '));
    // Each face sits on the heap behind its pointer, so references handed out earlier stay valid
    // when the vector grows and moves its entries.
    faces.emplace_back(spec, std::move(face));
    return *faces.back().second;
}

double TextWidth(const FontFace& face, const QString& text)
{
    return toMm(face.metrics.horizontalAdvance(text));
}

WrappedText WrapText(const QString& text, const FontFace& face, double width, bool wordWrap)
{
    WrappedText out;
    // Empty text gives no lines, but an empty paragraph between two line breaks gives one empty
    // line.
    if (text.isEmpty())
        return out;
    auto push = [&out](const QString& line, bool justify, double lineWidth) {
        out.lines << line;
        out.justify.push_back(justify);
        out.widths.push_back(lineWidth);
    };
    for (QStringView paragraph : QStringView(text).split(u'\n')) {
        const QString whole = paragraph.toString();
        const double wholeWidth = TextWidth(face, whole);
        if (!wordWrap || wholeWidth <= width) {
            push(whole, false, wholeWidth);
            continue;
        }
        // Without kerning the width of a line is the sum of its words and blanks.
        QString line;
        double lineWidth = 0;
        // Skipping empty parts folds runs of blanks into one, while a paragraph that fits keeps
        // its blanks.
        for (QStringView piece : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            QString word = piece.toString();
            auto known = face.wordWidths.constFind(word);
            if (known == face.wordWidths.constEnd()) {
                if (face.wordWidths.size() > 50000)
                    face.wordWidths.clear();
                known = face.wordWidths.insert(word, TextWidth(face, word));
            }
            double wordWidth = *known;
            // With a width of 50, a line of 30 and a blank of 1, a word of 19 still fits; one of
            // 20 starts a new line.
            if (!line.isEmpty() && lineWidth + face.space + wordWidth <= width) {
                line += u' ';
                line += word;
                lineWidth += face.space + wordWidth;
                continue;
            }
            if (!line.isEmpty())
                push(line, true, lineWidth);
            // A word wider than the column goes on in pieces, after a hyphen where one fits
            // (a double surname parts where it is joined).
            while (wordWidth > width && word.size() > 1) {
                // Taking at least one character keeps the loop moving when not even one fits.
                qsizetype fit = 1;
                while (fit < word.size() && TextWidth(face, word.left(fit + 1)) <= width)
                    ++fit;
                // If 11 characters of "Kowalska-Nowak" fit, the hyphen at index 8 cuts the head
                // back to "Kowalska-". A hyphen at index 0 is ignored, as it would stand alone.
                if (const qsizetype hyphen = word.left(fit).lastIndexOf(u'-'); hyphen > 0)
                    fit = hyphen + 1;
                const QString head = word.left(fit);
                push(head, false, TextWidth(face, head));
                word = word.mid(fit);
                wordWidth = TextWidth(face, word);
            }
            line = word;
            lineWidth = wordWidth;
        }
        push(line, false, lineWidth);
    }
    return out;
}

}  // namespace olvex::report
