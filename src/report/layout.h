#pragma once
#include <QDateTime>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

#include "report/reporttemplate.h"

namespace olvex {
class Dataset;
}

namespace olvex::report {

// One thing drawn on a prepared page, in millimetres from the paper's top-left corner.
struct PreparedItem {
    enum class Kind { Text, Line, Rect };
    Kind kind = Kind::Text;
    QRectF rect;
    // Text
    QStringList lines;
    std::vector<bool> justify;
    std::vector<double> widths;  // mm of each line
    int font = 0;  // index into PreparedReport::fonts
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    double indent = 0;
    int frame = FrameNone;
    double frameWidth = 0;  // points
    // Line and rectangle
    double lineWidth = 0;  // points
};

struct PreparedPage {
    QSizeF paper;  // mm
    std::vector<PreparedItem> items;
};

// A report laid out into pages: everything needed to paint it, without the data.
// What a print that leaves the program is journaled as (see core/records/journal.h): the
// table and key of the row printed (no key: a list) and what was printed. Empty table: the
// print is not journaled.
struct PrintRecord {
    QString table;
    QString key;
    std::vector<std::pair<QString, QString>> items;
};

struct PreparedReport {
    QString name;
    PrintRecord printRecord;
    std::vector<FontSpec> fonts;
    std::vector<PreparedPage> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
    // The texts of a page, item by item and line by line (for searching).
    QString pageText(int page) const;
};

// Asked for every variable a template uses: answers true and sets the value, or leaves it
// unanswered (the variable prints empty).
using VariableResolver = std::function<bool(const QString& name, QVariant& value)>;

struct ReportData {
    const Dataset* dataset = nullptr;  // the rows; "frxdbMain" in the template's texts
    VariableResolver variables;
    QDateTime printedAt = QDateTime::currentDateTime();
};

// The layout pass: walks the template over the rows and breaks the bands into pages. A
// band is never split by a page break unless it is taller than a page; the page header
// and footer are on every page. A text naming a field the dataset lacks is a TemplateError.
PreparedReport PrepareReport(const ReportTemplate& report, const ReportData& data);

}  // namespace olvex::report
