/*
 * Shows and prints the book of issued certificates, one year of issue at a time. The year box
 * drives the window: FormShow fills it, reload reads the chosen year into qrySwiadectwa, and the
 * duplicate and source entry commands work on the current row. The kind number in wsw_rodzaj
 * decides which print a duplicate uses and which register module and entry window OpenSource
 * builds. The printed book has a query of its own over the same table and joins some of its texts
 * in calculated fields.
 */
#include "registers/wydaneswiadectwa.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "forms/dbgrid.h"
#include "forms/exportcsv.h"
#include "forms/modal.h"
#include "forms/register.h"
#include "printing/printdlg.h"
#include "registers/certificateprints.h"
#include "registers/dmbierzmowania.h"
#include "registers/dmchrzty.h"
#include "registers/dmpkomunii.h"
#include "registers/dmsluby.h"
#include "registers/dmzgony.h"
#include "registers/kbierzmowanych.h"
#include "registers/kochrzczonych.h"
#include "registers/kpkomunii.h"
#include "registers/kzaslubionych.h"
#include "registers/kzmarlych.h"

namespace olvex {

namespace {

// The table is joined to itself so that a duplicate can show the number of the certificate it
// repeats; for other rows the left join leaves wsw_duplikat_numeru null. Rows are ordered by the
// number wsw_nr and not by the joined text, so 10/2024 stands above 9/2024, which a text order
// would turn round.
QString bookSelect()
{
    return QStringLiteral(
        "SELECT w.wsw_id, w.wsw_rok, w.wsw_nr, w.wsw_nr || '/' || w.wsw_rok wsw_numer, w.wsw_data, w.wsw_rodzaj, "
        "DECODE(w.wsw_rodzaj, 1, 'chrztu', 2, 'bierzmowania', 3, 'ślubu', 4, 'o pogrzebie', 5, 'o Pierwszej Komunii') "
        "wsw_rodzaj_tekst, w.wsw_rejestr, w.wsw_wpis_id, w.wsw_osoba, w.wsw_wnioskodawca, w.wsw_cel, w.wsw_wystawil, "
        "w.wsw_uc, w.wsw_duplikat_wsw_id, o.wsw_nr || '/' || o.wsw_rok wsw_duplikat_numeru "
        "FROM wydane_swiadectwa w LEFT JOIN wydane_swiadectwa o ON o.wsw_id = w.wsw_duplikat_wsw_id "
        "WHERE w.wsw_rok = :rok ORDER BY w.wsw_nr DESC");
}

}  // namespace

TWydaneSwiadectwa::TWydaneSwiadectwa(QWidget* parent)
    : TbcListWindow(TListKind::Browse, QStringLiteral("&Wydane świadectwa"), parent)
{
    setObjectName(QStringLiteral("TWydaneSwiadectwa"));
    SetCaption(QStringLiteral("Wydane świadectwa"));
    qrySwiadectwa = new Dataset(HasMainConnection() ? &cnMain() : nullptr, this);
    qrySwiadectwa->setObjectName(QStringLiteral("qrySwiadectwa"));
    qrySwiadectwa->setSql(bookSelect());
    qrySwiadectwa->setParam(QStringLiteral("rok"), QDate::currentDate().year());
    SetDataSet(qrySwiadectwa);
    SetColumns({{.field = QStringLiteral("WSW_NUMER"), .title = QStringLiteral("L.dz."), .width = 70},
                {.field = QStringLiteral("WSW_DATA"), .title = QStringLiteral("Data wydania"), .width = 90},
                {.field = QStringLiteral("WSW_RODZAJ_TEKST"), .title = QStringLiteral("Świadectwo"), .width = 120},
                {.field = QStringLiteral("WSW_OSOBA"), .title = QStringLiteral("Dla kogo"), .width = 180},
                {.field = QStringLiteral("WSW_WNIOSKODAWCA"), .title = QStringLiteral("Wnioskodawca"), .width = 140},
                {.field = QStringLiteral("WSW_CEL"), .title = QStringLiteral("Cel"), .width = 160},
                {.field = QStringLiteral("WSW_WYSTAWIL"), .title = QStringLiteral("Wystawił"), .width = 140},
                {.field = QStringLiteral("WSW_UC"), .title = QStringLiteral("Użytkownik"), .width = 90},
                {.field = QStringLiteral("WSW_DUPLIKAT_NUMERU"), .title = QStringLiteral("Duplikat świadectwa"),
                 .width = 110}});
    RefreshKeyField = QStringLiteral("WSW_ID");

    cbxRok = new QComboBox(this);
    cbxRok->setObjectName(QStringLiteral("cbxRok"));
    cbxRok->setToolTip(QStringLiteral("Rok wydania"));
    // Picking a year reads the book again at once. fillYears blocks this signal while it refills
    // the box, or its changes of index would start queries of their own.
    connect(cbxRok, &QComboBox::currentIndexChanged, this, [this] { RunGuarded([this] { reload(); }); });

    actDuplikat = MakeAction(QStringLiteral("actDuplikat"), QStringLiteral("&Duplikat..."),
                             QStringLiteral("Drukuj ponownie wybrane świadectwo jako duplikat"), QStringLiteral("Ctrl+D"),
                             [this] { duplicate(); });
    actDrukuj = MakeAction(QStringLiteral("actDrukuj"), QStringLiteral("&Drukuj księgę..."),
                           QStringLiteral("Drukuj księgę wydanych świadectw za wybrany rok"), QStringLiteral("Ctrl+P"),
                           [this] {
                               const int year = cbxRok->currentData().toInt();
                               ShowPrintForm(QStringLiteral("TprtWydaneSwiadectwa"),
                                             [year](TbcPrintDlg& window) { window.SetYear(year); });
                           });
    Lay(tlbrMain, {DataSetFirst1, DataSetPrior1, DataSetNext1, DataSetLast1, nullptr, actSearch, DataSetRefresh1,
                   nullptr, actDuplikat, actDrukuj});
    auto* pnlRok = new QWidget(this);
    auto* row = new QHBoxLayout(pnlRok);
    row->setContentsMargins(4, 2, 4, 2);
    auto* lblRok = new QLabel(QStringLiteral("&Rok:"), pnlRok);
    lblRok->setBuddy(cbxRok);
    row->addWidget(lblRok);
    row->addWidget(cbxRok);
    row->addStretch();
    // Inserting at the grid's own index pushes the grid down one place, so the year row lands
    // right above it.
    m_layout->insertWidget(m_layout->indexOf(grdMain), pnlRok);
    Lay(m_windowMenu, {DataSetFirst1, DataSetPrior1, DataSetNext1, DataSetLast1, nullptr, actSearch, DataSetRefresh1,
                       nullptr, actDuplikat, actDrukuj});
    Lay(pmnGrid, {actDuplikat});
    actEksport = AddExportCommand(this, grdMain, m_windowMenu);
    grdMainDblClick = [this] { OpenSource(); };
    resize(1000, 480);
}

// The years come first because reload takes its year from the box; as the box is silent during the
// fill, the book is read once.
void TWydaneSwiadectwa::FormShow()
{
    fillYears();
    reload();
}

// Offers the years that have certificates, newest first, with the current year put in front if it
// has none yet, so even an empty table gives one item and the findData below has something to
// find. With 2022 and 2021 in the table and 2024 running, the box holds 2024, 2022, 2021. The
// choice goes back to the current year, so a year set by SetYear lasts only until the next run.
void TWydaneSwiadectwa::fillYears()
{
    const QSignalBlocker quiet(cbxRok);
    const int current = QDate::currentDate().year();
    cbxRok->clear();
    QList<int> years;
    for (const QVariantList& r :
         cnMain().selectRows(QStringLiteral("SELECT DISTINCT wsw_rok FROM wydane_swiadectwa ORDER BY wsw_rok DESC")))
        years << r.value(0).toInt();
    if (!years.contains(current))
        years.prepend(current);
    for (int year : years)
        cbxRok->addItem(QString::number(year), year);
    cbxRok->setCurrentIndex(cbxRok->findData(current));
}

// A year without certificates is added at the end of the box, since only an existing item can be
// chosen. The explicit reload serves a year that is already chosen: the index then does not change
// and the box sends no signal.
void TWydaneSwiadectwa::SetYear(int year)
{
    if (cbxRok->findData(year) < 0)
        cbxRok->addItem(QString::number(year), year);
    cbxRok->setCurrentIndex(cbxRok->findData(year));
    reload();
}

// A box without items, as before the first fillYears, has no valid data, and the current year is
// used instead. The query is closed before its parameter changes and then opened for the new year.
void TWydaneSwiadectwa::reload()
{
    const int year = cbxRok->currentData().isValid() ? cbxRok->currentData().toInt() : QDate::currentDate().year();
    qrySwiadectwa->close();
    qrySwiadectwa->setParam(QStringLiteral("rok"), year);
    qrySwiadectwa->open();
    UpdateActions();
}

void TWydaneSwiadectwa::UpdateActions()
{
    TbcListWindow::UpdateActions();
    // actDuplikat is null until the constructor has made it, so an earlier call stops here. A
    // duplicate needs a current row, hence an empty year turns the command off.
    if (actDuplikat)
        actDuplikat->setEnabled(qrySwiadectwa->isActive() && !qrySwiadectwa->isEmpty());
}

// The text must match the name the print form is registered under. A kind without a case gives an
// empty string, so a new kind needs a case here and in OpenSource, and its wording in bookSelect
// and in the printed book.
QString TWydaneSwiadectwa::PrintName(int kind)
{
    switch (static_cast<TCertificateKind>(kind)) {
    case TCertificateKind::Chrzest: return QStringLiteral("TprtSwiadectwoChrztu");
    case TCertificateKind::Bierzmowanie: return QStringLiteral("TprtSwiadectwoBierzmowania");
    case TCertificateKind::Slub: return QStringLiteral("TprtSwiadectwoSlubu");
    case TCertificateKind::Pogrzeb: return QStringLiteral("TprtZaswiadczenieOPogrzebie");
    case TCertificateKind::PierwszaKomunia: return QStringLiteral("TprtZaswiadczeniePKomunii");
    }
    return {};
}

void TWydaneSwiadectwa::duplicate()
{
    if (!qrySwiadectwa->isActive() || qrySwiadectwa->isEmpty())
        return;
    const int certificate = qrySwiadectwa->intValue(QStringLiteral("WSW_ID"));
    ShowPrintForm(PrintName(qrySwiadectwa->intValue(QStringLiteral("WSW_RODZAJ"))), [certificate](TbcPrintDlg& window) {
        if (auto* print = dynamic_cast<TbcSwiadectwo*>(&window))
            print->SetDuplicateOf(certificate);
    });
    // The query runs from the highest number down, so after the reload the first row is the latest
    // number of the year shown.
    reload();
    qrySwiadectwa->first();
}

void TWydaneSwiadectwa::OpenSource()
{
    if (!qrySwiadectwa->isActive() || qrySwiadectwa->isEmpty())
        return;
    const QVariant id = qrySwiadectwa->value(QStringLiteral("WSW_WPIS_ID"));
    // Takes ownership of both the module and the entry window. The two pointers are destroyed in
    // reverse order, so the window goes before the module whose query it is bound to; swapping
    // them would leave it bound to a deleted dataset. The early return for an entry no longer in
    // the register frees both as well.
    const auto showEntry = [this](QObject* module, Dataset* query, TbcKsiegaPozycja* entry, const char* key,
                                  const QVariant& id) {
        std::unique_ptr<QObject> owner(module);
        std::unique_ptr<TbcKsiegaPozycja> window(entry);
        query->open();
        if (!query->locate(QString::fromLatin1(key), id)) {
            ShowInfo(QStringLiteral("Wpisu, z którego wydano to świadectwo, nie ma już w księdze."));
            return;
        }
        window->BindToDataSet(module, query);
        window->MakeReadOnly();
        ExecModal(*window);
    };
    // wsw_wpis_id means nothing without the kind, as the same number can occur in several
    // registers. Each case therefore pairs a data module with its entry window and key field; a
    // kind without a case opens nothing.
    switch (static_cast<TCertificateKind>(qrySwiadectwa->intValue(QStringLiteral("WSW_RODZAJ")))) {
    case TCertificateKind::Chrzest: {
        auto* module = new TdmfKOchrzczonych;
        showEntry(module, module->qryChrzty, new TKOchrzczonychPoz(this), "CH_ID", id);
        break;
    }
    case TCertificateKind::Bierzmowanie: {
        auto* module = new TdmfKBierzmowanych;
        showEntry(module, module->qryBie, new TKBierzmowanychPoz(this), "BIE_ID", id);
        break;
    }
    case TCertificateKind::Slub: {
        auto* module = new TdmfKZaslubionych;
        showEntry(module, module->qrySluby, new TKZaslubionychPoz(this), "SLB_ID", id);
        break;
    }
    case TCertificateKind::Pogrzeb: {
        auto* module = new TdmfKZmarlych;
        showEntry(module, module->qryZgony, new TKZmarlychPoz(this), "ZGN_ID", id);
        break;
    }
    case TCertificateKind::PierwszaKomunia: {
        auto* module = new TdmfKPKomunii;
        showEntry(module, module->qryKPK, new TKPKomuniiPoz(this), "PKM_ID", id);
        break;
    }
    }
}

TprtWydaneSwiadectwa::TprtWydaneSwiadectwa()
{
    setWindowTitle(QStringLiteral("Wydruk księgi wydanych świadectw"));
    UseYearStyle(QStringLiteral("Rok wydania:"), QStringLiteral("wsw_rok"), QStringLiteral("wydane_swiadectwa"));
    qryMain->setSql(QStringLiteral(
        "SELECT w.wsw_id, w.wsw_nr || '/' || w.wsw_rok wsw_numer, w.wsw_data, w.wsw_rodzaj, w.wsw_osoba, "
        "w.wsw_wnioskodawca, w.wsw_cel, w.wsw_wystawil, o.wsw_nr || '/' || o.wsw_rok wsw_duplikat_numeru "
        "FROM wydane_swiadectwa w LEFT JOIN wydane_swiadectwa o ON o.wsw_id = w.wsw_duplikat_wsw_id "
        "WHERE w.wsw_rok = :rok ORDER BY w.wsw_nr"));
    qryMain->addCalcField(QStringLiteral("CLC_RODZAJ"), FieldType::String, {}, 80);
    qryMain->addCalcField(QStringLiteral("CLC_OSOBA"), FieldType::String, {}, 300);
    // The kind is used as an index, so the empty text at 0 keeps the positions equal to the stored
    // numbers. The range check covers a null, which toInt turns into 0, and numbers above 5. A
    // marriage certificate that repeats 7/2024 gives "ślubu, duplikat 7/2024".
    qryMain->calcFields = [](Dataset& d) {
        static const char* const kinds[] = {"", "chrztu", "bierzmowania", "ślubu", "o pogrzebie", "o Pierwszej Komunii"};
        const int kind = d.value(QStringLiteral("WSW_RODZAJ")).toInt();
        const QString duplicate = d.text(QStringLiteral("WSW_DUPLIKAT_NUMERU")).trimmed();
        d.setValue(QStringLiteral("CLC_RODZAJ"),
                   QString::fromUtf8(kind >= 1 && kind <= 5 ? kinds[kind] : "") +
                       (duplicate.isEmpty() ? QString() : QStringLiteral(", duplikat ") + duplicate));
        const QString requester = d.text(QStringLiteral("WSW_WNIOSKODAWCA")).trimmed();
        d.setValue(QStringLiteral("CLC_OSOBA"), d.text(QStringLiteral("WSW_OSOBA")).trimmed() +
                                                    (requester.isEmpty() ? QString()
                                                                         : QStringLiteral(" (na prośbę: ") + requester + u')'));
    };
    LoadTemplate(QStringLiteral(":/registers/reports/wydane_swiadectwa.xml"));
}

}  // namespace olvex
