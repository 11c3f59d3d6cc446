/*
 * Lists one person's register entries in a dialog and opens the print window for the chosen one. A
 * single UNION query gives a row per entry, and each row carries its own key and the class name of
 * its print window, so printing needs no branch per register. The constructor binds the person,
 * opens the query and ties both the button and a double click to PrintChosen, which takes the
 * window's name from ChosenPrint and passes on the entry's key.
 */
#include "people/personcertificates.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "forms/dbgrid.h"
#include "printing/printdlg.h"

namespace olvex {

namespace {

// Every entry of the person in the registers, with the certificate's print window.
const QString kEntriesSql = QStringLiteral(
    "SELECT 'Księga Ochrzczonych' ksiega, 'ochrzczony(a)' rola, ch_rok rok, ch_lp nr, ch_data data_wpisu, ch_id wpis, "
    "'Świadectwo chrztu' swiadectwo, 'TprtSwiadectwoChrztu' wydruk FROM chrzty WHERE ch_o_id = :o "
    "UNION ALL SELECT 'Księga Bierzmowanych', 'bierzmowany(a)', bie_rok, bie_lp, bie_dt, bie_id, "
    "'Świadectwo bierzmowania', 'TprtSwiadectwoBierzmowania' FROM bierzmowania WHERE bie_o_id = :o "
    "UNION ALL SELECT 'Księga Zaślubionych', 'mąż', slb_rok, slb_lp, slb_data, slb_id, 'Świadectwo ślubu', "
    "'TprtSwiadectwoSlubu' FROM sluby WHERE slb_maz_o_id = :o "
    "UNION ALL SELECT 'Księga Zaślubionych', 'żona', slb_rok, slb_lp, slb_data, slb_id, 'Świadectwo ślubu', "
    "'TprtSwiadectwoSlubu' FROM sluby WHERE slb_zona_o_id = :o "
    "UNION ALL SELECT 'Księga Zmarłych', 'zmarły(a)', zgn_rok, zgn_lp, zgn_dt, zgn_id, 'Zaświadczenie o pogrzebie', "
    "'TprtZaswiadczenieOPogrzebie' FROM zgony WHERE zgn_o_id = :o "
    "UNION ALL SELECT 'Księga Pierwszych Komunii', 'dziecko', pkm_rok, pkm_lp, pkm_dt, pkm_id, "
    "'Zaświadczenie o Pierwszej Komunii', 'TprtZaswiadczeniePKomunii' FROM pierwsze_komunie WHERE pkm_o_id = :o "
    "ORDER BY 5, 1");

}  // namespace

TSwiadectwaOsoby::TSwiadectwaOsoby(const QVariant& person, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TSwiadectwaOsoby"));
    setWindowTitle(QStringLiteral("Świadectwa osoby"));
    // Without a main connection the dataset gets null and the window is still built; the open
    // further down is then skipped and the print button stays disabled.
    qryWpisy = new Dataset(HasMainConnection() ? &cnMain() : nullptr, this);
    qryWpisy->setObjectName(QStringLiteral("qryWpisy"));
    qryWpisy->setSql(kEntriesSql);
    // The same :o stands in all six branches of the union, so a marriage is found from the
    // husband's side as well as the wife's.
    qryWpisy->setParam(QStringLiteral("o"), person);
    grdWpisy = new DbGrid(this);
    grdWpisy->setObjectName(QStringLiteral("grdWpisy"));
    grdWpisy->setRowSelect(true);
    // WPIS and WYDRUK are selected but get no column here; PrintChosen and ChosenPrint read them
    // from the current row.
    grdWpisy->setDataset(qryWpisy, {{.field = QStringLiteral("KSIEGA"), .title = QStringLiteral("Księga"),
                                     .width = 170},
                                    {.field = QStringLiteral("ROLA"), .title = QStringLiteral("Jako"), .width = 100},
                                    {.field = QStringLiteral("ROK"), .title = QStringLiteral("Rok"), .width = 50},
                                    {.field = QStringLiteral("NR"), .title = QStringLiteral("Nr"), .width = 45},
                                    {.field = QStringLiteral("DATA_WPISU"), .title = QStringLiteral("Data"),
                                     .width = 85},
                                    {.field = QStringLiteral("SWIADECTWO"), .title = QStringLiteral("Świadectwo"),
                                     .width = 200}});
    btnDrukuj = new QPushButton(QStringLiteral("&Drukuj świadectwo..."), this);
    btnDrukuj->setObjectName(QStringLiteral("btnDrukuj"));
    btnDrukuj->setToolTip(QStringLiteral("Drukuj świadectwo z wybranego wpisu"));
    // Push buttons in a QDialog are auto-default, so Enter could press this one and start a print
    // unasked.
    btnDrukuj->setAutoDefault(false);
    btnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    btnZamknij->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDrukuj);
    buttons->addStretch(1);
    buttons->addWidget(btnZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Wpisy osoby w księgach parafii:"), this));
    layout->addWidget(grdWpisy, 1);
    layout->addLayout(buttons);
    connect(btnDrukuj, &QPushButton::clicked, this, [this] { RunGuarded([this] { PrintChosen(); }); });
    connect(grdWpisy, &QAbstractItemView::doubleClicked, this, [this] { RunGuarded([this] { PrintChosen(); }); });
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);
    if (qryWpisy->connection())
        qryWpisy->open();
    // Decided once, after the open, since the class does not run the query again.
    btnDrukuj->setEnabled(qryWpisy->isActive() && !qryWpisy->isEmpty());
    resize(700, 320);
}

QString TSwiadectwaOsoby::ChosenPrint() const
{
    if (!qryWpisy->isActive() || qryWpisy->isEmpty())
        return {};
    // The names are literals of unequal length in one union column and can come back padded with
    // blanks, which would spoil a lookup by name.
    return qryWpisy->text(QStringLiteral("WYDRUK")).trimmed();
}

void TSwiadectwaOsoby::PrintChosen()
{
    // A double click reaches this point even while the button is disabled, so the empty name has
    // to be handled here too.
    const QString print = ChosenPrint();
    if (print.isEmpty())
        return;
    // The key is read before the window opens and captured by value, so the callback does not
    // depend on the grid's current row.
    const QVariant entry = qryWpisy->value(QStringLiteral("WPIS"));
    ShowPrintForm(print, [entry](TbcPrintDlg& window) { window.SetKey(entry); });
}

}  // namespace olvex
