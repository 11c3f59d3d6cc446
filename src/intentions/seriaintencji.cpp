/*
 * Plans, saves, moves or cancels a whole series of Masses from one dialog. Each change of an input
 * runs Replan, which reads the widgets through Request, has PlanRequest lay out the days and shows
 * them row by row with a verdict below. The plan kept in m_plan is the one written, and the save
 * button is enabled just while that plan has days and no conflict; Save plans once more and relies
 * on that state. Save and CancelAll set m_series and close the window only when their work ended
 * without an exception.
 */
#include "intentions/seriaintencji.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/db/dberror.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "forms/numberspinbox.h"
#include "intentions/dmintencje.h"

namespace olvex {

namespace {

const QLocale& polish()
{
    static const QLocale locale(QLocale::Polish, QLocale::Poland);
    return locale;
}

}  // namespace

// The inputs are filled before any signal is connected, so setting their first values plans
// nothing; the single Replan() at the end makes the first plan. A null existing means a new
// series, any other value the number of a stored one.
TSeriaIntencji::TSeriaIntencji(const TSeriesRequest& initial, const QVariantMap& values, const QVariant& existing,
                               QWidget* parent)
    : QDialog(parent), m_values(values), m_existing(existing)
{
    setObjectName(QStringLiteral("TSeriaIntencji"));
    setWindowTitle(existing.isNull() ? QStringLiteral("Seria intencji")
                                     : QStringLiteral("Seria intencji nr %1").arg(existing.toInt()));
    auto* form = new QFormLayout;
    cbxRodzaj = new QComboBox(this);
    cbxRodzaj->setObjectName(QStringLiteral("cbxRodzaj"));
    cbxRodzaj->addItem(QStringLiteral("Msze gregoriańskie (30 dni)"), static_cast<int>(TSeriesKind::Gregorian));
    cbxRodzaj->addItem(QStringLiteral("Co tydzień"), static_cast<int>(TSeriesKind::Weekly));
    cbxRodzaj->addItem(QStringLiteral("W pierwsze piątki miesiąca"), static_cast<int>(TSeriesKind::FirstFriday));
    cbxRodzaj->addItem(QStringLiteral("W pierwsze soboty miesiąca"), static_cast<int>(TSeriesKind::FirstSaturday));
    cbxRodzaj->setCurrentIndex(cbxRodzaj->findData(static_cast<int>(initial.kind)));
    dtpOd = new DateBox(initial.from, this);
    dtpOd->setObjectName(QStringLiteral("dtpOd"));
    tmeGodzina = new TimeBox(initial.hour, this);
    tmeGodzina->setObjectName(QStringLiteral("tmeGodzina"));
    cbxDzienTyg = new QComboBox(this);
    cbxDzienTyg->setObjectName(QStringLiteral("cbxDzienTyg"));
    for (int day = 1; day <= 7; ++day)
        cbxDzienTyg->addItem(polish().standaloneDayName(day), day);
    // Monday is at index 0 and Sunday at 6, hence the minus one. A weekday below 1 counts as not
    // given: 0 with a first day on a Wednesday gives 3 - 1 = 2, Wednesday. Without a valid first
    // day either, it is Monday.
    cbxDzienTyg->setCurrentIndex(
        (initial.weekday >= 1 ? initial.weekday : (initial.from.isValid() ? initial.from.dayOfWeek() : 1)) - 1);
    spnIle = new NumberSpinBox(this);
    spnIle->setObjectName(QStringLiteral("spnIle"));
    // The range goes before the value, as a spin box clamps a value to the range in force when it
    // is set.
    spnIle->setRange(1, 120);
    spnIle->setValue(initial.count);
    form->addRow(QStringLiteral("Rodzaj serii:"), cbxRodzaj);
    form->addRow(QStringLiteral("Od dnia:"), dtpOd);
    form->addRow(QStringLiteral("Godzina:"), tmeGodzina);
    form->addRow(QStringLiteral("Dzień tygodnia:"), cbxDzienTyg);
    form->addRow(QStringLiteral("Ile razy:"), spnIle);

    grdPlan = new QTableWidget(0, 4, this);
    grdPlan->setObjectName(QStringLiteral("grdPlan"));
    grdPlan->setHorizontalHeaderLabels(
        {QStringLiteral("Nr"), QStringLiteral("Dzień"), QStringLiteral("Godzina"), QStringLiteral("Uwagi")});
    grdPlan->verticalHeader()->hide();
    grdPlan->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPlan->setSelectionMode(QAbstractItemView::NoSelection);
    grdPlan->horizontalHeader()->setStretchLastSection(true);
    grdPlan->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    grdPlan->setColumnWidth(0, 40);
    grdPlan->setColumnWidth(1, 190);
    grdPlan->setColumnWidth(2, 60);
    lblStan = new QLabel(this);
    lblStan->setObjectName(QStringLiteral("lblStan"));
    lblStan->setWordWrap(true);

    btnZapisz = new QPushButton(existing.isNull() ? QStringLiteral("&Zapisz serię") : QStringLiteral("&Przesuń serię"), this);
    btnZapisz->setObjectName(QStringLiteral("btnZapisz"));
    btnOdwolaj = new QPushButton(QStringLiteral("&Odwołaj serię"), this);
    btnOdwolaj->setObjectName(QStringLiteral("btnOdwolaj"));
    btnOdwolaj->setVisible(!existing.isNull());
    btnAnuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnZapisz);
    buttons->addWidget(btnOdwolaj);
    buttons->addWidget(btnAnuluj);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(grdPlan, 1);
    layout->addWidget(lblStan);
    layout->addLayout(buttons);

    // A stored series keeps its kind and length; only its first day and hour move.
    if (!existing.isNull()) {
        // Replan() sets the weekday and the count enabled or not on each run and tests m_existing
        // itself for that; the kind is locked here alone.
        cbxRodzaj->setEnabled(false);
        cbxDzienTyg->setEnabled(false);
        spnIle->setEnabled(false);
    }
    const auto replan = [this] { Replan(); };
    connect(cbxRodzaj, &QComboBox::currentIndexChanged, this, replan);
    connect(dtpOd, &DateBox::dateChanged, this, replan);
    connect(tmeGodzina, &TimeBox::timeChanged, this, replan);
    connect(cbxDzienTyg, &QComboBox::currentIndexChanged, this, replan);
    connect(spnIle, &QSpinBox::valueChanged, this, replan);
    connect(btnZapisz, &QPushButton::clicked, this, [this] { Save(); });
    connect(btnOdwolaj, &QPushButton::clicked, this, [this] { CancelAll(); });
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    resize(620, 640);
    Replan();
}

TSeriesRequest TSeriaIntencji::Request() const
{
    TSeriesRequest r;
    r.kind = static_cast<TSeriesKind>(cbxRodzaj->currentData().toInt());
    r.from = dtpOd->date();
    // Seconds are cut off because QTime compares down to the millisecond: 07:30:20 would not equal
    // a Mass hour of 07:30.
    r.hour = QTime(tmeGodzina->time().hour(), tmeGodzina->time().minute());
    r.weekday = cbxDzienTyg->currentData().toInt();
    // Replan() calls this before it corrects the spin box, so the thirty cannot be read from
    // there.
    r.count = r.kind == TSeriesKind::Gregorian ? kGregorianMasses : spnIle->value();
    r.church = m_values.value(QStringLiteral("INT_KP_ID"));
    r.collective = m_values.value(QStringLiteral("INT_F_ZBIOROWA")).toInt() == 1;
    return r;
}

void TSeriaIntencji::Replan()
{
    const TSeriesRequest r = Request();
    spnIle->setEnabled(m_existing.isNull() && r.kind != TSeriesKind::Gregorian);
    cbxDzienTyg->setEnabled(m_existing.isNull() && r.kind == TSeriesKind::Weekly);
    // Without the blocker setValue would emit valueChanged and start a second Replan() inside this
    // one. The count typed before is overwritten: 12 weeks, switched to Gregorian and back, return
    // as 30.
    if (r.kind == TSeriesKind::Gregorian && spnIle->value() != kGregorianMasses) {
        const QSignalBlocker quiet(spnIle);
        spnIle->setValue(kGregorianMasses);
    }
    m_plan = PlanRequest(r, m_existing);
    // Surplus rows of a longer earlier plan go here, and setItem below deletes the item it
    // replaces, so no text or red colour outlives its plan.
    grdPlan->setRowCount(static_cast<int>(m_plan.size()));
    int conflicts = 0, moved = 0;
    for (int i = 0; i < static_cast<int>(m_plan.size()); ++i) {
        const TPlannedMass& p = m_plan[static_cast<size_t>(i)];
        const auto cell = [this, i](int column, const QString& text) {
            grdPlan->setItem(i, column, new QTableWidgetItem(text));
        };
        cell(0, QString::number(p.number));
        cell(1, polish().toString(p.day, QStringLiteral("dd.MM.yyyy, dddd")));
        cell(2, p.ok() ? p.mass.time().toString(QStringLiteral("HH:mm")) : QString());
        // The remark is set before the colouring loop, since item() returns null for a cell
        // without an item. A day counts as a conflict or as moved, not as both.
        if (!p.ok()) {
            cell(3, QStringLiteral("brak wolnej godziny: ") + p.conflict);
            for (int c = 0; c < 4; ++c)
                grdPlan->item(i, c)->setForeground(Qt::red);
            ++conflicts;
        } else if (p.moved) {
            cell(3, QStringLiteral("o %1 zajęta, wolna godzina tego dnia").arg(r.hour.toString(QStringLiteral("HH:mm"))));
            ++moved;
        } else {
            cell(3, QString());
        }
    }
    // The gravest state wins: of 10 days with 2 in conflict and 3 moved, the label names only the
    // 2. Save() puts this text into its error message.
    if (m_plan.empty())
        lblStan->setText(QStringLiteral("Seria nie ma żadnego dnia."));
    else if (conflicts)
        lblStan->setText(QStringLiteral("Dni bez wolnej godziny: %1. Zmień dzień początkowy lub godzinę; nic nie "
                                        "zostanie zapisane, dopóki seria ma kolizje.").arg(conflicts));
    else if (moved)
        lblStan->setText(QStringLiteral("Wszystkie dni mają wolną godzinę (%1 o innej godzinie).").arg(moved));
    else
        lblStan->setText(QStringLiteral("Wszystkie dni mają wolną godzinę."));
    btnZapisz->setEnabled(!m_plan.empty() && conflicts == 0);
}

void TSeriaIntencji::Save()
{
    Replan();  // what another workstation booked meanwhile counts
    // The button was enabled when clicked, but the plan just made may have turned it off; the
    // window then stays open with the new plan shown.
    if (m_plan.empty() || !btnZapisz->isEnabled()) {
        ShowError(QStringLiteral("Seria nie została zapisana: ") + lblStan->text());
        return;
    }
    try {
        const TSeriesRequest r = Request();
        if (m_existing.isNull()) {
            m_series = SaveSeries(r, m_plan, m_values);
        } else {
            MoveSeries(m_existing.toInt(), m_plan, r.from, r.hour);
            m_series = m_existing;
        }
    } catch (const std::exception& e) {
        HandlePostError(TdmfKIntencji::NominativeName, e);
        return;
    }
    accept();
}

// Reached through btnOdwolaj, which is hidden for a new series, so m_existing holds a number here.
void TSeriaIntencji::CancelAll()
{
    const size_t count = SeriesIntentions(m_existing.toInt()).size();
    if (!AskYesNo(QStringLiteral("Odwołać całą serię (intencji: %1)? Wszystkie jej intencje zostaną usunięte z "
                                 "Księgi Intencji.").arg(count)))
        return;
    try {
        CancelSeries(m_existing.toInt());
    } catch (const db::DbError& e) {
        if (e.sqlCode() == -530)
            DeleteErrorMessage(TdmfKIntencji::GenitiveName);
        else
            ShowError(e.message());
        return;
    }
    // A move also ends with m_series set and accept(); this flag tells the caller that the series
    // was cancelled instead.
    m_cancelled = true;
    m_series = m_existing;
    accept();
}

}  // namespace olvex
