#include "layout.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "core/dataset/dataset.h"
#include "core/text/decimal.h"
#include "core/text/formats.h"
#include "report/textmetrics.h"

namespace olvex::report {

namespace {

constexpr double kEpsilon = 0.001;  // mm
constexpr double kFooterClearance = 1.5;  // mm between the last row of a page and its footer
// Stand-ins for the page number and page count until the number of pages is known.
constexpr char16_t kPageMark = 0xE000;
// Both marks are private use code points, which toUpper() leaves unchanged, so they survive in an
// upper-case object.
constexpr char16_t kTotalMark = 0xE001;

QString formatValue(const QVariant& value, const QString& format)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return format.isEmpty() ? shortDateText(value.toDate()) : formatDateTime(QDateTime(value.toDate(), QTime(0, 0)), format);
    case QMetaType::QDateTime:
        return format.isEmpty() ? shortDateText(value.toDateTime().date()) : formatDateTime(value.toDateTime(), format);
    case QMetaType::QTime:
        return formatDateTime(QDateTime(QDate(2000, 1, 1), value.toTime()),
                              format.isEmpty() ? QStringLiteral("HH:nn") : format);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return format.isEmpty() ? value.toString() : formatNumber(value.toDouble(), format);
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(value.toDouble(), format);
    default:
        if (value.metaType() == QMetaType::fromType<Decimal>())
            return formatDecimal(value.value<Decimal>(), format);
        return value.toString();
    }
}

// The sum of a column: exact while its values are exact (amounts, whole numbers), kept with
// Neumaier's compensation for approximate ones (a double column), which a plain running
// total would let drift.
struct ColumnSum {
    DecimalSum exact;
    double sum = 0, compensation = 0;
    bool approximate = false;
    void add(const QVariant& value)
    {
        if (const std::optional<Decimal> number = !approximate && value.typeId() != QMetaType::Double &&
                                                          value.typeId() != QMetaType::Float
                                                      ? Decimal::fromVariant(value)
                                                      : std::nullopt) {
            exact.add(*number);
            if (!exact.overflowed())
                return;
        }
        if (!approximate) {
            approximate = true;
            sum = exact.overflowed() ? 0 : exact.value().toDouble();
        }
        const double v = value.toDouble();
        const double t = sum + v;
        compensation += std::abs(sum) >= std::abs(v) ? (sum - t) + v : (v - t) + sum;
        sum = t;
    }
    QVariant value() const { return approximate ? QVariant(sum + compensation) : QVariant::fromValue(exact.value()); }
};

struct LaidCell {
    const TemplateObject* object = nullptr;
    QRectF rect;  // within its row
    WrappedText text;
    bool pageNumbers = false;
    bool pushed = false;  // moved down by a growing text above it
};

struct LaidRow {
    double height = 0;
    bool split = false;
    bool stretch = false;  // grows with its text: content, not a heading
    std::vector<LaidCell> cells;
};

struct LaidBand {
    std::vector<LaidRow> rows;
    double height() const
    {
        double h = 0;
        for (const LaidRow& r : rows)
            h += r.height;
        return h;
    }
};

// The height needed by the wrapped lines plus the padding above and below, whatever the height of
// the cell's own rectangle.
double textHeight(const LaidCell& cell)
{
    return cell.text.lines.size() * Face(cell.object->font).lineHeight + 2 * kTextPadY;
}

class Layouter {
public:
    Layouter(const ReportTemplate& report, const ReportData& data) : m_report(report), m_data(data)
    {
        m_out.name = report.name;
        resolveFields();
    }

    PreparedReport run()
    {
        for (const TemplatePage& page : m_report.pages)
            layPage(page);
        // Has to follow the last page, since the total is not known before.
        finishPageNumbers();
        return std::move(m_out);
    }

private:
    // Looks up the template's fields once, before a page is started, so a missing one stops the
    // report with its name instead of printing blanks. A template that names fields also fails
    // when there is no dataset.
    void resolveFields()
    {
        for (const QString& name : m_report.fieldNames()) {
            const int index = m_data.dataset ? m_data.dataset->fieldIndex(name) : -1;
            if (index < 0)
                throw TemplateError(QStringLiteral("%1: the data has no field \"%2\"").arg(m_report.source, name));
            m_fields.insert(name, index);
        }
        for (const TemplatePage& page : m_report.pages)
            for (const TemplateBand& band : page.bands)
                for (const TemplateRow& row : band.rows)
                    for (const TemplateObject& o : row.objects)
                        for (const TextPart& p : o.parts)
                            if (p.kind == TextPart::Kind::Sum && !m_sums.contains(p.text))
                                m_sums.insert(p.text, {});
    }

    // Adds the current row to every sum the template prints.
    void addToSums()
    {
        for (auto it = m_sums.begin(); it != m_sums.end(); ++it) {
            const QVariant value = m_data.dataset->valueAt(m_row, m_fields.value(it.key()));
            if (!value.isNull())
                it->add(value);
        }
    }

    int rowCount() const { return m_data.dataset ? m_data.dataset->rowCount() : 0; }

    // The callback is asked once for each name and the answer is kept, a refusal as a null, so a
    // variable has one value for the whole report. The reference points into the hash: use it
    // before the next lookup, which may insert and move entries.
    const QVariant& variable(const QString& name)
    {
        auto found = m_variables.find(name);
        if (found == m_variables.end()) {
            QVariant value;
            if (!m_data.variables || !m_data.variables(name, value))
                value = QVariant();
            found = m_variables.insert(name, value);
        }
        return *found;
    }

    // Whether a band or row with the condition is printed.
    bool holds(const PrintCondition& condition)
    {
        if (condition.always())
            return true;
        const QVariant& v = variable(condition.variable);
        bool set = false;
        if (v.isNull())
            set = false;
        else if (v.typeId() == QMetaType::Bool)
            set = v.toBool();
        else {
            // Text counts as false when it is blank, "false" in either case or a number equal to
            // zero: "0" and "0.00" do not print the band, "nie" does.
            const QString text = v.toString().trimmed();
            bool number = false;
            const double n = text.toDouble(&number);
            set = number ? n != 0 : !text.isEmpty() && text.compare(QStringLiteral("false"), Qt::CaseInsensitive) != 0;
        }
        // A null variable counts as not set, so a negated condition on it holds.
        return set != condition.negated;
    }

    QString evaluate(const TemplateObject& o, bool& pageNumbers)
    {
        QString s;
        for (const TextPart& p : o.parts) {
            switch (p.kind) {
            case TextPart::Kind::Literal:
                s += p.text;
                break;
            case TextPart::Kind::Field:
                // With no data the row is -1 and a field adds nothing to the text.
                if (m_row >= 0 && m_row < rowCount()) {
                    const int field = m_fields.value(p.text);
                    // The object's own format replaces the dataset's display text and works on the
                    // raw value.
                    s += o.format.isEmpty() ? m_data.dataset->displayText(m_row, field)
                                            : formatValue(m_data.dataset->valueAt(m_row, field), o.format);
                }
                break;
            case TextPart::Kind::Variable:
                s += formatValue(variable(p.text), o.format);
                break;
            case TextPart::Kind::Sum:
                s += formatValue(m_sums.value(p.text).value(), o.format);
                break;
            case TextPart::Kind::LineNo:
                s += QString::number(m_lineNo);
                break;
            case TextPart::Kind::Page:
                s += QChar(kPageMark);
                // The flag makes emitRow note the item, so that finishPageNumbers can find it
                // again.
                pageNumbers = true;
                break;
            case TextPart::Kind::TotalPages:
                s += QChar(kTotalMark);
                pageNumbers = true;
                break;
            case TextPart::Kind::Date:
                s += o.format.isEmpty() ? shortDateText(m_data.printedAt.date()) : formatDateTime(m_data.printedAt, o.format);
                break;
            case TextPart::Kind::Time:
                s += m_data.printedAt.toString(QStringLiteral("HH:mm"));
                break;
            }
        }
        return s;
    }

    LaidBand layBand(const TemplateBand& band)
    {
        LaidBand laid;
        if (!holds(band.condition))
            return laid;
        laid.rows.reserve(band.rows.size());
        for (const TemplateRow& row : band.rows) {
            if (!holds(row.condition))
                continue;
            LaidRow lr;
            lr.height = row.height;
            lr.split = row.split;
            lr.stretch = row.stretch;
            lr.cells.reserve(row.objects.size());
            for (const TemplateObject& o : row.objects) {
                LaidCell cell{&o, o.rect, {}, false, false};
                if (o.kind == TemplateObject::Kind::Text) {
                    const QString text = o.upper ? evaluate(o, cell.pageNumbers).toUpper() : evaluate(o, cell.pageNumbers);
                    const FontFace& face = Face(o.font);
                    cell.text = WrapText(text, face, o.rect.width() - 2 * kTextPadX - o.indent, o.wordWrap);
                }
                lr.cells.push_back(std::move(cell));
            }
            if (row.stretch)
                pushDown(lr, row.height);
            // The cells reaching the row's foot grow with it; rules along the foot move down.
            // A text cell above the foot grows as far as its own text needs (the row has
            // grown to hold it), so that no line of it is cut off.
            if (const double grow = lr.height - row.height; grow > kEpsilon)
                for (LaidCell& cell : lr.cells) {
                    if (cell.pushed)
                        continue;
                    const bool reachesFoot = cell.object->rect.bottom() >= row.height - kEpsilon;
                    if (reachesFoot && cell.object->kind == TemplateObject::Kind::Line && cell.rect.height() == 0)
                        cell.rect.translate(0, grow);
                    else if (reachesFoot)
                        cell.rect.setHeight(cell.rect.height() + grow);
                    else if (cell.object->kind == TemplateObject::Kind::Text)
                        cell.rect.setHeight(std::max(cell.rect.height(), textHeight(cell)));
                }
            laid.rows.push_back(std::move(lr));
        }
        return laid;
    }

    // A growing row: what stands below a text cell that needs more lines than it has (a
    // date under a title, a rule under a topic) moves down by as much as that text grows,
    // and the row grows to hold every cell where it now stands, with the room it had below
    // its lowest one.
    static void pushDown(LaidRow& lr, double templateHeight)
    {
        std::vector<size_t> order(lr.cells.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&lr](size_t a, size_t b) {
            return lr.cells[a].rect.top() < lr.cells[b].rect.top();
        });
        std::vector<double> shift(lr.cells.size(), 0), grow(lr.cells.size(), 0);
        for (size_t i = 0; i < lr.cells.size(); ++i)
            if (lr.cells[i].object->kind == TemplateObject::Kind::Text)
                grow[i] = std::max(0.0, textHeight(lr.cells[i]) - lr.cells[i].rect.height());
        for (size_t a : order) {
            const QRectF& cell = lr.cells[a].rect;
            for (size_t b : order) {
                const QRectF& above = lr.cells[b].rect;
                if (b == a || above.bottom() > cell.top() + kEpsilon || grow[b] + shift[b] <= kEpsilon)
                    continue;
                // Side by side columns do not push each other.
                if (above.right() <= cell.left() + kEpsilon || above.left() >= cell.right() - kEpsilon)
                    continue;
                shift[a] = std::max(shift[a], shift[b] + grow[b]);
            }
        }
        double height = lr.height;
        for (size_t i = 0; i < lr.cells.size(); ++i) {
            LaidCell& cell = lr.cells[i];
            if (shift[i] > kEpsilon) {
                cell.rect.translate(0, shift[i]);
                cell.pushed = true;
                height = std::max(height, templateHeight + shift[i] + grow[i]);
            }
            if (cell.object->kind == TemplateObject::Kind::Text)
                height = std::max(height, cell.rect.top() + textHeight(cell));
        }
        lr.height = height;
    }

    // Fonts are shared between items. The list is only appended to, so an index already stored in
    // an item stays valid.
    int fontIndex(const FontSpec& spec)
    {
        for (size_t i = 0; i < m_out.fonts.size(); ++i)
            if (m_out.fonts[i] == spec)
                return static_cast<int>(i);
        m_out.fonts.push_back(spec);
        return static_cast<int>(m_out.fonts.size() - 1);
    }

    void emitRow(const LaidRow& row, double y)
    {
        PreparedPage& page = m_out.pages.back();
        // The one place where the margins are added; y is counted from the top margin.
        const QPointF origin(m_page->margins.left(), m_page->margins.top() + y);
        for (const LaidCell& cell : row.cells) {
            const TemplateObject& o = *cell.object;
            PreparedItem item;
            item.rect = cell.rect.translated(origin);
            switch (o.kind) {
            case TemplateObject::Kind::Text: {
                bool blank = true;
                for (const QString& l : cell.text.lines)
                    blank = blank && l.isEmpty();
                // An empty text without a frame leaves nothing to draw; a framed one is kept for
                // its border, without lines.
                if (blank && o.frame == FrameNone)
                    continue;
                item.kind = PreparedItem::Kind::Text;
                if (!blank) {
                    item.lines = cell.text.lines;
                    item.widths = cell.text.widths;
                    if (o.halign == HAlign::Justify)
                        item.justify = cell.text.justify;
                }
                item.font = fontIndex(o.font);
                item.halign = o.halign;
                item.valign = o.valign;
                item.indent = o.indent;
                item.frame = o.frame;
                item.frameWidth = o.frameWidth;
                if (cell.pageNumbers)
                    m_numbered.push_back({m_out.pages.size() - 1, page.items.size()});
                break;
            }
            case TemplateObject::Kind::Line:
                item.kind = PreparedItem::Kind::Line;
                item.lineWidth = o.lineWidth;
                break;
            case TemplateObject::Kind::Rect:
                item.kind = PreparedItem::Kind::Rect;
                item.lineWidth = o.lineWidth;
                break;
            }
            page.items.push_back(std::move(item));
        }
    }

    // Leaves m_y alone; the caller moves it on by the band's height.
    void emitBand(const LaidBand& band, double y)
    {
        for (const LaidRow& row : band.rows) {
            emitRow(row, y);
            y += row.height;
        }
    }

    // -- pages

    bool atTop() const { return m_y <= m_top + kEpsilon; }

    void startPage()
    {
        m_out.pages.push_back(PreparedPage{m_page->paper, {}});
        m_y = 0;
        for (const TemplateBand& band : m_page->bands)
            if (band.kind == BandKind::PageHeader) {
                const LaidBand laid = layBand(band);
                emitBand(laid, m_y);
                m_y += laid.height();
            }
        m_top = m_y;
        m_footers.clear();
        double footerHeight = 0;
        for (const TemplateBand& band : m_page->bands)
            if (band.kind == BandKind::PageFooter) {
                m_footers.push_back(layBand(band));
                footerHeight += m_footers.back().height();
            }
        // The last row keeps clear of the footer (its rule is along the footer's top).
        m_bottom = m_page->printable().height() - footerHeight - (m_footers.empty() ? 0 : kFooterClearance);
        m_gap = 0;
    }

    void finishPage()
    {
        double y = m_bottom + (m_footers.empty() ? 0 : kFooterClearance);
        for (const LaidBand& footer : m_footers) {
            emitBand(footer, y);
            y += footer.height();
        }
        m_footers.clear();
    }

    void newPage()
    {
        // The order matters: emitRow writes to the last page, so the footers must go out before a
        // new page is added.
        finishPage();
        startPage();
    }

    void placeBand(const TemplateBand& band)
    {
        if (!holds(band.condition))
            return;  // no room and no gap
        // Laid out once and kept through a page break, so the text and height tested are the ones
        // printed.
        const LaidBand laid = layBand(band);
        const double height = laid.height();
        double gap = atTop() ? 0 : m_gap;
        // A band that fits on a page starts a new one rather than be cut; one taller than
        // a page is cut anyway and starts where it comes.
        // A band with a row that flows on is not moved: its rows are placed one by one.
        const bool flows = std::any_of(laid.rows.begin(), laid.rows.end(), [](const LaidRow& r) { return r.split; });
        const bool fitsOnAPage = height <= m_bottom - m_top + kEpsilon;
        // With m_y 250, a gap of 2, a height of 20 and the bottom at 270, the band would end at
        // 272 and moves to a new page, where the gap is dropped. At the top of a page a move would
        // gain nothing.
        if (m_y + gap + height > m_bottom + kEpsilon && !atTop() && fitsOnAPage && !flows) {
            newPage();
            gap = 0;
        }
        m_y += gap;
        // Still too tall here means that the band exceeds a page or holds a row that flows on.
        if (m_y + height > m_bottom + kEpsilon)
            placeTall(laid);
        else {
            emitBand(laid, m_y);
            m_y += height;
        }
        // Kept for the next band, which adds it only if it stays on this page.
        m_gap = band.gap;
    }

    // The least room a row needs on a page to start there: a flowing row its first text
    // line (or all of it when it has no text); another row all of it.
    static double leastRoom(const LaidRow& row)
    {
        if (!row.split)
            return row.height;
        double room = 0;
        bool text = false;
        for (const LaidCell& cell : row.cells)
            if (cell.object->kind == TemplateObject::Kind::Text && !cell.text.lines.isEmpty()) {
                const double first = cell.rect.top() + Face(cell.object->font).lineHeight + 2 * kTextPadY;
                // The nearest first line is enough: placeCut counts a cut as progress as soon as
                // one cell gets a line.
                room = text ? std::min(room, first) : first;
                text = true;
            }
        return text ? std::min(room, row.height) : row.height;
    }

    // The room row i needs to start on a page: a flowing row its first line; another row
    // itself, with the rows after it up to a flowing row's first line when there is one.
    static double runRoom(const LaidBand& band, size_t i)
    {
        const LaidRow& row = band.rows[i];
        double need = leastRoom(row);
        if (row.split)
            return need;
        double withNext = need;
        for (size_t next = i + 1; next < band.rows.size(); ++next) {
            withNext += leastRoom(band.rows[next]);
            if (band.rows[next].split)
                return withNext;
        }
        return need;
    }

    // The room a row needs to start on a page: a row that fits on a page all of it (it moves
    // whole); a flowing row, or one taller than a page, its first text line.
    static double startRoom(const LaidRow& row, double page)
    {
        if (!row.split && row.height <= page)
            return row.height;
        LaidRow flowing = row;
        flowing.split = true;
        return leastRoom(flowing);
    }

    // A band that does not fit on the rest of the page (taller than a page, or holding a
    // row that flows on): whole rows where they fit, a flowing row or a row taller than a
    // page cut between its lines. The rows before a flowing row go with its first line.
    void placeTall(const LaidBand& band)
    {
        bool withHeading = false;  // the row before is this row's heading, kept with its start
        const double page = m_bottom - m_top + kEpsilon;
        for (size_t i = 0; i < band.rows.size(); ++i) {
            const LaidRow& row = band.rows[i];
            double need = runRoom(band, i);
            // A heading (a row of its own height over a growing one) goes with the row under
            // it: with all of it when both fit on a page, else with its first line.
            const bool heading = !row.split && !row.stretch && i + 1 < band.rows.size() && band.rows[i + 1].stretch;
            if (heading) {
                const double withNext = row.height + runRoom(band, i + 1);
                need = withNext <= page ? std::max(need, withNext) : row.height + startRoom(band.rows[i + 1], page);
            }
            const bool fitsOnAPage = need <= page;
            if (m_y + need > m_bottom + kEpsilon && !atTop() && fitsOnAPage && !withHeading)
                newPage();
            withHeading = heading;
            if (m_y + row.height <= m_bottom + kEpsilon) {
                emitRow(row, m_y);
                m_y += row.height;
            } else {
                placeCut(row);
            }
        }
    }

    // Cuts at the foot of the page, prints the upper part and goes on with the remainder until it
    // fits. The row is taken by value because each remainder replaces it.
    void placeCut(LaidRow rest)
    {
        for (;;) {
            const double room = m_bottom - m_y;
            if (rest.height <= room + kEpsilon) {
                emitRow(rest, m_y);
                m_y += rest.height;
                return;
            }
            LaidRow head, tail;
            head.height = room;
            tail.height = rest.height - room;
            bool progress = false;
            for (const LaidCell& cell : rest.cells) {
                if (cell.rect.top() >= room - kEpsilon) {  // wholly below the cut
                    LaidCell moved = cell;
                    // Measured from the cut: a cell at 30 with room for 20 stands at 10 in the
                    // remainder.
                    moved.rect.translate(0, -room);
                    tail.cells.push_back(std::move(moved));
                    continue;
                }
                LaidCell upper = cell;
                upper.rect.setBottom(std::min(cell.rect.bottom(), room));
                if (cell.object->kind == TemplateObject::Kind::Text) {
                    const double lineHeight = Face(cell.object->font).lineHeight;
                    // Ten lines of 4 with padding of 0.5 make a cell 41 high. Room for 20 takes
                    // floor(19 / 4) = 4 lines. The lower bound of 0 is for room smaller than the
                    // padding, where the quotient turns negative.
                    const qsizetype fit = qBound<qsizetype>(
                        0, static_cast<qsizetype>(std::floor((room - cell.rect.top() - 2 * kTextPadY + kEpsilon) / lineHeight)),
                        cell.text.lines.size());
                    progress = progress || fit > 0;
                    upper.text.lines = cell.text.lines.mid(0, fit);
                    // Lines, justify flags and widths run in parallel and have to be cut at the
                    // same index.
                    upper.text.justify.assign(cell.text.justify.begin(), cell.text.justify.begin() + fit);
                    upper.text.widths.assign(cell.text.widths.begin(), cell.text.widths.begin() + fit);
                    if (cell.rect.bottom() > room + kEpsilon) {
                        LaidCell lower = cell;
                        lower.text.lines = cell.text.lines.mid(fit);
                        lower.text.justify.assign(cell.text.justify.begin() + fit, cell.text.justify.end());
                        lower.text.widths.assign(cell.text.widths.begin() + fit, cell.text.widths.end());
                        lower.rect = QRectF(cell.rect.left(), 0, cell.rect.width(), cell.rect.bottom() - room);
                        // The lower part is padded anew, so it may need more than is left: the 6
                        // remaining lines take 25, but 41 - 20 is 21, and the remainder grows to
                        // 25.
                        tail.height = std::max(tail.height, textHeight(lower));
                        tail.cells.push_back(std::move(lower));
                    }
                } else if (cell.rect.bottom() > room + kEpsilon) {
                    // A rule or rectangle crossing the cut is drawn on both pages, each with its
                    // share of the height.
                    LaidCell lower = cell;
                    lower.rect = QRectF(cell.rect.left(), 0, cell.rect.width(), cell.rect.bottom() - room);
                    tail.cells.push_back(std::move(lower));
                }
                head.cells.push_back(std::move(upper));
            }
            if (!progress) {
                if (!atTop()) {  // not even one line fits here: start afresh
                    // The trial cut is dropped and the whole rest tried again on the fresh page.
                    // There the second failure ends in the branch below, so the loop cannot go on
                    // forever.
                    newPage();
                    continue;
                }
                // Not one line fits on a whole page: print what the page holds, clipped.
                emitRow(rest, m_y);
                // Marks the page as full, so what follows finds no room left on it.
                m_y = m_bottom;
                return;
            }
            // Cells reaching the foot of the rest reach the foot of the taller remainder.
            const double oldBottom = rest.height - room;
            // In the example above, cells that ended at 21 are drawn down to 25, which keeps the
            // frames of neighbouring cells level.
            for (LaidCell& cell : tail.cells)
                if (cell.rect.bottom() >= oldBottom - kEpsilon && cell.object->kind != TemplateObject::Kind::Line)
                    cell.rect.setBottom(tail.height);
            emitRow(head, m_y);
            m_y += head.height;
            // Comes after the upper part is emitted, since that belongs to the page now being
            // closed.
            newPage();
            rest = std::move(tail);
        }
    }

    // Starts a new page when the group of rows first..end-1 (its heading, rows and footer)
    // does not fit on the rest of this one but fits on a page of its own.
    void keepTogether(int first, int end)
    {
        // At the top of a page the group already has all the room it can get.
        if (atTop())
            return;
        // The group's height on a page of its own: no gap before its heading.
        const double page = m_bottom - m_top + kEpsilon;
        double height = 0, gap = 0;
        // Lays the bands out only to measure them; nothing is emitted. Each gap counts before the
        // next band, so the last one is left out.
        auto add = [&](BandKind kind) {
            for (const TemplateBand& band : m_page->bands)
                if (band.kind == kind && holds(band.condition)) {
                    height += gap + layBand(band).height();
                    gap = band.gap;
                }
        };
        // Row and line number are set as for printing, since the wrapping and thus the height
        // depend on the row's texts.
        m_row = first;
        m_lineNo = first + 1;
        add(BandKind::GroupHeader);
        // Stops as soon as the group exceeds a page, because it will then not be moved anyway.
        for (int row = first; row < end && height <= page; ++row) {
            m_row = row;
            m_lineNo = row + 1;
            add(BandKind::Data);
        }
        add(BandKind::GroupFooter);
        // The gap above counts only on this page: at 200 with a gap of 3, a group of 70 would end
        // at 273, past 270, and moves.
        if (height <= page && m_y + m_gap + height > m_bottom + kEpsilon)
            newPage();
    }

    // Bands of one kind come out in template order.
    void placeAll(BandKind kind)
    {
        for (const TemplateBand& band : m_page->bands)
            if (band.kind == kind)
                placeBand(band);
    }

    void layPage(const TemplatePage& page)
    {
        m_page = &page;
        m_row = rowCount() > 0 ? 0 : -1;
        m_lineNo = 0;
        for (ColumnSum& sum : m_sums)
            sum = {};
        startPage();
        placeAll(BandKind::Header);
        placeAll(BandKind::Title);
        if (page.hasData()) {
            const int rows = rowCount();
            const TemplateBand* group = page.groupHeader();
            const int key = group ? m_fields.value(group->groupKey) : -1;
            auto startsGroup = [&](int row) {
                return row == 0 || m_data.dataset->valueAt(row, key) != m_data.dataset->valueAt(row - 1, key);
            };
            for (int row = 0; row < rows; ++row) {
                if (group && startsGroup(row)) {
                    int end = row + 1;
                    while (end < rows && !startsGroup(end))
                        ++end;
                    if (group->keepTogether)
                        keepTogether(row, end);
                    m_row = row;
                    m_lineNo = row + 1;
                    placeAll(BandKind::GroupHeader);
                }
                m_row = row;
                m_lineNo = row + 1;
                addToSums();
                placeAll(BandKind::Data);
                if (group && (row + 1 == rows || startsGroup(row + 1)))
                    placeAll(BandKind::GroupFooter);
            }
        }
        placeAll(BandKind::Summary);
        finishPage();
    }

    void finishPageNumbers()
    {
        // Counts the pages of the whole report; the numbering runs on across template pages.
        const QString total = QString::number(m_out.pageCount());
        for (const auto& [page, item] : m_numbered) {
            const QString number = QString::number(page + 1);
            PreparedItem& numbered = m_out.pages[page].items[item];
            const FontFace& face = Face(m_out.fonts[static_cast<size_t>(numbered.font)]);
            for (qsizetype i = 0; i < numbered.lines.size(); ++i) {
                QString& line = numbered.lines[i];
                line.replace(QChar(kPageMark), number).replace(QChar(kTotalMark), total);
                // The digits differ in width from the mark, so the line is measured again for its
                // alignment. The wrapping stays as it was.
                numbered.widths[static_cast<size_t>(i)] = TextWidth(face, line);
            }
        }
    }

    const ReportTemplate& m_report;
    const ReportData& m_data;
    PreparedReport m_out;
    QHash<QString, int> m_fields;
    QHash<QString, QVariant> m_variables;
    QHash<QString, ColumnSum> m_sums;  // by field
    const TemplatePage* m_page = nullptr;
    int m_row = -1;
    int m_lineNo = 0;
    // The next free position, the limits of the body on the current page and the gap left by the
    // last band.
    double m_y = 0, m_top = 0, m_bottom = 0, m_gap = 0;
    std::vector<LaidBand> m_footers;
    std::vector<std::pair<size_t, size_t>> m_numbered;  // page, item
};

}  // namespace

// Joins the texts in the order they were emitted: page headers, body, footers. A page out of range
// gives an empty string, and framed cells without text are passed over.
QString PreparedReport::pageText(int page) const
{
    QStringList texts;
    if (page < 0 || page >= pageCount())
        return {};
    for (const PreparedItem& item : pages[static_cast<size_t>(page)].items)
        if (item.kind == PreparedItem::Kind::Text && !item.lines.isEmpty())
            texts << item.lines.join(u'\n');
    return texts.join(u'\n');
}

// Throws TemplateError when a field is missing. Each template page gives at least one page, even
// without data.
PreparedReport PrepareReport(const ReportTemplate& report, const ReportData& data)
{
    return Layouter(report, data).run();
}

}  // namespace olvex::report
