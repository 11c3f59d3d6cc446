/*
 * Draws one cemetery's graves as coloured rectangles grouped by quarter, and finds a grave by the
 * surname of someone buried there. The first showing fills the cemetery box and calls Rysuj, which
 * reads the graves, rebuilds the scene and records each rectangle in m_items under its grave key.
 * Szukaj looks graves up in that map and redraws when the key is not there. Clicks travel from
 * PlanView through ClickGrave to GraveClicked, which by default opens the grave window and then
 * draws again. A redraw deletes the rectangles, so code holds on to grave keys across it, not item
 * pointers.
 */
#include "cemetery/plancmentarza.h"

#include <QAction>
#include <QCollator>
#include <QComboBox>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <map>

#include "cemetery/dmgroby.h"
#include "cemetery/groby.h"
#include "core/db/connection.h"
#include "core/text/formats.h"
#include "core/msg/messages.h"
#include "core/records/records.h"

namespace olvex {

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// A view whose click on a grave reports the grave's key.
class PlanView : public QGraphicsView {
public:
    // The callback stands in for a signal, as the class has no Q_OBJECT; it receives the key of
    // the clicked grave.
    PlanView(QGraphicsScene* scene, QWidget* parent, std::function<void(int)> clicked)
        : QGraphicsView(scene, parent), m_clicked(std::move(clicked))
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The base class finishes first, ending its hand drag, because the callback may clear the
        // scene.
        QGraphicsView::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton)
            return;
        // Items under the cursor come topmost first; quarter titles and frames carry no data under
        // key 0 and are passed over.
        for (QGraphicsItem* item : items(event->position().toPoint()))
            if (const QVariant key = item->data(0); key.isValid()) {
                m_clicked(key.toInt());
                // Leaving at once is required: the callback may have redrawn the plan, and the
                // remaining pointers in the list would then be dangling.
                return;
            }
    }

private:
    std::function<void(int)> m_clicked;
};

// One row of the query in Rysuj, which fills it by position, so the field order must match there.
// x and y are plan cells counted from 1, and a null paidUntil means no fee is recorded.
struct PlanGrave {
    int id, row, number, x, y, state, buried;
    QVariant paidUntil;
};

QString dayText(const QVariant& day)
{
    return shortDateText(day.toDate());
}

}  // namespace

// Four states have a colour of their own whatever was paid; for any other state the fee's standing
// on the given day decides, with grey for a standing that is neither expired nor expiring.
QColor PlanColour(const QVariant& state, const QVariant& paidUntil, const QDate& day)
{
    switch (state.toInt()) {
    case sgWolny: return QColor(0x7c, 0xc4, 0x6a);
    case sgZarezerwowany: return QColor(0x6a, 0x9f, 0xd8);
    case sgDoZamkniecia: return QColor(0xa0, 0x6a, 0xc8);
    case sgZamkniety: return QColor(0x55, 0x55, 0x55);
    default: break;
    }
    switch (FeeStanding(state, paidUntil, day)) {
    case TFeeStanding::Expired: return QColor(0xd9, 0x3b, 0x3b);
    case TFeeStanding::Expiring: return QColor(0xf0, 0x9a, 0x2a);
    default: return QColor(0xb8, 0xb8, 0xb8);
    }
}

TPlanCmentarza::TPlanCmentarza(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TPlanCmentarza"));
    setWindowTitle(u("Plan cmentarza"));
    // The redraw after the grave window returns lets a changed state or fee show in the colours.
    GraveClicked = [this](int graveId) {
        OpenGraveWindow(graveId, this);
        Rysuj();
    };
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    cbxCmentarz = new QComboBox(this);
    cbxCmentarz->setObjectName(QStringLiteral("cbxCmentarz"));
    cbxCmentarz->setToolTip(u("Cmentarz"));
    edtSzukaj = new QLineEdit(this);
    edtSzukaj->setObjectName(QStringLiteral("edtSzukaj"));
    edtSzukaj->setToolTip(u("Początek nazwiska pochowanego"));
    edtSzukaj->setClearButtonEnabled(true);
    btnSzukaj = new QPushButton(u("&Szukaj pochowanego"), this);
    btnSzukaj->setObjectName(QStringLiteral("btnSzukaj"));
    bar->addWidget(new QLabel(u("Cmentarz:"), this));
    bar->addWidget(cbxCmentarz, 2);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(u("Pochowany:"), this));
    bar->addWidget(edtSzukaj, 1);
    bar->addWidget(btnSzukaj);

    // The legend of the colours.
    auto* legend = new QHBoxLayout;
    legend->setContentsMargins(6, 0, 6, 4);
    const QDate today = TdmfGroby::Today();
    // The samples go through PlanColour, so the legend cannot drift from the plan. The occupied
    // ones differ only in the paid day: 1 January of next year, 31 December of this year, and
    // none.
    const std::pair<const char*, QColor> keys[] = {
        {"wolny", PlanColour(sgWolny, {}, today)},
        {"zarezerwowany", PlanColour(sgZarezerwowany, {}, today)},
        {"zajęty, opłacony", PlanColour(sgZajety, QDate(today.year() + 1, 1, 1), today)},
        {"opłata wygasa w tym roku", PlanColour(sgZajety, QDate(today.year(), 12, 31), today)},
        {"opłata wygasła", PlanColour(sgZajety, {}, today)},
        {"do zamknięcia", PlanColour(sgDoZamkniecia, {}, today)},
        {"zamknięty", PlanColour(sgZamkniety, {}, today)},
    };
    for (const auto& [caption, colour] : keys) {
        auto* swatch = new QLabel(this);
        swatch->setFixedSize(14, 14);
        swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #444;").arg(colour.name()));
        legend->addWidget(swatch);
        legend->addWidget(new QLabel(u(caption), this));
        legend->addSpacing(10);
    }
    legend->addStretch(1);

    scnPlan = new QGraphicsScene(this);
    gvPlan = new PlanView(scnPlan, this, [this](int id) { ClickGrave(id); });
    gvPlan->setObjectName(QStringLiteral("gvPlan"));
    gvPlan->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    gvPlan->setDragMode(QGraphicsView::ScrollHandDrag);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addLayout(legend);
    layout->addWidget(gvPlan, 1);

    m_menu = new QMenu(u("&Plan cmentarza"), this);
    QAction* actOdswiez = m_menu->addAction(u("&Odśwież"));
    actOdswiez->setObjectName(QStringLiteral("actOdswiez"));
    actOdswiez->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    // Adding the action to the window as well makes its shortcut work without the menu being open
    // or placed in a menu bar.
    addAction(actOdswiez);
    connect(actOdswiez, &QAction::triggered, this, [this] { RunGuarded([this] { Rysuj(); }); });
    QAction* actSzukaj = m_menu->addAction(u("&Szukaj pochowanego"));
    actSzukaj->setObjectName(QStringLiteral("actSzukaj"));
    actSzukaj->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    addAction(actSzukaj);
    connect(actSzukaj, &QAction::triggered, edtSzukaj, [this] { edtSzukaj->setFocus(); });
    connect(btnSzukaj, &QPushButton::clicked, this, [this] { RunGuarded([this] { Szukaj(edtSzukaj->text()); }); });
    // Enter goes through the button, so both ways of searching share one guarded call.
    connect(edtSzukaj, &QLineEdit::returnPressed, btnSzukaj, &QPushButton::click);
    // activated fires only on the user's choice, so filling the box or switching it from Szukaj
    // does not cause a second drawing.
    connect(cbxCmentarz, &QComboBox::activated, this, [this] { RunGuarded([this] { Rysuj(); }); });
    resize(1000, 600);
}

void TPlanCmentarza::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, such as restoring a minimised window; only
    // the first showing by the program loads the plan.
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        RunGuarded([this] {
            fillCemeteries();
            Rysuj();
        });
    }
    QWidget::showEvent(event);
}

// Lists only cemeteries that have at least one grave, with the key as item data. The first one
// added to the emptied box becomes the current one.
void TPlanCmentarza::fillCemeteries()
{
    cbxCmentarz->clear();
    for (const QVariantList& r : cnMain().selectRows(QStringLiteral(
             "SELECT mpz_id, mpz_okreslenie FROM miejsca_spocz_zm WHERE EXISTS (SELECT 1 FROM groby WHERE grb_mpz_id = mpz_id)"
             " ORDER BY mpz_lp, mpz_okreslenie")))
        cbxCmentarz->addItem(r.value(1).toString(), r.value(0));
}

void TPlanCmentarza::Rysuj()
{
    if (cbxCmentarz->count() == 0)
        fillCemeteries();
    // Clearing the scene deletes its rectangles, so the map pointing at them is emptied in the
    // same step, before the early return below.
    scnPlan->clear();
    m_items.clear();
    const QVariant cemetery = cbxCmentarz->currentData();
    if (!cemetery.isValid())
        return;
    // One statement for the whole cemetery; the quarters in the Polish order with numbers
    // compared as numbers (2 before 10).
    QCollator collator{QLocale(QLocale::Polish, QLocale::Poland)};
    collator.setNumericMode(true);
    // The comparator refers to the collator, which must therefore outlive the map. Quarter names
    // it finds equal share one group under the first name read.
    std::map<QString, std::vector<PlanGrave>, std::function<bool(const QString&, const QString&)>> quarters(
        [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    // Exhumed persons are left out of the count, and the latest paid day over all fees counts. No
    // ordering is needed, since the cell alone places a grave.
    for (const QVariantList& r : cnMain().selectRows(
             QStringLiteral("SELECT g.grb_id, g.grb_kwatera, g.grb_rzad, g.grb_numer, g.grb_plan_x, g.grb_plan_y, g.grb_stan,"
                            " (SELECT COUNT(*) FROM pochowani WHERE pch_grb_id = g.grb_id AND pch_dt_ekshumacji IS NULL),"
                            " (SELECT MAX(ozg_do) FROM oplaty_za_groby WHERE ozg_grb_id = g.grb_id)"
                            " FROM groby g WHERE g.grb_mpz_id = :mpz"),
             {{QStringLiteral("mpz"), cemetery}})) {
        // A missing plan coordinate falls back separately: the number serves as column and the row
        // as line, so row 2, number 5 without a position lands in cell (5, 2).
        const int row = r[2].toInt(), number = r[3].toInt();
        quarters[r[1].toString()].push_back({r[0].toInt(), row, number, r[4].isNull() ? number : r[4].toInt(),
                                             r[5].isNull() ? row : r[5].toInt(), r[6].toInt(), r[7].toInt(), r[8]});
    }
    const QDate today = TdmfGroby::Today();
    constexpr int kGap = 3, kQuarterGap = 36, kTitle = 24, kWrapWidth = 1600;
    int left = 0, top = 0, bandHeight = 0;
    QFont titleFont = font();
    titleFont.setBold(true);
    for (const auto& [quarter, graves] : quarters) {
        // The grid reaches to the largest coordinates used, so unoccupied cells stay as gaps.
        int columns = 1, rows = 1;
        for (const PlanGrave& g : graves) {
            columns = std::max(columns, g.x);
            rows = std::max(rows, g.y);
        }
        const int width = columns * (kCellWidth + kGap);
        const int height = kTitle + rows * (kCellHeight + kGap);
        // Quarters run left to right in bands. With widths of 700 they start at 0 and 736; the
        // third would end at 1472 + 700 = 2172, past 1600, and opens a new band below the tallest
        // quarter. Testing left keeps a quarter wider than the limit from skipping an empty band.
        if (left > 0 && left + width > kWrapWidth) {
            left = 0;
            top += bandHeight + kQuarterGap;
            bandHeight = 0;
        }
        auto* title = scnPlan->addSimpleText(u("Kwatera %1").arg(quarter), titleFont);
        title->setPos(left, top);
        // The offsets leave 4 units around the cells on every side; the extra 5 makes up for the
        // shift of 4 and the gap of 3 already counted after the last cell.
        scnPlan->addRect(left - 4, top + kTitle - 4, width + 5, height - kTitle + 5, QPen(Qt::darkGray), Qt::NoBrush);
        for (const PlanGrave& g : graves) {
            auto* item = scnPlan->addRect(0, 0, kCellWidth, kCellHeight, QPen(Qt::black),
                                          QBrush(PlanColour(g.state, g.paidUntil, today)));
            item->setPos(left + (g.x - 1) * (kCellWidth + kGap), top + kTitle + (g.y - 1) * (kCellHeight + kGap));
            // PlanView reads the grave's key from this slot.
            item->setData(0, g.id);
            item->setFlag(QGraphicsItem::ItemIsSelectable);
            item->setToolTip(u("Kwatera %1, rząd %2, nr %3\n%4%5\npochowanych: %6")
                                 .arg(quarter)
                                 .arg(g.row)
                                 .arg(g.number)
                                 .arg(StanGrobuText(g.state),
                                      g.paidUntil.isNull() ? QString() : u(", opłacony do ") + dayText(g.paidUntil))
                                 .arg(g.buried));
            m_items.insert(g.id, item);
        }
        left += width + kQuarterGap;
        bandHeight = std::max(bandHeight, height);
    }
    // Set explicitly because a scene's automatic rectangle grows but never shrinks, which would
    // leave a small cemetery with the scroll area of a larger one.
    scnPlan->setSceneRect(scnPlan->itemsBoundingRect().adjusted(-10, -10, 10, 10));
}

// Returns true only when a grave was found, selected and centred; a blank surname ends quietly,
// and an unknown one with a message.
bool TPlanCmentarza::Szukaj(const QString& surname)
{
    if (surname.trimmed().isEmpty())
        return false;
    TGraveFilter filter;
    filter.buried = surname.trimmed();
    // The first match by cemetery, quarter, row and number is taken, so repeating a search over
    // unchanged data leads to the same grave.
    const QVariant grave = cnMain().selectValue(
        QStringLiteral("SELECT FIRST 1 g.grb_id, g.grb_mpz_id FROM groby g ") + TdmfGroby::FilterWhere(filter) +
            QStringLiteral(" ORDER BY g.grb_mpz_id, g.grb_kwatera, g.grb_rzad, g.grb_numer"),
        {{QStringLiteral("f_pochowany"), filter.buried}});
    if (grave.isNull()) {
        ShowInfo(u("Nie znaleziono pochowanego o nazwisku zaczynającym się od \"%1\".").arg(surname.trimmed()));
        return false;
    }
    const int id = grave.toInt();
    if (!m_items.contains(id)) {
        // The grave lies in another cemetery: that one is drawn.
        const QVariant cemetery = cnMain().selectValue(QStringLiteral("SELECT grb_mpz_id FROM groby WHERE grb_id = :id"),
                                                       {{QStringLiteral("id"), id}});
        // Changing the index in code does not emit activated, hence the explicit drawing, which
        // also refills m_items for the lookup below.
        cbxCmentarz->setCurrentIndex(cbxCmentarz->findData(cemetery));
        Rysuj();
    }
    QGraphicsRectItem* item = m_items.value(id);
    if (!item)
        return false;
    scnPlan->clearSelection();
    item->setSelected(true);
    item->setPen(QPen(Qt::blue, 3));
    gvPlan->centerOn(item);
    return true;
}

// The guard covers whatever handler is set, and an empty GraveClicked makes clicks do nothing.
void TPlanCmentarza::ClickGrave(int graveId)
{
    RunGuarded([&] {
        if (GraveClicked)
            GraveClicked(graveId);
    });
}

}  // namespace olvex
