/*
 * Keeps the list of notices exchanged with other parishes and the dialogs that feed it. The filter
 * box picks one of four conditions in a single query, reload runs it, and the print and mark
 * commands first narrow the selected rows with outgoingOf. An outgoing notice goes from unsent to
 * sent to acknowledged; a received one takes no part in these steps. receive leads through
 * TZnajdzChrzest to a note on a baptism entry, and prepare uses TParafiaChrztu to record where a
 * person was baptised. Both dialogs check the choice in done, so their callers can rely on it
 * after acceptance.
 */
#include "registers/zawiadomienia.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/msg/messages.h"
#include "core/records/currentuser.h"
#include "core/records/records.h"
#include "forms/childforms.h"
#include "forms/dbgrid.h"
#include "forms/modal.h"
#include "printing/printdlg.h"
#include "registers/marginnotes.h"
#include "registers/marginnotewindows.h"
#include "registers/noticeprint.h"

namespace olvex {

namespace {

// The place of a text is its meaning: the box's index goes into the query as :filtr, and SetFilter
// casts a TFilter to the same index, so texts, enumeration and SQL conditions must keep one order.
const char* const kFilters[] = {"Do wysłania", "Wysłane, niepotwierdzone ponad 3 miesiące", "Otrzymane", "Wszystkie"};

// One query serves all four filters, and :filtr decides which branch of the WHERE can be true.
// Filter 1 wants notices sent before :granica and not acknowledged: with 15 February as the limit,
// one sent on the 14th is listed and one sent on the 15th is not. The left joins keep notices
// without a parish or an entry. zwd_akt shows the marriage if there is one, else the confirmation,
// because joining text with a null gives null and COALESCE moves on. Remarks of a confidential
// kind come back as null while :poufne is 0.
QString noticesSelect()
{
    return QStringLiteral(
               "SELECT z.zwd_id, z.zwd_f_przychodzace, IIF(z.zwd_f_przychodzace = 1, 'otrzymane', 'wychodzące') "
               "zwd_kierunek, "
               "%1 rad_nazwa, TRIM(COALESCE(o.o_imie1, '') || ' ' || o.o_nazwisko) zwd_osoba, o.o_data_ur, "
               "p.p_wezwanie || ' (' || p.p_miejscowosc || ')' zwd_parafia, "
               "COALESCE(s.slb_rok || '/' || s.slb_lp, b.bie_rok || '/' || b.bie_lp) zwd_akt, "
               "z.zwd_dt_utworzenia, z.zwd_dt_wyslania, z.zwd_dt_potwierdzenia, z.zwd_dt_otrzymania, "
               "IIF(:poufne = 0 AND r.rad_f_poufny = 1, NULL, z.zwd_uwagi) zwd_uwagi "
               "FROM zawiadomienia z JOIN rodzaje_adnotacji r ON r.rad_id = z.zwd_rad_id "
               "JOIN osoby o ON o.o_id = z.zwd_o_id "
               "LEFT JOIN parafie p ON p.p_id = z.zwd_p_id "
               "LEFT JOIN sluby s ON s.slb_id = z.zwd_slb_id "
               "LEFT JOIN bierzmowania b ON b.bie_id = z.zwd_bie_id "
               "WHERE (:filtr = 0 AND z.zwd_f_przychodzace = 0 AND z.zwd_dt_wyslania IS NULL) "
               "OR (:filtr = 1 AND z.zwd_f_przychodzace = 0 AND z.zwd_dt_potwierdzenia IS NULL "
               "    AND z.zwd_dt_wyslania < CAST(:granica AS DATE)) "
               "OR (:filtr = 2 AND z.zwd_f_przychodzace = 1) OR :filtr = 3 "
               "ORDER BY z.zwd_id DESC")
        .arg(VisibleKindSql(QStringLiteral("r"), QStringLiteral("r")));
}

// Tells an empty field from a wrong one: both give an invalid date, but *ok is true for the empty
// field and false for text that is not a date. 5.3.1980 is read, 31.2.1980 is refused. Callers
// must look at *ok first and then at isValid().
QDate typedDate(QLineEdit* edit, bool* ok)
{
    const QString t = edit->text().trimmed();
    *ok = true;
    if (t.isEmpty())
        return {};
    const QDate d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    *ok = d.isValid();
    return d;
}

}  // namespace

TZawiadomienia::TZawiadomienia(QWidget* parent)
    : TbcListWindow(TListKind::Browse, QStringLiteral("&Zawiadomienia"), parent)
{
    setObjectName(QStringLiteral("TZawiadomienia"));
    SetCaption(QStringLiteral("Zawiadomienia"));
    qryZawiadomienia = new Dataset(HasMainConnection() ? &cnMain() : nullptr, this);
    qryZawiadomienia->setObjectName(QStringLiteral("qryZawiadomienia"));
    qryZawiadomienia->setSql(noticesSelect());
    qryZawiadomienia->setParam(QStringLiteral("filtr"), 0);
    SetDataSet(qryZawiadomienia);
    SetColumns({{.field = QStringLiteral("ZWD_KIERUNEK"), .title = QStringLiteral("Kierunek"), .width = 95},
                {.field = QStringLiteral("RAD_NAZWA"), .title = QStringLiteral("Rodzaj"), .width = 110},
                {.field = QStringLiteral("ZWD_OSOBA"), .title = QStringLiteral("Osoba"), .width = 160},
                {.field = QStringLiteral("O_DATA_UR"), .title = QStringLiteral("Data ur."), .width = 80},
                {.field = QStringLiteral("ZWD_PARAFIA"), .title = QStringLiteral("Parafia"), .width = 200},
                {.field = QStringLiteral("ZWD_AKT"), .title = QStringLiteral("Akt"), .width = 60},
                {.field = QStringLiteral("ZWD_DT_UTWORZENIA"), .title = QStringLiteral("Przygotowane"), .width = 95},
                {.field = QStringLiteral("ZWD_DT_WYSLANIA"), .title = QStringLiteral("Wysłane"), .width = 85},
                {.field = QStringLiteral("ZWD_DT_POTWIERDZENIA"), .title = QStringLiteral("Potwierdzone"),
                 .width = 85},
                {.field = QStringLiteral("ZWD_DT_OTRZYMANIA"), .title = QStringLiteral("Otrzymane"), .width = 85},
                {.field = QStringLiteral("ZWD_UWAGI"), .title = QStringLiteral("Uwagi"), .width = 160}});
    grdMain->setSelectionMode(QAbstractItemView::ExtendedSelection);
    RefreshKeyField = QStringLiteral("ZWD_ID");

    cbxFiltr = new QComboBox(this);
    cbxFiltr->setObjectName(QStringLiteral("cbxFiltr"));
    for (const char* filter : kFilters)
        cbxFiltr->addItem(QString::fromUtf8(filter));
    cbxFiltr->setToolTip(QStringLiteral("Które zawiadomienia pokazać"));
    // Connected after the items are added: the first item moves the index from -1 to 0, which
    // would otherwise start a reload while the window is still being built.
    connect(cbxFiltr, &QComboBox::currentIndexChanged, this, [this] { RunGuarded([this] { reload(); }); });

    actDrukuj = MakeAction(QStringLiteral("actDrukuj"), QStringLiteral("&Drukuj"),
                           QStringLiteral("Drukuj zaznaczone zawiadomienia do parafii chrztu"),
                           QStringLiteral("Ctrl+P"), [this] { print(); });
    actWyslane = MakeAction(QStringLiteral("actWyslane"), QStringLiteral("Oznacz jako &wysłane"),
                            QStringLiteral("Zaznaczone zawiadomienia wysłano dzisiaj"), {}, [this] { markSent(); });
    actPotwierdzone = MakeAction(QStringLiteral("actPotwierdzone"), QStringLiteral("Oznacz jako &potwierdzone"),
                                 QStringLiteral("Parafia chrztu potwierdziła dzisiaj wpisanie adnotacji"), {},
                                 [this] { markAcknowledged(); });
    actPrzyjmij = MakeAction(QStringLiteral("actPrzyjmij"), QStringLiteral("&Przyjmij zawiadomienie..."),
                             QStringLiteral("Zarejestruj zawiadomienie otrzymane z innej parafii i wpisz adnotację"),
                             {}, [this] { receive(); });
    actPrzygotuj =
        MakeAction(QStringLiteral("actPrzygotuj"), QStringLiteral("Przygotuj &zawiadomienie..."),
                   QStringLiteral("Przygotuj zawiadomienia osoby, o której nie wiedziano, gdzie ją ochrzczono"), {},
                   [this] { prepare(); });
    Lay(tlbrMain, {DataSetFirst1, DataSetPrior1, DataSetNext1, DataSetLast1, nullptr, actSearch, DataSetRefresh1,
                   nullptr, actDrukuj, actWyslane, actPotwierdzone, nullptr, actPrzyjmij, actPrzygotuj});
    // the filter on its own row under the tool bar, where a narrow window does not hide it
    auto* pnlFiltr = new QWidget(this);
    auto* filterRow = new QHBoxLayout(pnlFiltr);
    filterRow->setContentsMargins(4, 2, 4, 2);
    auto* lblFiltr = new QLabel(QStringLiteral("P&okaż:"), pnlFiltr);
    lblFiltr->setBuddy(cbxFiltr);
    filterRow->addWidget(lblFiltr);
    filterRow->addWidget(cbxFiltr);
    filterRow->addStretch();
    m_layout->insertWidget(m_layout->indexOf(grdMain), pnlFiltr);
    Lay(m_windowMenu, {DataSetFirst1, DataSetPrior1, DataSetNext1, DataSetLast1, nullptr, actSearch, DataSetRefresh1,
                       nullptr, actDrukuj, actWyslane, actPotwierdzone, nullptr, actPrzyjmij, actPrzygotuj});
    Lay(pmnGrid, {actDrukuj, actWyslane, actPotwierdzone});
    grdMainDblClick = [] {};
    resize(1000, 480);
}

void TZawiadomienia::FormShow()
{
    reload();
}

// The box sends its signal only when the index changes, so the explicit reload serves a filter
// that is already chosen.
void TZawiadomienia::SetFilter(TFilter filter)
{
    cbxFiltr->setCurrentIndex(static_cast<int>(filter));
    reload();
}

// The parameters are set while the query is closed and worked out anew each time, so the limit
// follows the date and the setting for confidential remarks is asked again. An index of -1 counts
// as filter 0. addMonths stops at the end of a shorter month: from 31 May the limit is 28 or 29
// February.
void TZawiadomienia::reload()
{
    CloseIfActive(qryZawiadomienia);
    qryZawiadomienia->setParam(QStringLiteral("filtr"), std::max(0, cbxFiltr->currentIndex()));
    qryZawiadomienia->setParam(QStringLiteral("granica"), Today.addMonths(-3));
    qryZawiadomienia->setParam(QStringLiteral("poufne"), SensitiveNotesParam());
    qryZawiadomienia->open();
    qryZawiadomienia->first();
    UpdateActions();
}

// If no row is selected in full, the current row stands in, so a list with rows gives at least one
// id; a closed or empty list gives none. Sorting makes the result independent of the order in
// which the rows were clicked.
QList<int> TZawiadomienia::SelectedNotices() const
{
    QList<int> notices;
    if (!qryZawiadomienia->isActive() || qryZawiadomienia->isEmpty())
        return notices;
    const int key = qryZawiadomienia->fieldIndex(QStringLiteral("ZWD_ID"));
    for (const QModelIndex& index : grdMain->selectionModel()->selectedRows())
        notices << qryZawiadomienia->valueAt(index.row(), key).toInt();
    if (notices.isEmpty())
        notices << qryZawiadomienia->intValue(QStringLiteral("ZWD_ID"));
    std::sort(notices.begin(), notices.end());
    return notices;
}

// Keeps the outgoing notices in the wanted state and drops received ones. It asks the database
// about each id and not the rows on the screen, so a mark made since the last reload counts. With
// 4 unsent, 7 sent and 9 received, sent = false keeps 4, sent = true keeps 7, and 9 is in neither.
QList<int> TZawiadomienia::outgoingOf(const QList<int>& notices, bool sent) const
{
    QList<int> kept;
    for (int id : notices)
        if (cnMain()
                .selectValue(
                    QStringLiteral("SELECT COUNT(*) FROM zawiadomienia WHERE zwd_id = :id AND zwd_f_przychodzace = 0 "
                                   "AND IIF(zwd_dt_wyslania IS NULL, 0, 1) = :wyslane"),
                    {{QStringLiteral("id"), id}, {QStringLiteral("wyslane"), sent ? 1 : 0}})
                .toInt() > 0)
            kept << id;
    return kept;
}

void TZawiadomienia::UpdateActions()
{
    TbcListWindow::UpdateActions();
    if (!actPrzyjmij)  // the base runs this before the window's own commands exist
        return;
    const bool rows = qryZawiadomienia->isActive() && !qryZawiadomienia->isEmpty();
    actDrukuj->setEnabled(rows);
    actWyslane->setEnabled(rows);
    actPotwierdzone->setEnabled(rows);
    // These two start from a dialog and not from a row, so they need only a connection and stay
    // enabled on an empty list.
    actPrzyjmij->setEnabled(HasMainConnection());
    actPrzygotuj->setEnabled(HasMainConnection());
}

void TZawiadomienia::print()
{
    const QList<int> selected = SelectedNotices();
    // The two halves together are all the outgoing notices, unsent first: from 3 sent, 5 unsent
    // and 8 received the letters are 5, 3. Sent ones may be printed again.
    const QList<int> letters = outgoingOf(selected, false) + outgoingOf(selected, true);
    if (letters.isEmpty()) {
        ShowInfo(QStringLiteral("Drukuje się tylko zawiadomienia wychodzące."));
        return;
    }
    // letters is captured by reference, so the callback has to run before print() ends. The cast
    // to a reference throws std::bad_cast if the name is registered for another class.
    ShowPrintForm(QStringLiteral("TprtZawiadomienie"),
                  [&letters](TbcPrintDlg& window) { dynamic_cast<TprtZawiadomienie&>(window).SetNotices(letters); });
    // Only letters still unsent are offered for marking, so printing a letter again leaves its
    // date of sending as it was. If there are none, no question is asked.
    const QList<int> unsent = outgoingOf(letters, false);
    if (!unsent.isEmpty() &&
        AskYesNo(
            QStringLiteral("Czy oznaczyć wydrukowane zawiadomienia (%1) jako wysłane dzisiaj?").arg(unsent.size()))) {
        MarkNoticesSent(cnMain(), unsent, QDate::currentDate());
        reload();
    }
}

// Received and already sent notices are left out first, so a mixed selection marks only what is
// still to go and an earlier date of sending is not replaced.
void TZawiadomienia::markSent()
{
    const QList<int> unsent = outgoingOf(SelectedNotices(), false);
    if (unsent.isEmpty()) {
        ShowInfo(QStringLiteral("Wśród zaznaczonych nie ma zawiadomień wychodzących do wysłania."));
        return;
    }
    MarkNoticesSent(cnMain(), unsent, QDate::currentDate());
    reload();
}

void TZawiadomienia::markAcknowledged()
{
    const QList<int> sent = outgoingOf(SelectedNotices(), true);
    if (sent.isEmpty()) {
        ShowInfo(QStringLiteral("Potwierdzić można tylko wysłane zawiadomienie wychodzące."));
        return;
    }
    MarkNoticesAcknowledged(cnMain(), sent, QDate::currentDate());
    reload();
}

// Cancelling either dialog ends the command before the list is touched. ChosenBaptism() is not 0
// here, because TZnajdzChrzest refuses to be accepted without a row.
void TZawiadomienia::receive()
{
    TZnajdzChrzest finder(this);
    if (ExecModal(finder) != QDialog::Accepted)
        return;
    TAdnotacjaDlg note(finder.ChosenBaptism(), true, this);
    if (ExecModal(note) != QDialog::Accepted)
        return;
    // Under a filter for outgoing notices the new one would not be among the rows and locate could
    // not find it. SavedNote() is the id of the note, so the id of the notice is first read from
    // adn_zwd_id.
    cbxFiltr->setCurrentIndex(static_cast<int>(TFilter::Otrzymane));
    reload();
    qryZawiadomienia->locate(QStringLiteral("ZWD_ID"),
                             cnMain().selectValue(QStringLiteral("SELECT adn_zwd_id FROM adnotacje WHERE adn_id = :id"),
                                                  {{QStringLiteral("id"), note.SavedNote()}}));
}

// For a person whose marriage or confirmation is in our books but whose baptism is not. Nothing is
// written until these checks have passed and a parish is chosen. The one write made here is the
// parish of baptism in osoby; the method adds no row to zawiadomienia itself.
void TZawiadomienia::prepare()
{
    const QVariantMap chosen = RunModalForm(QStringLiteral("TOsobyLW"), this).toMap();
    if (chosen.isEmpty())
        return;
    const QVariant person = chosen.value(QStringLiteral("O_ID"));
    // Counts the marriages, with the person as either spouse, and the confirmations. rdb$database
    // is Firebird's table with a single row, so the SELECT returns one sum: one marriage and one
    // confirmation give 2.
    const int entries =
        cnMain()
            .selectValue(
                QStringLiteral("SELECT (SELECT COUNT(*) FROM sluby WHERE slb_maz_o_id = :o OR slb_zona_o_id = :o) + "
                               "(SELECT COUNT(*) FROM bierzmowania WHERE bie_o_id = :o) FROM rdb$database"),
                {{QStringLiteral("o"), person}})
            .toInt();
    const bool baptisedHere = cnMain()
                                  .selectValue(QStringLiteral("SELECT COUNT(*) FROM chrzty WHERE ch_o_id = :o"),
                                               {{QStringLiteral("o"), person}})
                                  .toInt() > 0;
    // Baptism here is tested first for the message, so a person baptised here without other
    // entries is told of the baptism and not of the lack of entries.
    if (entries == 0 || baptisedHere) {
        ShowInfo(baptisedHere ? QStringLiteral("Osoba jest ochrzczona w naszej parafii: jej sakramenty są zapisane w "
                                               "adnotacjach, zawiadomienie nie jest potrzebne.")
                              : QStringLiteral("Osoba nie ma w naszych księgach ślubu ani bierzmowania."));
        return;
    }
    TParafiaChrztu parish(this);
    if (ExecModal(parish) != QDialog::Accepted)
        return;
    cnMain().execute(QStringLiteral("UPDATE osoby SET o_chrzest_p_id = :p WHERE o_id = :o"),
                     {{QStringLiteral("p"), parish.cbxParafia->currentData()}, {QStringLiteral("o"), person}});
    cbxFiltr->setCurrentIndex(static_cast<int>(TFilter::DoWyslania));
    reload();
}

// ---------------------------------------------------------------------------------------

TParafiaChrztu::TParafiaChrztu(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TParafiaChrztu"));
    setWindowTitle(QStringLiteral("Parafia chrztu"));
    cbxParafia = new QComboBox(this);
    cbxParafia->setObjectName(QStringLiteral("cbxParafia"));
    // Our own parish and those no longer current are left out. The id is kept as the item's data,
    // which prepare() reads with currentData().
    for (const QVariantList& p : cnMain().selectRows(
             QStringLiteral("SELECT p_id, p_wezwanie || ' (' || p_miejscowosc || ')' FROM parafie "
                            "WHERE p_f_aktualny = 1 AND p_f_nasza = 0 ORDER BY p_miejscowosc, p_wezwanie")))
        cbxParafia->addItem(p.value(1).toString(), p.value(0));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Parafia chrztu:"), cbxParafia);
    auto* buttons = new QDialogButtonBox(this);
    btnZapisz = buttons->addButton(QStringLiteral("&Zapisz"), QDialogButtonBox::AcceptRole);
    btnZapisz->setObjectName(QStringLiteral("btnZapisz"));
    buttons->addButton(QStringLiteral("&Anuluj"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// accept() and reject() both end in done(), so the check covers every way of accepting. The first
// item added becomes current on its own, so the index is below 0 only if there was no parish to
// offer; the dialog then stays open.
void TParafiaChrztu::done(int result)
{
    if (result == QDialog::Accepted && cbxParafia->currentIndex() < 0) {
        ShowError(QStringLiteral("Pole „Parafia chrztu” jest wymagane (parafię dopisuje się w słowniku „Parafie”)."));
        cbxParafia->setFocus();
        return;
    }
    QDialog::done(result);
}

// ---------------------------------------------------------------------------------------

TZnajdzChrzest::TZnajdzChrzest(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TZnajdzChrzest"));
    setWindowTitle(QStringLiteral("Wybór aktu chrztu"));
    const auto edit = [this](const char* name, int length) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        return e;
    };
    // The lengths agree with the VARCHAR(32) and VARCHAR(16) casts in the query below, into which
    // longer text would not fit.
    edtNazwisko = edit("edtNazwisko", 32);
    edtImie = edit("edtImie", 16);
    edtDataUr = edit("edtDataUr", 10);
    edtDataUr->setPlaceholderText(QStringLiteral("dd.mm.rrrr"));
    edtRok = edit("edtRok", 4);
    edtNr = edit("edtNr", 6);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Nazwisko:"), edtNazwisko);
    form->addRow(QStringLiteral("&Imię:"), edtImie);
    form->addRow(QStringLiteral("&Data urodzenia:"), edtDataUr);
    auto* act = new QHBoxLayout;
    act->addWidget(edtRok);
    act->addWidget(new QLabel(QStringLiteral("Nr:"), this));
    act->addWidget(edtNr);
    form->addRow(QStringLiteral("&Rok aktu:"), act);
    btnSzukaj = new QPushButton(QStringLiteral("&Szukaj"), this);
    btnSzukaj->setObjectName(QStringLiteral("btnSzukaj"));
    // As the default button it takes Enter from the fields, so Enter searches and does not accept
    // the dialog.
    btnSzukaj->setDefault(true);
    form->addRow(QString(), btnSzukaj);

    qryChrzty = new Dataset(&cnMain(), this);
    // Each condition is switched off by a neutral value: empty text for the names, null for the
    // date, 0 for year and number. Names match by their beginning in either case, so "kow" finds
    // "Kowalska". The casts give a parameter its type where it is compared with a constant or NULL
    // and Firebird has no column to take it from. At most 500 rows come back, the first ones by
    // surname.
    qryChrzty->setSql(QStringLiteral(
        "SELECT FIRST 500 ch.ch_id, ch.ch_rok, ch.ch_lp, ch.ch_data, o.o_nazwisko, o.o_imie1, o.o_imie2, o.o_data_ur "
        "FROM chrzty ch JOIN osoby o ON o.o_id = ch.ch_o_id "
        "WHERE (CAST(:nazwisko AS VARCHAR(32)) = '' OR UPPER(o.o_nazwisko) STARTING WITH UPPER(CAST(:nazwisko AS "
        "VARCHAR(32)))) "
        "AND (CAST(:imie AS VARCHAR(16)) = '' OR UPPER(o.o_imie1) STARTING WITH UPPER(CAST(:imie AS VARCHAR(16)))) "
        "AND (CAST(:data_ur AS DATE) IS NULL OR o.o_data_ur = CAST(:data_ur AS DATE)) "
        "AND (CAST(:rok AS INTEGER) = 0 OR ch.ch_rok = CAST(:rok AS INTEGER)) "
        "AND (CAST(:nr AS INTEGER) = 0 OR ch.ch_lp = CAST(:nr AS INTEGER)) "
        "ORDER BY o.o_nazwisko, o.o_imie1, ch.ch_rok, ch.ch_lp"));
    grdChrzty = new DbGrid(this);
    grdChrzty->setObjectName(QStringLiteral("grdChrzty"));
    grdChrzty->setRowSelect(true);
    grdChrzty->setDataset(qryChrzty, {{.field = QStringLiteral("CH_ROK"), .title = QStringLiteral("Rok"), .width = 50},
                                      {.field = QStringLiteral("CH_LP"), .title = QStringLiteral("Nr"), .width = 45},
                                      {.field = QStringLiteral("O_NAZWISKO"), .title = QStringLiteral("Nazwisko"),
                                       .width = 120},
                                      {.field = QStringLiteral("O_IMIE1"), .title = QStringLiteral("Imię"),
                                       .width = 90},
                                      {.field = QStringLiteral("O_IMIE2"), .title = QStringLiteral("Imię drugie"),
                                       .width = 90},
                                      {.field = QStringLiteral("O_DATA_UR"), .title = QStringLiteral("Data ur."),
                                       .width = 85},
                                      {.field = QStringLiteral("CH_DATA"), .title = QStringLiteral("Data chrztu"),
                                       .width = 85}});
    connect(grdChrzty, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    connect(btnSzukaj, &QPushButton::clicked, this, [this] { RunGuarded([this] { Search(); }); });

    auto* buttons = new QDialogButtonBox(this);
    btnWybierz = buttons->addButton(QStringLiteral("&Wybierz"), QDialogButtonBox::AcceptRole);
    btnWybierz->setObjectName(QStringLiteral("btnWybierz"));
    btnAnuluj = buttons->addButton(QStringLiteral("&Anuluj"), QDialogButtonBox::RejectRole);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(grdChrzty);
    layout->addWidget(buttons);
    resize(640, 480);
}

// The fields are checked before the old result is closed, so a wrong one leaves the list as it was
// and gives false. A search that finds nothing still returns true.
bool TZnajdzChrzest::Search()
{
    bool ok = false;
    const QDate born = typedDate(edtDataUr, &ok);
    if (!ok) {
        ShowError(QStringLiteral("Pole „Data urodzenia” nie zawiera poprawnej daty (dd.mm.rrrr): %1")
                      .arg(edtDataUr->text().trimmed()));
        edtDataUr->setFocus();
        return false;
    }
    // 0 stands for a field left empty, the value that turns the condition off in the query. A
    // typed 0 is refused, since it would silently mean any year or number.
    int numbers[2] = {0, 0};
    QLineEdit* const edits[2] = {edtRok, edtNr};
    const char* const labels[2] = {"Rok aktu", "Nr"};
    for (int i = 0; i < 2; ++i) {
        const QString t = edits[i]->text().trimmed();
        if (t.isEmpty())
            continue;
        numbers[i] = t.toInt(&ok);
        if (!ok || numbers[i] <= 0) {
            ShowError(QStringLiteral("Pole „%1” nie zawiera liczby: %2").arg(QString::fromUtf8(labels[i]), t));
            edits[i]->setFocus();
            return false;
        }
    }
    CloseIfActive(qryChrzty);
    qryChrzty->setParam(QStringLiteral("nazwisko"), edtNazwisko->text().trimmed());
    qryChrzty->setParam(QStringLiteral("imie"), edtImie->text().trimmed());
    qryChrzty->setParam(QStringLiteral("data_ur"), born.isValid() ? QVariant(born) : QVariant());
    qryChrzty->setParam(QStringLiteral("rok"), numbers[0]);
    qryChrzty->setParam(QStringLiteral("nr"), numbers[1]);
    qryChrzty->open();
    qryChrzty->first();
    if (qryChrzty->isEmpty())
        ShowInfo(QStringLiteral("Nie znaleziono aktu chrztu spełniającego warunki."));
    else
        grdChrzty->setFocus();
    return true;
}

// 0 means no choice: no search yet, or one that found nothing. Otherwise it is the current row of
// the result, which stays open after the dialog closes, so receive() can still ask for it.
int TZnajdzChrzest::ChosenBaptism() const
{
    return qryChrzty->isActive() && !qryChrzty->isEmpty() ? qryChrzty->intValue(QStringLiteral("CH_ID")) : 0;
}

// The button and a double click in the grid both arrive here, so neither can accept the dialog
// without a baptism entry. Cancelling passes straight through.
void TZnajdzChrzest::done(int result)
{
    if (result == QDialog::Accepted && ChosenBaptism() == 0) {
        ShowInfo(QStringLiteral("Wybierz akt chrztu z listy (najpierw „Szukaj”)."));
        return;
    }
    QDialog::done(result);
}

}  // namespace olvex
