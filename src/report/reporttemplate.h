#pragma once
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

#include "report/xmlnode.h"

namespace olvex::report {

// A report template: pages of bands of objects, positions in millimetres.
//
// The file format (one XML file per report, compiled in as a Qt resource):
//
//   <report name="...">
//     <variable name="Rok" group=" Parametry"/>           variables the texts use
//     <fragment name="..."> ... </fragment>               pieces of this file's own
//     <import src=":/x/y.xml"/>                           fragments of another file
//     <page size="A4" orientation="portrait" margins="10">
//       <band kind="pageheader|header|title|groupheader|data|groupfooter|summary|pagefooter"
//             height="5" stretch="true" gap="4">
//         <text x="20" y="0" w="45" h="5" size="10" bold="true" align="center"
//               valign="center" frame="all" format="yyyy-mm-dd">[frxdbMain."CH_LP"]</text>
//         <line x="20" y="0" w="150" width="1.5"/>
//         <rect x="20" y="0" w="150" h="5"/>
//       </band>
//       <include fragment="page-footer"/>
//     </page>
//   </report>
//
// A band holds either objects directly (one row) or <row height=".." stretch=".."> elements
// stacked downwards; the cells of a stretching row grow together to the tallest text and
// push the rows below. A band is moved whole to the next page when it does not fit on the
// rest of one; a row marked split="true" (a long description) instead flows on: it starts
// where it comes and is cut between its text lines at the foot of the page, the rows
// before it in its band staying on the page of its first line. upper="true" prints a
// text in capitals. The shared fragments of every template (common.xml) are always at
// hand; an <include> puts a fragment's content in its place, with {name} replaced by the
// include's attributes, its own children in the fragment's <slot/>, and dx/dy shifting the
// objects it brings.
//
// Groups: consecutive rows with the same value of a field form a group (the data is
// ordered by it). <band kind="groupheader" key="FIELD" keeptogether="true"> is printed
// before the first row of each group (its texts show that row's values), a
// <band kind="groupfooter"> after its last row. With keeptogether the heading, the rows
// and the footer of a group are printed on one page: a group that does not fit on the rest
// of a page starts on the next one; a group taller than a whole page is not held back: it
// runs on over the following pages from where it comes. A page has at most one group
// level.
//
// Sums: [SUM(frxdbMain."FIELD")] is the sum of a numeric field over the data rows printed
// so far (a running total; in the summary band, over every row printed), shown in the
// text's format. Empty values count as nothing. The sum is kept with compensation, so that
// a thousand amounts of 0,10 give 100,00 and not 99,99999999999986.
//
// Conditions: a <band> or a <row> with if="Name" is printed only when the variable Name
// holds a value other than none, an empty text, 0 or false (a closing-balance row printed
// for a closed year only: <row if="RokZamkniety">); if="!Name" prints it in the other case.
// A band or row left out takes no room and leaves no gap.

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSpec&) const = default;
};

enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };

enum FrameSide { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

// A piece of a text object: literal text or a bracketed expression.
struct TextPart {
    enum class Kind { Literal, Field, Variable, LineNo, Page, TotalPages, Date, Time, Sum };
    Kind kind = Kind::Literal;
    QString text;  // the literal, the field name (of a field or a sum) or the variable name
};

struct TemplateObject {
    enum class Kind { Text, Line, Rect };
    Kind kind = Kind::Text;
    QRectF rect;  // mm; x from the left of the printable area, y from the top of its row
    // Text
    std::vector<TextPart> parts;
    FontSpec font;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wordWrap = true;
    QString format;       // date or number format of the values it shows
    bool upper = false;   // printed in capitals
    double indent = 0;    // mm of extra room before the text
    int frame = FrameNone;
    double frameWidth = 0.75;  // points
    // Line and rectangle
    double lineWidth = 0.75;  // points

    bool hasPageNumbers() const;
};

// The variable a band or row is printed upon (empty: always printed); negated: printed
// when the variable does not hold.
struct PrintCondition {
    QString variable;
    bool negated = false;
    bool always() const { return variable.isEmpty(); }
};

struct TemplateRow {
    double height = 0;  // mm
    bool stretch = false;
    bool split = false;  // may be cut between its text lines where the page ends
    PrintCondition condition;
    std::vector<TemplateObject> objects;
};

enum class BandKind {
    PageHeader,  // top of every page
    Header,      // once, above the first row
    Title,       // once, after the header, before the first row
    GroupHeader, // before the first row of each group of rows with the same key
    Data,        // once per row of the report's data
    GroupFooter, // after the last row of each group
    Summary,     // once, after the last row
    PageFooter   // bottom of every page
};

struct TemplateBand {
    BandKind kind = BandKind::Data;
    std::vector<TemplateRow> rows;
    double gap = 0;  // mm left free between two printings of the band
    QString groupKey;           // group header: the field whose value starts a new group
    bool keepTogether = false;  // group header: the group is not split over two pages
    PrintCondition condition;

    double height() const;
};

struct TemplatePage {
    QSizeF paper{210, 297};  // mm, in the orientation printed
    QMarginsF margins{10, 10, 10, 10};
    std::vector<TemplateBand> bands;

    QSizeF printable() const
    {
        return {paper.width() - margins.left() - margins.right(), paper.height() - margins.top() - margins.bottom()};
    }
    bool hasData() const;
    const TemplateBand* groupHeader() const;  // null when the rows are not grouped
};

struct TemplateVariable {
    QString name;
    QString group;
};

struct ReportTemplate {
    QString name;
    QString source;
    std::vector<TemplateVariable> variables;
    std::vector<TemplatePage> pages;

    // Field names the texts refer to (upper case, in order of first use).
    QStringList fieldNames() const;
    bool isEmpty() const { return pages.empty(); }

    // Reads a template from a file or resource (":/..."); throws TemplateError.
    static ReportTemplate load(const QString& fileName);
    static ReportTemplate parse(const QByteArray& xml, const QString& sourceName);
};

// Splits a text object's text into literals and [expressions]:
// [frxdbMain."FIELD"], [SUM(frxdbMain."FIELD")], [Line#], [PAGE#], [TOTALPAGES#], [Date],
// [Time] and variables.
std::vector<TextPart> CompileText(const QString& text);

}  // namespace olvex::report
