#include "textmetrics.h"

#include <QFontDatabase>
#include <QHash>
#include <memory>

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
    static QHash<QString, std::shared_ptr<FontFace>> faces;
    const QString key = QStringLiteral("%1|%2|%3%4%5")
                            .arg(spec.family)
                            .arg(spec.size)
                            .arg(int(spec.bold))
                            .arg(int(spec.italic))
                            .arg(int(spec.underline));
    if (const auto found = faces.constFind(key); found != faces.constEnd())
        return **found;
    auto face = std::make_shared<FontFace>();
    QFont font(ResolveFamily(spec.family));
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
    faces.insert(key, face);
    return *face;
}

double TextWidth(const FontFace& face, const QString& text)
{
    return toMm(face.metrics.horizontalAdvance(text));
}

WrappedText WrapText(const QString& text, const FontFace& face, double width, bool wordWrap)
{
    WrappedText out;
    if (text.isEmpty())
        return out;
    const QStringList paragraphs = text.split(u'\n');
    for (const QString& paragraph : paragraphs) {
        if (!wordWrap || TextWidth(face, paragraph) <= width) {
            out.lines << paragraph;
            out.justify.push_back(false);
            continue;
        }
        const QStringList words = paragraph.split(u' ', Qt::SkipEmptyParts);
        QString line;
        auto push = [&out](const QString& l) {
            out.lines << l;
            out.justify.push_back(true);
        };
        for (QString word : words) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (TextWidth(face, candidate) <= width) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                push(line);
            line.clear();
            // A word wider than the column goes on in pieces.
            while (TextWidth(face, word) > width && word.size() > 1) {
                qsizetype fit = 1;
                while (fit < word.size() && TextWidth(face, word.left(fit + 1)) <= width)
                    ++fit;
                out.lines << word.left(fit);
                out.justify.push_back(false);
                word = word.mid(fit);
            }
            line = word;
        }
        out.lines << line;
        out.justify.push_back(false);
    }
    return out;
}

}  // namespace olvex::report
