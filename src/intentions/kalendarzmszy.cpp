/*
 * Shows the Masses of a week or a month as a grid of day cells and opens the intention form for
 * the line clicked. ShowPeriod() fixes the range of days and calls Reload(), which reads hours and
 * bookings, turns the slots of each day into text lines and hands them to the cells. A cell
 * reports a click as a line index; LineClicked() looks the line up again and starts a new or
 * existing intention through RunEntry(), which ends with another Reload(). A separate dialog lists
 * the days without a Mass for the people over a range of dates.
 */
#include "intentions/kalendarzmszy.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "core/calendar/holydays.h"
#include "core/db/connection.h"
#include "core/dataset/dataset.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "forms/modal.h"
#include "intentions/dmintencje.h"
#include "intentions/intentionseries.h"
#include "intentions/kintencji.h"
#include "intentions/massplan.h"
#include "intentions/stipends.h"

namespace olvex {

namespace {

// Fixed to Polish so that day and month names do not follow the system's language; built once, on
// first use.
const QLocale& polish()
{
    static const QLocale locale(QLocale::Polish, QLocale::Poland);
    return locale;
}

const QColor kFreeColour(0x2e, 0x7d, 0x32);
// Used for the heading of a day of obligation and for the note that its Mass for the people is
// missing.
const QColor kFeastColour(0xb7, 0x1c, 0x1c);

// The text as drawn, measured and shown in the tooltip. A member of a collective Mass is indented
// and has no hour, since the collective line above it already gives one.
QString lineText(const TCalendarLine& line)
{
    const QString hour = line.hour.toString(QStringLiteral("HH:mm"));
    switch (line.kind) {
    case TCalendarLine::Kind::Member:
        return QStringLiteral("      ") + line.text;
    default:
        return hour + QStringLiteral("  ") + line.text;
    }
}

}  // namespace

// Gives for example "06.01.2025, poniedziałek", followed by a dash and the feast when FeastName()
// knows one.
QString ProPopuloText(const QDate& day)
{
    const QString feast = FeastName(day);
    return polish().toString(day, QStringLiteral("dd.MM.yyyy, dddd")) +
           (feast.isEmpty() ? QString() : QStringLiteral(" – ") + feast);
}

namespace {

// A bination's offering is to be passed on: the calendar says so after the text.
QString stipendMark(const TBooking& b)
{
    // PassedOn is left without a mark, as is any value for which StipendName() returns nothing.
    // Otherwise the mark begins with a space and can be appended straight to the text.
    const QString name = b.stipend == static_cast<int>(TStipend::PassedOn) ? QString() : StipendName(b.stipend);
    return name.isEmpty() ? QString() : QStringLiteral(" [") + name + QLatin1Char(']');
}

}  // namespace

// ---------------------------------------------------------------------------------------

TMassDayCell::TMassDayCell(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setMouseTracking(false);
    // Cells take whatever width there is, while their height follows sizeHint() and so the number
    // of lines.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Replaces the whole content of the cell, which is reused for other days as the calendar moves.
void TMassDayCell::SetDay(const QDate& day, bool inPeriod, const std::vector<TCalendarLine>& lines,
                          bool missingProPopulo)
{
    m_day = day;
    m_inPeriod = inPeriod;
    m_lines = lines;
    m_missingProPopulo = missingProPopulo;
    // Drops the cached line positions. The size test in tops() would not notice new lines when
    // there are as many as before.
    m_laidOutWidth = -1;
    setObjectName(QStringLiteral("day") + day.toString(QStringLiteral("yyyyMMdd")));
    // The number of lines or their wrapping may have changed the height, so the layout has to ask
    // for the size again; update() alone would only repaint.
    updateGeometry();
    update();
}

QString TMassDayCell::Heading() const
{
    QString heading = QString::number(m_day.day()) + QLatin1Char(' ') + polish().dayName(m_day.dayOfWeek());
    const QString feast = FeastName(m_day);
    if (!feast.isEmpty())
        heading += QStringLiteral("  ") + feast;
    return heading;
}

int TMassDayCell::lineHeight() const
{
    return fontMetrics().height() + 2;
}

// Must agree with paintEvent(), which draws the heading at 4 and the missing-Mass note one line
// below it. With a line height of 18 the lines start at 24, or at 42 when the note is shown.
int TMassDayCell::firstLineTop() const
{
    return 4 + lineHeight() * (m_missingProPopulo ? 2 : 1) + 2;
}

// Wrapping changes the line heights, so the cached positions are dropped. No repaint is requested
// here; Reload() calls SetDay() straight after, which does that.
void TMassDayCell::SetWrap(bool wrap)
{
    m_wrap = wrap;
    m_laidOutWidth = -1;
    updateGeometry();
}

// Shared by measuring and painting: bold text is wider and may wrap sooner, so a different font in
// either place would make lines overlap or be cut.
QFont TMassDayCell::lineFont(const TCalendarLine& line) const
{
    QFont f = font();
    f.setBold(line.kind == TCalendarLine::Kind::Collective || line.proPopulo);
    return f;
}

// Where each line begins at a width: one text line each, or as many as the wrapped text
// needs (the week view reads the intentions whole).
const std::vector<int>& TMassDayCell::tops(int width) const
{
    // The cache is valid for one width and holds one entry more than there are lines: entry i is
    // the top of line i and entry i + 1 its bottom. The reference returned points into the cache,
    // so a call with another width changes what it shows.
    if (width == m_laidOutWidth && m_tops.size() == m_lines.size() + 1)
        return m_tops;
    m_tops.assign(1, firstLineTop());
    // Takes off the 4 pixel margins on both sides; the floor of 20 keeps the width positive for a
    // very narrow cell.
    const int textWidth = std::max(20, width - 8);
    // With three unwrapped lines of height 18 and a first top of 24 the result is 24, 42, 60, 78.
    for (const TCalendarLine& line : m_lines) {
        int h = lineHeight();
        // The text is measured in a rectangle far taller than needed, so that its height is
        // limited by the text alone. An empty text still gets one full line.
        if (m_wrap)
            h = std::max(h, QFontMetrics(lineFont(line))
                                    .boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, lineText(line))
                                    .height() + 2);
        m_tops.push_back(m_tops.back() + h);
    }
    m_laidOutWidth = width;
    return m_tops;
}

// The line must be a valid index into the lines of the cell. Reading line + 1 is valid even for
// the last one because of the closing entry in tops().
QRect TMassDayCell::LineRect(int line) const
{
    const std::vector<int>& t = tops(width());
    return QRect(4, t[static_cast<size_t>(line)], width() - 8, t[static_cast<size_t>(line) + 1] - t[static_cast<size_t>(line)]);
}

// In the month view each line takes one row whatever the width, so the layout can rely on
// sizeHint().
bool TMassDayCell::hasHeightForWidth() const
{
    return m_wrap;
}

// Asking for a width other than the current one overwrites the cache; the next paint or hit test
// then computes it again for the real width.
int TMassDayCell::heightForWidth(int width) const
{
    return tops(width).back() + 6;
}

QSize TMassDayCell::sizeHint() const
{
    // Uses the width last laid out, as wrapped text has a different height at each width; 150
    // serves until there has been a layout.
    const int w = m_laidOutWidth > 0 ? m_laidOutWidth : 150;
    return QSize(150, tops(w).back() + 6);
}

QSize TMassDayCell::minimumSizeHint() const
{
    // The minimum height is the full height, so a crowded day makes the scroll area scroll instead
    // of losing its last lines.
    return QSize(90, sizeHint().height());
}

// Compares the height alone. A point exactly on a border belongs to the lower line, and the
// heading, the note and the space below the lines give -1.
int TMassDayCell::lineAt(const QPoint& point) const
{
    const std::vector<int>& t = tops(width());
    for (size_t i = 0; i + 1 < t.size(); ++i)
        if (point.y() >= t[i] && point.y() < t[i + 1])
            return static_cast<int>(i);
    return -1;
}

void TMassDayCell::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The height depends on the width when text wraps, so the layout is told of the change;
    // without wrapping the height stays the same.
    if (m_wrap)
        updateGeometry();
}

void TMassDayCell::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const bool obligation = IsDayOfObligation(m_day);
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    // Being outside the period comes first: a feast in the neighbouring month is greyed like the
    // other days there, not drawn in the feast colour.
    p.setPen(!m_inPeriod ? palette().color(QPalette::Disabled, QPalette::Text)
                         : (obligation ? kFeastColour : palette().color(QPalette::Text)));
    const int h = lineHeight();
    p.drawText(QRect(4, 4, width() - 8, h), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(bold).elidedText(Heading(), Qt::ElideRight, width() - 8));
    if (m_missingProPopulo) {
        p.setFont(font());
        p.setPen(kFeastColour);
        p.drawText(QRect(4, 4 + h, width() - 8, h), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("brak Mszy za parafian"));
    }
    for (int i = 0; i < static_cast<int>(m_lines.size()); ++i) {
        const TCalendarLine& line = m_lines[static_cast<size_t>(i)];
        p.setFont(lineFont(line));
        QColor colour = palette().color(QPalette::Text);
        if (line.kind == TCalendarLine::Kind::Free)
            colour = kFreeColour;
        // Tested after the colour for a free hour so that it overrides it on days outside the
        // period.
        if (!m_inPeriod)
            colour = palette().color(QPalette::Disabled, QPalette::Text);
        p.setPen(colour);
        const QRect r = LineRect(i);
        // The wrapping flag is the one tops() measured with, so the text fits its rectangle.
        // Unwrapped text is shortened with an ellipsis, and the tooltip shows it whole.
        if (m_wrap)
            p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lineText(line));
        else
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetrics(p.font()).elidedText(lineText(line), Qt::ElideRight, r.width()));
    }
}

void TMassDayCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int line = lineAt(event->position().toPoint());
        // Clicks on the heading or below the lines are left to the base class and emit nothing.
        if (line >= 0) {
            emit lineClicked(line);
            return;
        }
    }
    QFrame::mouseReleaseEvent(event);
}

bool TMassDayCell::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int line = lineAt(help->pos());
        // Trimming removes the indent of a collective Mass's members. Where there is no line the
        // tip is hidden, or the one for the previous line would stay on screen.
        if (line >= 0)
            QToolTip::showText(help->globalPos(), lineText(m_lines[static_cast<size_t>(line)]).trimmed(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QFrame::event(event);
}

// ---------------------------------------------------------------------------------------

TKalendarzMszy::TKalendarzMszy(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Kalendarz Mszy"));
    mnuKalendarz = new QMenu(QStringLiteral("&Kalendarz Mszy"), this);
    // Builds an action and adds it both to the menu and to this widget; the second makes its
    // shortcut work while the menu is closed. Each handler runs through RunGuarded(). An empty
    // shortcut string means none.
    const auto action = [this](const char* name, const char* caption, const char* shortcut, auto handler) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        if (*shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        connect(a, &QAction::triggered, this, [handler] { RunGuarded(handler); });
        mnuKalendarz->addAction(a);
        addAction(a);
        return a;
    };
    actTydzien = action("actTydzien", "&Tydzień", "", [this] { ShowPeriod(TView::Week, m_anchor); });
    actMiesiac = action("actMiesiac", "&Miesiąc", "", [this] { ShowPeriod(TView::Month, m_anchor); });
    mnuKalendarz->addSeparator();
    actPoprzedni = action("actPoprzedni", "&Poprzedni", "PgUp", [this] { Step(-1); });
    actNastepny = action("actNastepny", "&Następny", "PgDown", [this] { Step(1); });
    actDzis = action("actDzis", "&Dziś", "", [this] { ShowPeriod(m_view, QDate::currentDate()); });
    mnuKalendarz->addSeparator();
    actOdswiez = action("actOdswiez", "&Odśwież", "Ctrl+O", [this] { Reload(); });
    actProPopulo = action("actProPopulo", "Sprawdź Msze &za parafian…", "", [this] {
        TSprawdzProPopulo check(this);
        ExecModal(check);
    });
    // The two view actions are not in an exclusive group. Clicking the one already checked would
    // uncheck it, but ShowPeriod() sets both again on each call.
    actTydzien->setCheckable(true);
    actMiesiac->setCheckable(true);

    auto* bar = new QHBoxLayout;
    for (QAction* a : {actPoprzedni, actDzis, actNastepny, actTydzien, actMiesiac, actOdswiez, actProPopulo}) {
        auto* button = new QToolButton(this);
        button->setDefaultAction(a);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(button);
    }
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Kościół:"), this));
    cbxKosciol = new QComboBox(this);
    cbxKosciol->setObjectName(QStringLiteral("cbxKosciol"));
    bar->addWidget(cbxKosciol);
    bar->addSpacing(12);
    lblOkres = new QLabel(this);
    lblOkres->setObjectName(QStringLiteral("lblOkres"));
    QFont big = lblOkres->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    lblOkres->setFont(big);
    bar->addWidget(lblOkres, 1);

    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    m_grid = new QWidget;
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setSpacing(2);
    m_gridLayout->setContentsMargins(2, 2, 2, 2);
    // Row 0 holds the weekday names, Monday (1) in column 0 to Sunday (7) in column 6. Reload()
    // places the day cells from row 1 down in the same columns.
    for (int d = 1; d <= 7; ++d) {
        auto* title = new QLabel(polish().standaloneDayName(d), m_grid);
        title->setAlignment(Qt::AlignCenter);
        m_gridLayout->addWidget(title, 0, d - 1);
        title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_gridLayout->setColumnStretch(d - 1, 1);
    }
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_grid);

    auto* side = new QWidget(this);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    auto* sideTitle = new QLabel(QStringLiteral("Niedziele i święta bez Mszy za parafian:"), side);
    sideTitle->setWordWrap(true);
    sideLayout->addWidget(sideTitle);
    lstProPopulo = new QListWidget(side);
    lstProPopulo->setObjectName(QStringLiteral("lstProPopulo"));
    sideLayout->addWidget(lstProPopulo, 1);
    side->setMaximumWidth(240);

    auto* body = new QHBoxLayout;
    body->addWidget(m_scroll, 1);
    body->addWidget(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(body, 1);

    // The list is filled before the signal is connected: adding the first item changes the current
    // index and would start a Reload() before a period has been set.
    FillChurches();
    connect(cbxKosciol, &QComboBox::currentIndexChanged, this, [this] { RunGuarded([this] { Reload(); }); });
    resize(1100, 700);
    // Comes last because it loads data into the grid, the label and the side list, which must all
    // exist by then.
    ShowPeriod(TView::Week, QDate::currentDate());
}

void TKalendarzMszy::FillChurches()
{
    // The entry for all churches carries an invalid QVariant, which Reload() recognises as no
    // restriction to one church.
    cbxKosciol->addItem(QStringLiteral("wszystkie"), QVariant());
    for (const QVariantList& r : cnMain().selectRows(
             QStringLiteral("SELECT kp_id, kp_nazwa FROM koscioly_parafii WHERE kp_f_aktualny = 1 ORDER BY kp_lp, kp_id"))) {
        cbxKosciol->addItem(r[1].toString(), r[0]);
        m_churchNames.insert(r[0].toInt(), r[1].toString());
    }
}

void TKalendarzMszy::ShowPeriod(TView view, const QDate& day)
{
    m_view = view;
    // The anchor is the day the view is built around. It is kept when switching between week and
    // month, so both show the same day; an invalid day falls back to today.
    m_anchor = day.isValid() ? day : QDate::currentDate();
    actTydzien->setChecked(view == TView::Week);
    actMiesiac->setChecked(view == TView::Month);
    if (view == TView::Week) {
        // Wednesday 8 January 2025 is day 3 of its week, so two days are taken off to reach Monday
        // the 6th; the week ends on Sunday the 12th.
        m_first = m_anchor.addDays(1 - m_anchor.dayOfWeek());
        m_last = m_first.addDays(6);
        lblOkres->setText(polish().toString(m_first, QStringLiteral("d MMMM yyyy")) + QStringLiteral(" – ") +
                          polish().toString(m_last, QStringLiteral("d MMMM yyyy")));
    } else {
        const QDate start(m_anchor.year(), m_anchor.month(), 1);
        const QDate end = start.addDays(start.daysInMonth() - 1);
        // Widened to whole weeks. January 2025 begins on a Wednesday and ends on a Friday, so the
        // grid runs from Monday 30 December to Sunday 2 February: 35 days, five rows.
        m_first = start.addDays(1 - start.dayOfWeek());
        m_last = end.addDays(7 - end.dayOfWeek());
        lblOkres->setText(polish().standaloneMonthName(m_anchor.month()) + QLatin1Char(' ') +
                          QString::number(m_anchor.year()));
    }
    Reload();
}

void TKalendarzMszy::Step(int direction)
{
    // addMonths() shortens the day where the month is too short: from 31 January one step leads to
    // the last day of February, and the next step starts from that day.
    ShowPeriod(m_view, m_view == TView::Week ? m_anchor.addDays(7 * direction) : m_anchor.addMonths(direction));
}

void TKalendarzMszy::Reload()
{
    const QVariant church = cbxKosciol->currentData();
    // The church is named on the lines when all churches are shown together and there is more than
    // one; otherwise it would tell nothing new.
    const bool nameChurches = !church.isValid() && m_churchNames.size() > 1;
    const std::vector<TMassHour> hours = LoadMassHours();
    // Covers the whole grid, including the days of neighbouring months, which show their Masses
    // too.
    const std::vector<TBooking> bookings = LoadBookings(m_first, m_last);
    const int days = static_cast<int>(m_first.daysTo(m_last)) + 1;
    // A day of obligation of the period lacks the Mass for the people when none of its
    // Masses, in any church, carries it (days shown around a month are not checked).
    const QDate periodFirst = m_view == TView::Week ? m_first : QDate(m_anchor.year(), m_anchor.month(), 1);
    const QDate periodLast = m_view == TView::Week ? m_last : periodFirst.addDays(periodFirst.daysInMonth() - 1);
    QSet<QDate> missingDays;
    lstProPopulo->clear();
    for (const QDate& day : DaysWithoutProPopulo(periodFirst, periodLast)) {
        missingDays.insert(day);
        lstProPopulo->addItem(ProPopuloText(day));
    }
    // Painting is held back until the grid is complete, so the cells do not flicker through
    // half-filled states.
    m_grid->setUpdatesEnabled(false);
    // Cells are created as needed and kept for later periods. Cell 9 goes to row 2, column 2. The
    // click handler asks the cell for its day at the time of the click, since the same cell shows
    // another day after each move.
    while (static_cast<int>(m_cells.size()) < days) {
        auto* cell = new TMassDayCell(m_grid);
        const int index = static_cast<int>(m_cells.size());
        m_gridLayout->addWidget(cell, 1 + index / 7, index % 7);
        connect(cell, &TMassDayCell::lineClicked, this,
                [this, cell](int line) { RunGuarded([this, cell, line] { LineClicked(cell->Day(), line); }); });
        m_cells.push_back(cell);
    }
    for (int i = 0; i < static_cast<int>(m_cells.size()); ++i) {
        TMassDayCell* cell = m_cells[static_cast<size_t>(i)];
        // Cells left over from a longer period are hidden but keep their old day and lines.
        if (i >= days) {
            cell->hide();
            continue;
        }
        const QDate day = m_first.addDays(i);
        std::vector<TCalendarLine> lines;
        for (const TMassSlot& slot : SlotsOfDay(day, hours, bookings, church)) {
            const QString where = nameChurches && !slot.church.isNull()
                                      ? QStringLiteral(" · ") + m_churchNames.value(slot.church.toInt())
                                      : QString();
            // Free and collective lines carry 0 as their intention, because a click on them adds a
            // new one instead of opening one.
            if (slot.free()) {
                lines.push_back({TCalendarLine::Kind::Free, slot.hour, slot.church, 0, QStringLiteral("wolna") + where});
            } else if (slot.collective()) {
                // The collective line gives the number of intentions and the church; a line for
                // each intention follows, so that every one can be opened separately.
                lines.push_back({TCalendarLine::Kind::Collective, slot.hour, slot.church, 0,
                                 QStringLiteral("zbiorowa (%1)").arg(slot.bookings.size()) + where, slot.proPopulo()});
                for (const TBooking& b : slot.bookings)
                    lines.push_back({TCalendarLine::Kind::Member, slot.hour, slot.church, b.id,
                                     b.text.simplified() + stipendMark(b), b.proPopulo});
            } else {
                // A Mass that is not collective can still hold more than one booking; each gets a
                // line of its own with the hour repeated.
                for (const TBooking& b : slot.bookings)
                    lines.push_back({TCalendarLine::Kind::Booked, slot.hour, slot.church, b.id,
                                     (b.proPopulo ? QStringLiteral("[za parafian] ") : QString()) + b.text.simplified() +
                                         stipendMark(b) + where,
                                     b.proPopulo});
            }
        }
        const bool inPeriod = m_view == TView::Week || day.month() == m_anchor.month();
        cell->SetWrap(m_view == TView::Week);
        cell->SetDay(day, inPeriod, lines, missingDays.contains(day));
        cell->show();
    }
    // The weeks share the height; what is left stays below them.
    const int weeks = days / 7;
    // Stretch factors stay with the grid's rows when cells are hidden. Going from a month to a
    // week, rows 2 to 6 must be set back to 0 or they would keep a share of the height.
    for (int row = 1; row <= 6; ++row)
        m_gridLayout->setRowStretch(row, row <= weeks ? 1 : 0);
    m_gridLayout->setRowStretch(7, 0);
    m_grid->setUpdatesEnabled(true);
}

TMassDayCell* TKalendarzMszy::Cell(const QDate& day) const
{
    for (TMassDayCell* cell : m_cells)
        if (cell->isVisibleTo(this) && cell->Day() == day)
            return cell;
    return nullptr;
}

QStringList TKalendarzMszy::MissingProPopulo() const
{
    QStringList days;
    for (int i = 0; i < lstProPopulo->count(); ++i)
        days << lstProPopulo->item(i)->text();
    return days;
}

void TKalendarzMszy::LineClicked(const QDate& day, int line)
{
    TMassDayCell* cell = Cell(day);
    if (!cell || line < 0 || line >= static_cast<int>(cell->Lines().size()))
        return;
    // Copied, not referenced: opening the form ends in Reload(), which replaces the lines of the
    // cell.
    const TCalendarLine l = cell->Lines()[static_cast<size_t>(line)];
    switch (l.kind) {
    case TCalendarLine::Kind::Free:
        NewIntention(day, l.hour, l.church, false);
        break;
    // A click on the collective line adds another intention to that Mass, with the same day, hour
    // and church and the flag already set.
    case TCalendarLine::Kind::Collective:
        NewIntention(day, l.hour, l.church, true);
        break;
    case TCalendarLine::Kind::Booked:
    case TCalendarLine::Kind::Member:
        OpenIntention(l.intention);
        break;
    }
}

void TKalendarzMszy::NewIntention(const QDate& day, const QTime& hour, const QVariant& church, bool collective)
{
    TdmfKIntencji module;
    // A null key, as there is no existing intention to load; the record is appended below.
    module.LimitToOneIntention(QVariant());
    RunEntry(module, [&](Dataset& q) {
        // The record must be appended before its fields are set. The church is set when the slot
        // has one, otherwise the field is left as append() made it.
        q.append();
        q.setValue(QStringLiteral("INT_DT_ODPRAWIENIA"), QDateTime(day, hour));
        if (!church.isNull())
            q.setValue(QStringLiteral("INT_KP_ID"), church);
        if (collective)
            q.setValue(QStringLiteral("INT_F_ZBIOROWA"), 1);
        return true;
    });
}

void TKalendarzMszy::OpenIntention(int id)
{
    TdmfKIntencji module;
    module.LimitToOneIntention(id);
    RunEntry(module, [](Dataset& q) {
        // Returning false skips the form, but RunEntry() still reloads, so the line of the removed
        // intention disappears from the calendar.
        if (q.isEmpty())  // another workstation removed it meanwhile
            return false;
        q.edit();
        return true;
    });
}

// The common course for new and existing intentions: start prepares the record in the opened query
// and decides whether the form is shown. The module belongs to the caller and must outlive the
// form bound to its query.
void TKalendarzMszy::RunEntry(TdmfKIntencji& module, const std::function<bool(Dataset&)>& start)
{
    Dataset* q = module.qryIntencje;
    TKIntencjiPoz entry(this);
    entry.BindToDataSet(&module, q);
    q->open();
    if (start(*q))
        ExecModal(entry);
    // Drops a record still being edited when the form closes, for example one appended and then
    // abandoned. The reload follows in either case, so the calendar shows what is stored.
    CancelIfEditing(q);
    Reload();
}

// ---------------------------------------------------------------------------------------

TSprawdzProPopulo::TSprawdzProPopulo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TSprawdzProPopulo"));
    setWindowTitle(QStringLiteral("Msze za parafian"));
    const QDate today = QDate::currentDate();
    // The initial range is the whole current year, so days still to come are listed too until a
    // Mass for the people is entered for them.
    dtpOd = new DateBox(QDate(today.year(), 1, 1), this);
    dtpOd->setObjectName(QStringLiteral("dtpOd"));
    dtpDo = new DateBox(QDate(today.year(), 12, 31), this);
    dtpDo->setObjectName(QStringLiteral("dtpDo"));
    auto* range = new QHBoxLayout;
    auto* fromLabel = new QLabel(QStringLiteral("Od:"), this);
    fromLabel->setBuddy(dtpOd);
    range->addWidget(fromLabel);
    range->addWidget(dtpOd);
    auto* toLabel = new QLabel(QStringLiteral("do:"), this);
    toLabel->setBuddy(dtpDo);
    range->addWidget(toLabel);
    range->addWidget(dtpDo);
    range->addStretch();
    lblWynik = new QLabel(this);
    lblWynik->setObjectName(QStringLiteral("lblWynik"));
    lstDni = new QListWidget(this);
    lstDni->setObjectName(QStringLiteral("lstDni"));
    auto* close = new QPushButton(QStringLiteral("&Zamknij"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addWidget(lblWynik);
    layout->addWidget(lstDni, 1);
    layout->addLayout(buttons);
    // Each change of a date checks again at once. The starting dates were set before these
    // connections existed, hence the explicit Check() at the end.
    connect(dtpOd, &DateBox::dateChanged, this, [this] { RunGuarded([this] { Check(); }); });
    connect(dtpDo, &DateBox::dateChanged, this, [this] { RunGuarded([this] { Check(); }); });
    resize(420, 480);
    Check();
}

void TSprawdzProPopulo::Check()
{
    // Cleared before the dates are compared, so that a reversed range does not leave the days of
    // the previous check on view.
    lstDni->clear();
    // A period ending before it begins has no Sunday at all: that is no finding of one.
    if (dtpOd->date() > dtpDo->date()) {
        lblWynik->setText(QStringLiteral("Data w polu „Od” jest późniejsza niż w polu „do”: popraw okres."));
        return;
    }
    const std::vector<QDate> days = DaysWithoutProPopulo(dtpOd->date(), dtpDo->date());
    for (const QDate& day : days)
        lstDni->addItem(ProPopuloText(day));
    // An empty result gets a sentence of its own, so that an empty list reads as a finding.
    lblWynik->setText(days.empty() ? QStringLiteral("Każda niedziela i święto okresu ma Mszę za parafian.")
                                   : QStringLiteral("Niedziele i święta bez Mszy za parafian: %1").arg(days.size()));
}

}  // namespace olvex
