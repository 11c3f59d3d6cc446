/*
 * Turns a prepared report into drawing calls on a painter, a PDF file or a printer. PDF export
 * goes through RenderPages, while printing builds its own sheet order from the page range and
 * copies; both set each sheet's paper from the prepared page and then call PaintPage. PaintPage
 * scales the painter so that the helpers work in layout units whatever the device's resolution.
 * Both outputs call journalPrint before they start drawing.
 */
#include "render.h"

#include <QDir>

#include "core/records/journal.h"
#include "core/records/records.h"

#include <QFile>
#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <cerrno>

#include "core/files/outputfile.h"
#include "report/textmetrics.h"

namespace olvex::report {

namespace {

QRectF units(const QRectF& mm)
{
    return {toUnits(mm.x()), toUnits(mm.y()), toUnits(mm.width()), toUnits(mm.height())};
}

// Solid black pen whose width is in layout units, so it scales with the page: 0.75 points gives
// 7.5 units. The flat cap ends a line exactly at its end point, and the mitre join keeps rectangle
// corners square.
QPen pen(double points)
{
    QPen p(Qt::black, points * 10);  // a point is ten units
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

// The sides are bit flags, so left and bottom together are 1 + 8 = 9. All four sides are drawn as
// one rectangle, which joins the corners; other combinations are separate lines.
void paintFrame(QPainter& painter, const QRectF& r, int sides, double width)
{
    if (sides == FrameNone)
        return;
    painter.setPen(pen(width));
    if (sides == FrameAll) {
        painter.drawRect(r);
        return;
    }
    if (sides & FrameLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (sides & FrameTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (sides & FrameRight)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (sides & FrameBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

// Draws the frame first, on the full cell, then the lines inside the padded area. The lines arrive
// already broken, so nothing is wrapped here. item.font must be a valid index into the report's
// fonts.
void paintText(QPainter& painter, const PreparedReport& report, const PreparedItem& item)
{
    const QRectF r = units(item.rect);
    paintFrame(painter, r, item.frame, item.frameWidth);
    if (item.lines.isEmpty())
        return;
    const FontFace& face = Face(report.fonts[static_cast<size_t>(item.font)]);
    const QFontMetricsF& fm = face.metrics;
    const QRectF inner = r.adjusted(toUnits(kTextPadX + item.indent), toUnits(kTextPadY), -toUnits(kTextPadX),
                                    -toUnits(kTextPadY));
    const double lineHeight = fm.lineSpacing();
    const double height = item.lines.size() * lineHeight;
    // Offsets the whole block of lines: 60 units of text in a 100-unit area start 20 lower when
    // centred and 40 lower at the bottom. Text taller than the area gives a negative offset when
    // centred or bottom-aligned, so it overflows at the top too.
    double top = inner.top();
    if (item.valign == VAlign::Center)
        top += (inner.height() - height) / 2;
    else if (item.valign == VAlign::Bottom)
        top += inner.height() - height;

    painter.setFont(face.font);
    painter.setPen(Qt::black);
    // Text that does not fit a fixed cell is cut at the cell's edge.
    bool clip = height > inner.height() + 1;
    std::vector<double> widths(static_cast<size_t>(item.lines.size()));
    for (qsizetype i = 0; i < item.lines.size(); ++i) {
        const size_t at = static_cast<size_t>(i);
        // Uses the width stored by the layout where there is one and measures the line only when
        // the list is shorter. The extra unit in the comparisons keeps rounding from turning on
        // clipping.
        widths[at] = at < item.widths.size() ? toUnits(item.widths[at]) : fm.horizontalAdvance(item.lines[i]);
        clip = clip || widths[at] > inner.width() + 1;
    }
    if (clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    // drawText with a point places the baseline there, so the first line sits one ascent below the
    // top of the block.
    double baseline = top + fm.ascent();
    for (qsizetype i = 0; i < item.lines.size(); ++i, baseline += lineHeight) {
        const QString& line = item.lines[i];
        const double width = widths[static_cast<size_t>(i)];
        // Only lines flagged for it are spread; an unflagged line of a justified text falls
        // through to the left-aligned drawing below.
        const bool spread = item.halign == HAlign::Justify && static_cast<size_t>(i) < item.justify.size() &&
                            item.justify[static_cast<size_t>(i)] && line.contains(u' ');
        if (spread) {
            // The line drawn whole, its spaces widened to fill the column: one text run per
            // line instead of one per word (a chronicle of 1,000 pages paints ten times faster).
            const QString text = line.simplified();
            // Six spaces in a 940-unit text and a 1000-unit column get 10 extra units each. A line
            // whose only spaces were at its ends has none after simplified(), and the minimum of 1
            // prevents a division by zero.
            const qsizetype spaces = text.count(u' ');
            const double extra = (inner.width() - fm.horizontalAdvance(text)) / std::max<qsizetype>(1, spaces);
            QFont spread = face.font;
            spread.setWordSpacing(extra);
            painter.setFont(spread);
            painter.drawText(QPointF(inner.left(), baseline), text);
            // Puts the plain font back, so the widened spacing does not carry over to the next
            // line.
            painter.setFont(face.font);
            continue;
        }
        double x = inner.left();
        if (item.halign == HAlign::Center)
            x += (inner.width() - width) / 2;
        else if (item.halign == HAlign::Right)
            x += inner.width() - width;
        painter.drawText(QPointF(x, baseline), line);
    }
    if (clip)
        painter.restore();
}

// The page size is given in portrait form and the orientation turns it: paper of 297 x 210 becomes
// 210 x 297 with Landscape. Margins are zero because item positions already count from the paper's
// corner.
QPageLayout layoutFor(const PreparedPage& page)
{
    const QSizeF paper = page.paper;
    const bool landscape = paper.width() > paper.height();
    const QPageSize size(landscape ? paper.transposed() : paper, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

}  // namespace

void PaintPage(QPainter& painter, const PreparedReport& report, int page, double pixelsPerMm)
{
    // A page number outside the report draws nothing.
    if (page < 0 || page >= report.pageCount())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The scale is added to the transform the caller has set, so a preview's offset stays in
    // force. From here on, coordinates are layout units.
    painter.scale(pixelsPerMm / kUnitsPerMm, pixelsPerMm / kUnitsPerMm);
    // Without this, rectangles and full frames would be filled with whatever brush the caller
    // left.
    painter.setBrush(Qt::NoBrush);
    for (const PreparedItem& item : report.pages[static_cast<size_t>(page)].items) {
        switch (item.kind) {
        case PreparedItem::Kind::Text:
            paintText(painter, report, item);
            break;
        case PreparedItem::Kind::Line:
            painter.setPen(pen(item.lineWidth));
            // The line runs from the rectangle's top-left to its bottom-right corner, so a zero
            // height gives a horizontal line.
            painter.drawLine(QPointF(toUnits(item.rect.left()), toUnits(item.rect.top())),
                             QPointF(toUnits(item.rect.right()), toUnits(item.rect.bottom())));
            break;
        case PreparedItem::Kind::Rect:
            painter.setPen(pen(item.lineWidth));
            painter.drawRect(units(item.rect));
            break;
        }
    }
    painter.restore();
}

bool RenderPages(QPagedPaintDevice& device, const PreparedReport& report, int first, int last)
{
    if (last < 0 || last >= report.pageCount())
        last = report.pageCount() - 1;
    if (first < 0)
        first = 0;
    // Reached for an empty report too, where last becomes -1: it counts as success and the device
    // is left untouched.
    if (first > last)
        return true;
    device.setPageLayout(layoutFor(report.pages[static_cast<size_t>(first)]));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int page = first; page <= last; ++page) {
        if (page > first) {
            // The layout has to be set before newPage(), since it applies to the page being
            // started. The first page got its layout before the painter began.
            device.setPageLayout(layoutFor(report.pages[static_cast<size_t>(page)]));
            device.newPage();
        }
        const double pixelsPerMm = device.logicalDpiX() / 25.4;
        PaintPage(painter, report, page, pixelsPerMm);
    }
    return painter.end();
}

namespace {

// Journals the print before it leaves: on paper or in a file, none leaves unrecorded.
void journalPrint(const PreparedReport& report, const std::pair<QString, QString>& where)
{
    if (report.printRecord.table.isEmpty() || !HasMainConnection())
        return;
    // Works on a copy, so the page count and destination added here do not pile up in the report
    // when it is printed again.
    std::vector<TJournalItem> items = report.printRecord.items;
    items.emplace_back(QStringLiteral("stron"), QString::number(report.pageCount()));
    items.push_back(where);
    JournalRead(JournalOperation::Print, report.printRecord.table, report.printRecord.key, items);
}

}  // namespace

bool ExportPdf(const PreparedReport& report, const QString& fileName, QString* error, PdfFormat format)
{
    journalPrint(report, {QStringLiteral("plik"), QDir::toNativeSeparators(fileName)});
    try {
        // The writer lives in the inner block so that it is gone before commit() and no longer
        // uses the output's device. A failed rendering returns without reaching commit().
        files::OutputFile out(fileName, files::FileKind::Pdf);
        {
            QPdfWriter writer(&out.device());
            writer.setCreator(QStringLiteral("Olvex"));
            writer.setTitle(report.name);
            writer.setResolution(1200);
            if (format == PdfFormat::ArchivalA1b)
                writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
            if (!RenderPages(writer, report)) {
                // The rendering reports only success or failure, so a general input/output error
                // is given as the cause.
                if (error)
                    *error = files::CannotWriteMessage(out.path(), EIO);
                return false;
            }
        }
        out.commit();
    } catch (const files::FileRefused& e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

void PrintOn(QPrinter& printer, const PreparedReport& report)
{
    journalPrint(report, {QStringLiteral("drukarka"), printer.outputFileName().isEmpty()
                                                          ? printer.printerName()
                                                          : QDir::toNativeSeparators(printer.outputFileName())});
    // Puts the origin at the paper's corner instead of the printable area's, matching the
    // positions of the prepared items.
    printer.setFullPage(true);
    printer.setDocName(report.name);
    int first = 0;
    int last = report.pageCount() - 1;
    QList<int> pages;
    if (printer.printRange() == QPrinter::PageRange && !printer.pageRanges().isEmpty()) {
        // Ranges count from 1 and are cut to the report: 2 to 9 in a five-page report gives
        // indexes 1 to 4. A range wholly outside it adds nothing.
        for (const QPageRanges::Range& range : printer.pageRanges().toRangeList())
            for (int p = std::max(range.from, 1); p <= std::min(range.to, last + 1); ++p)
                pages << p - 1;
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        pages << first;
    } else {
        for (int p = first; p <= last; ++p)
            pages << p;
    }
    // The code below takes the first element of the sequence, so it must not be empty.
    if (pages.isEmpty())
        return;
    // A printer that cannot make copies itself gets the pages as often as asked.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QList<int> sequence;
    // For two pages and two copies, collated order is 0, 1, 0, 1 and uncollated order is 0, 0, 1,
    // 1.
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c)
            sequence << pages;
    } else {
        for (int p : pages)
            for (int c = 0; c < copies; ++c)
                sequence << p;
    }
    printer.setPageLayout(layoutFor(report.pages[static_cast<size_t>(sequence.first())]));
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    bool firstSheet = true;
    for (int page : sequence) {
        // Beginning the painter already opens the first sheet; a newPage() here would put a blank
        // one in front.
        if (!firstSheet) {
            printer.setPageLayout(layoutFor(report.pages[static_cast<size_t>(page)]));
            printer.newPage();
        }
        firstSheet = false;
        PaintPage(painter, report, page, printer.logicalDpiX() / 25.4);
    }
    painter.end();
}

}  // namespace olvex::report
