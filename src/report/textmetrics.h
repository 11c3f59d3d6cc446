#pragma once
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "report/reporttemplate.h"

namespace olvex::report {

// Text is measured and painted in one unit, a tenth of a point (1/720 inch), so that the
// layout is the same on every device: the painter is scaled to it, fonts are sized in it.
constexpr double kUnitsPerMm = 720.0 / 25.4;
inline double toUnits(double mm) { return mm * kUnitsPerMm; }
inline double toMm(double units) { return units / kUnitsPerMm; }

// Room between a text object's frame and its text.
constexpr double kTextPadX = 0.5;  // mm
constexpr double kTextPadY = 0.3;  // mm

// A font of the templates resolved to an installed face, with its metrics in units.
struct FontFace {
    QFont font;
    QFontMetricsF metrics{QFont()};
    double lineHeight = 0;  // mm from one line to the next
    double ascent = 0;      // mm from a line's top to its baseline
    double space = 0;       // mm of a blank
    // Widths of the words measured so far: lists repeat their names and words.
    mutable QHash<QString, double> wordWidths;
};

// The installed family a template's family prints with: Arial, Times New Roman and
// Courier New become the metric-compatible Liberation faces where the original is missing.
QString ResolveFamily(const QString& family);

// The face of a font request (cached for the run; GUI thread only).
const FontFace& Face(const FontSpec& spec);

// Width of a text in mm.
double TextWidth(const FontFace& face, const QString& text);

// A text broken into the lines that fit a width. justify[i] tells whether line i may be
// spread to the full width (not the last line of a paragraph).
struct WrappedText {
    QStringList lines;
    std::vector<bool> justify;
    std::vector<double> widths;  // mm of each line
};

// Breaks at line breaks and, with wordWrap, between words; a word wider than the width is
// broken between letters.
WrappedText WrapText(const QString& text, const FontFace& face, double width, bool wordWrap);

}  // namespace olvex::report
