/*
 * Records how many people attended and took Communion at the Masses of a counted Sunday, and shows
 * both as rates of the number obliged to attend. A data module holds the days and, linked to the
 * current day, its Masses; hooks on these datasets fill in new records, check them before posting
 * and turn database errors into messages. The window lists the days above and the Masses below,
 * and its dialogs edit those same datasets. The totals are columns of the day's select, so after a
 * change to a Mass the day has to be read again before they are shown.
 */
#include "statistics/liczeniewiernych.h"

#include <QAction>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "forms/dbgrid.h"
#include "forms/dblookupcombo.h"
#include "forms/modal.h"
#include "printing/printdlg.h"
#include "statistics/sundaycount.h"

namespace olvex {

namespace {

// The parish's churches for a Mass counted: the count module's own list (on the count's
// connection; active churches by its select), read again for each Mass.
const TLookupList kChurchesOfTheCount{
    .query = "qryKoscioly", .key = "KP_ID", .text = "KP_NAZWA", .order = "KP_LP", .activeOnly = false};

// The totals of a day over its Masses, read with the day.
const char* kDaysSelect =
    "SELECT d.lw_id, d.lw_dt, d.lw_zobowiazani, d.lw_uwagi,\n"
    "  (SELECT COUNT(*) FROM msze_liczenia_wiernych m WHERE m.mlw_lw_id = d.lw_id) AS lw_msze,\n"
    "  (SELECT COALESCE(SUM(m.mlw_obecni_m + m.mlw_obecni_k), 0) FROM msze_liczenia_wiernych m WHERE m.mlw_lw_id = d.lw_id) AS lw_obecni,\n"
    "  (SELECT COALESCE(SUM(m.mlw_komunie_m + m.mlw_komunie_k), 0) FROM msze_liczenia_wiernych m WHERE m.mlw_lw_id = d.lw_id) AS lw_komunie\n"
    "FROM liczenia_wiernych d";

// The parameter lw_id is supplied by the link to the days that the data module sets up with
// setMaster. The church name comes from the join and is for display; the Mass itself stores the
// church's key.
const char* kMassesSelect =
    "SELECT m.mlw_id, m.mlw_lw_id, m.mlw_kp_id, m.mlw_godzina, m.mlw_obecni_m, m.mlw_obecni_k,\n"
    "  m.mlw_komunie_m, m.mlw_komunie_k, k.kp_nazwa\n"
    "FROM msze_liczenia_wiernych m JOIN koscioly_parafii k ON k.kp_id = m.mlw_kp_id\n"
    "WHERE m.mlw_lw_id = :lw_id\n"
    "ORDER BY m.mlw_godzina, k.kp_nazwa";

// Changes the dataset's own field definition through the reference, so it also reaches messages
// that read the caption later. Field names are plain ASCII, while the captions hold Polish letters
// and need the UTF-8 conversion.
void caption(Dataset* d, const char* field, const char* text, bool required)
{
    FieldDef& def = d->fieldDef(QString::fromLatin1(field));
    def.caption = QString::fromUtf8(text);
    def.required = required;
}

// The Sunday on or before the day.
QDate lastSunday(const QDate& day)
{
    // Qt numbers the days from Monday as 1 to Sunday as 7. The remainder is 0 on a Sunday, which
    // keeps the day, and 3 on a Wednesday, which goes back three days.
    return day.addDays(-(day.dayOfWeek() % 7));
}

// Gives the text of one rate: the named total of the day set against the number obliged. Without
// an obliged number there is no base, so RateText gets no value; an entered zero is not null and
// goes on to RateTenths.
QString rate(const Dataset& d, const char* partField)
{
    const QVariant obliged = d.value(QStringLiteral("LW_ZOBOWIAZANI"));
    if (obliged.isNull())
        return RateText(std::nullopt);
    return RateText(RateTenths(d.value(QString::fromLatin1(partField)).toLongLong(), obliged.toLongLong()));
}

// Does not return: the exception leaves the calling hook, so the checks after a failed one are not
// reached and the user sees one message at a time.
void refuse(const QString& message)
{
    ShowError(message);
    throw AbortOperation();
}

}  // namespace

TdmfLiczenieWiernych::TdmfLiczenieWiernych(QObject* owner) : QObject(owner)
{
    // Without a main connection the three datasets are made with a null one, and cnMain() is not
    // called here.
    db::Connection* connection = HasMainConnection() ? &cnMain() : nullptr;
    qryLW = new Dataset(connection, this);
    qryLW->setObjectName(QStringLiteral("qryLW"));
    qryLW->setSql(QString::fromLatin1(kDaysSelect));
    // Just the stored columns of the day are listed for writing. LW_MSZE, LW_OBECNI and LW_KOMUNIE
    // are worked out by subselects over the Masses and have no column in this table.
    qryLW->setUpdateTable(QStringLiteral("liczenia_wiernych"),
                          {QStringLiteral("LW_ID"), QStringLiteral("LW_DT"), QStringLiteral("LW_ZOBOWIAZANI"), QStringLiteral("LW_UWAGI")},
                          QStringLiteral("LW_ID"));
    caption(qryLW, "LW_ID", "Nr sys.", true);
    caption(qryLW, "LW_DT", "Dzień liczenia", true);
    caption(qryLW, "LW_ZOBOWIAZANI", "Zobowiązani", false);
    caption(qryLW, "LW_UWAGI", "Uwagi", false);
    caption(qryLW, "LW_MSZE", "Msze", false);
    caption(qryLW, "LW_OBECNI", "Obecni", false);
    caption(qryLW, "LW_KOMUNIE", "Komunie", false);
    // Both rates are computed from the record's own totals, so they change when the day is read
    // again, not at the moment a Mass is posted.
    qryLW->addCalcField(QStringLiteral("CLC_DOMINICANTES"), FieldType::String, QStringLiteral("Dominicantes"), 8,
                        [](const Dataset& d) -> QVariant { return rate(d, "LW_OBECNI"); });
    qryLW->addCalcField(QStringLiteral("CLC_COMMUNICANTES"), FieldType::String, QStringLiteral("Communicantes"), 8,
                        [](const Dataset& d) -> QVariant { return rate(d, "LW_KOMUNIE"); });
    // A new day gets its key at once and proposes the latest Sunday, today included. The user may
    // overwrite the date, which is why beforePost tests the weekday again.
    qryLW->afterInsert = [](Dataset& d) {
        d.setValue(QStringLiteral("LW_ID"), NewId(QStringLiteral("g_liczenia_wiernych")));
        d.setValue(QStringLiteral("LW_DT"), lastSunday(QDate::currentDate()));
    };
    qryLW->beforePost = [](Dataset& d) {
        const QDate day = d.value(QStringLiteral("LW_DT")).toDate();
        // A missing date passes this test, because there is no weekday to judge; the field is
        // marked as required above.
        if (day.isValid() && day.dayOfWeek() != Qt::Sunday)
            refuse(QStringLiteral("Pole „Dzień liczenia”: %1 nie jest niedzielą. Liczenie wiernych odbywa się w niedzielę.")
                       .arg(day.toString(QStringLiteral("dd.MM.yyyy"))));
        const QVariant obliged = d.value(QStringLiteral("LW_ZOBOWIAZANI"));
        // Null is allowed and means that the number was not given, which showTotals spells out in
        // words. Just a number below zero is refused.
        if (!obliged.isNull() && obliged.toLongLong() < 0)
            refuse(QStringLiteral("Pole „Zobowiązani” nie może być ujemne."));
    };
    qryLW->postError = [](Dataset&, const std::exception& error) {
        // The duplicate day is recognised by the name of the database constraint within the error
        // text. If the constraint is renamed, this text must follow, or the user gets the general
        // message from HandlePostError instead.
        if (QString::fromUtf8(error.what()).contains(QLatin1String("UQ_LICZENIA_WIERNYCH_DT"), Qt::CaseInsensitive)) {
            ShowError(QStringLiteral("Ten dzień liczenia wiernych jest już zapisany."));
            return ErrorAction::Abort;
        }
        return HandlePostError(QStringLiteral("Dzień liczenia wiernych"), error);
    };
    qryLW->deleteError = [](Dataset&, const std::exception&) { return DeleteErrorMessage(QStringLiteral("Dnia liczenia wiernych")); };

    qryMLW = new Dataset(connection, this);
    qryMLW->setObjectName(QStringLiteral("qryMLW"));
    qryMLW->setSql(QString::fromLatin1(kMassesSelect));
    // KP_NAZWA is left out of the written columns because it belongs to the joined table of
    // churches.
    qryMLW->setUpdateTable(QStringLiteral("msze_liczenia_wiernych"),
                           {QStringLiteral("MLW_ID"), QStringLiteral("MLW_LW_ID"), QStringLiteral("MLW_KP_ID"),
                            QStringLiteral("MLW_GODZINA"), QStringLiteral("MLW_OBECNI_M"), QStringLiteral("MLW_OBECNI_K"),
                            QStringLiteral("MLW_KOMUNIE_M"), QStringLiteral("MLW_KOMUNIE_K")},
                           QStringLiteral("MLW_ID"));
    // Ties LW_ID of the current day to the parameter lw_id of the select and to the column
    // MLW_LW_ID of the Masses. The lower grid therefore shows the Masses of the day selected
    // above.
    qryMLW->setMaster(qryLW, QStringLiteral("LW_ID"), QStringLiteral("lw_id"), QStringLiteral("MLW_LW_ID"));
    caption(qryMLW, "MLW_ID", "Nr sys.", true);
    caption(qryMLW, "MLW_LW_ID", "Dzień liczenia", true);
    caption(qryMLW, "MLW_KP_ID", "Kościół", true);
    caption(qryMLW, "KP_NAZWA", "Kościół", false);
    caption(qryMLW, "MLW_GODZINA", "Godzina", true);
    caption(qryMLW, "MLW_OBECNI_M", "Obecni mężczyźni", true);
    caption(qryMLW, "MLW_OBECNI_K", "Obecne kobiety", true);
    caption(qryMLW, "MLW_KOMUNIE_M", "Komunie mężczyzn", true);
    caption(qryMLW, "MLW_KOMUNIE_K", "Komunie kobiet", true);
    // Display and edit formats are kept equal, so the hour does not change its look when the field
    // is entered.
    qryMLW->fieldDef(QStringLiteral("MLW_GODZINA")).displayFormat = QStringLiteral("hh:mm");
    qryMLW->fieldDef(QStringLiteral("MLW_GODZINA")).editFormat = QStringLiteral("hh:mm");
    qryMLW->afterInsert = [this](Dataset& d) {
        d.setValue(QStringLiteral("MLW_ID"), NewId(QStringLiteral("g_msze_liczenia_wiernych")));
        // The day is taken from the current record of the master, so a Mass can be added sensibly
        // only while a day is selected; runMassDialog checks that first.
        d.setValue(QStringLiteral("MLW_LW_ID"), qryLW->value(QStringLiteral("LW_ID")));
        // Proposes an active church: those with the higher kp_f_glowny come first, and kp_lp
        // decides among equals. The user can choose another in the dialog.
        d.setValue(QStringLiteral("MLW_KP_ID"),
                   cnMain().selectValue(QStringLiteral("SELECT FIRST 1 kp_id FROM koscioly_parafii WHERE kp_f_aktualny = 1 "
                                                       "ORDER BY kp_f_glowny DESCENDING, kp_lp")));
        // The four counts are required fields, so they start at 0 and a count the user leaves
        // alone is stored as zero, not null.
        for (const char* count : {"MLW_OBECNI_M", "MLW_OBECNI_K", "MLW_KOMUNIE_M", "MLW_KOMUNIE_K"})
            d.setValue(QString::fromLatin1(count), 0);
    };
    qryMLW->beforePost = [](Dataset& d) {
        const auto n = [&d](const char* field) { return d.value(QString::fromLatin1(field)); };
        // Null counts are passed over here, as the fields are already marked required. The message
        // takes the field's caption, so it names the field as the user sees it.
        for (const char* field : {"MLW_OBECNI_M", "MLW_OBECNI_K", "MLW_KOMUNIE_M", "MLW_KOMUNIE_K"})
            if (!n(field).isNull() && n(field).toLongLong() < 0)
                refuse(QStringLiteral("Pole „%1” nie może być ujemne.").arg(d.fieldDef(QString::fromLatin1(field)).caption));
        // Men and women are compared separately. With 30 men and 50 women present, 35 Communions
        // of men are refused although 80 people attended; 30 would pass. A null count converts to
        // 0 in this comparison.
        if (n("MLW_KOMUNIE_M").toLongLong() > n("MLW_OBECNI_M").toLongLong())
            refuse(QStringLiteral("Pole „Komunie mężczyzn” nie może przewyższać pola „Obecni mężczyźni”."));
        if (n("MLW_KOMUNIE_K").toLongLong() > n("MLW_OBECNI_K").toLongLong())
            refuse(QStringLiteral("Pole „Komunie kobiet” nie może przewyższać pola „Obecne kobiety”."));
    };
    qryMLW->postError = [](Dataset&, const std::exception& error) {
        // Works like the handler of the days: the constraint's name in the error text marks a
        // second Mass at the same hour in the same church on that day, and other errors go to the
        // general handler.
        if (QString::fromUtf8(error.what()).contains(QLatin1String("UQ_MLW_MSZA"), Qt::CaseInsensitive)) {
            ShowError(QStringLiteral("Msza o tej godzinie w tym kościele jest już zapisana dla tego dnia."));
            return ErrorAction::Abort;
        }
        return HandlePostError(QStringLiteral("Msza"), error);
    };
    qryMLW->deleteError = [](Dataset&, const std::exception&) { return DeleteErrorMessage(QStringLiteral("Mszy")); };

    qryKoscioly = new Dataset(connection, this);
    qryKoscioly->setObjectName(QStringLiteral("qryKoscioly"));
    // The select already keeps to active churches. A Mass held in a church that is no longer
    // active still shows its name in the grid, since the select of the Masses joins the table
    // without that condition.
    qryKoscioly->setSql(QStringLiteral("SELECT kp_id, kp_nazwa, kp_lp FROM koscioly_parafii WHERE kp_f_aktualny = 1"));
}

// ---------------------------------------------------------------------------------------

TLiczenieWiernych::TLiczenieWiernych(QWidget* parent) : TbcDictT2(parent)
{
    setObjectName(QStringLiteral("TLiczenieWiernych"));
    // The module is a child of the window and is destroyed with it. It has to exist before the
    // datasets are handed to the grids below.
    dmf = new TdmfLiczenieWiernych(this);
    SetCaption(QStringLiteral("Liczenie wiernych"));
    SetMenuCaption(QStringLiteral("&Liczenie wiernych"));
    SetColumns({{.field = QStringLiteral("LW_DT"), .width = 100},
                {.field = QStringLiteral("LW_MSZE"), .width = 60},
                {.field = QStringLiteral("LW_OBECNI"), .width = 80},
                {.field = QStringLiteral("LW_KOMUNIE"), .width = 80},
                {.field = QStringLiteral("LW_ZOBOWIAZANI"), .width = 90},
                {.field = QStringLiteral("CLC_DOMINICANTES"), .width = 100,
                 .alignment = Qt::AlignRight | Qt::AlignVCenter},
                {.field = QStringLiteral("CLC_COMMUNICANTES"), .width = 110,
                 .alignment = Qt::AlignRight | Qt::AlignVCenter}});
    SetDataSet(dmf->qryLW);
    KeyField = QStringLiteral("lw_id");
    // The columns of a day include no active flag, so the filter leaves the select untouched, the
    // toggle is not allowed and its action is hidden.
    ActiveFilter = afUntouched;
    SetActiveToggleAllowed(false);
    actUstawAktywny->setVisible(false);
    // The dataset is looked up when the dialog is asked for, not when this function is stored.
    ItemDialog = [this](QWidget* owner) -> QDialog* { return new TLiczenieWiernychDzien(DataSet(), owner); };

    actDrukujDzien = MakeAction(QStringLiteral("actDrukujDzien"), QStringLiteral("&Drukuj dzień…"),
                                QStringLiteral("Wydruk liczenia wiernych wybranego dnia"), QStringLiteral("Ctrl+P"), [this] {
                                    // The key is copied before the print form opens, so the
                                    // callback does not depend on which record is current by then.
                                    // An empty list gives 0.
                                    const int key = DataSet()->isEmpty() ? 0 : DataSet()->intValue(QStringLiteral("LW_ID"));
                                    ShowPrintForm(QStringLiteral("TprtLiczenieWiernych"), [key](TbcPrintDlg& p) { p.SetKey(key); });
                                });
    AddOwnAction(actDrukujDzien, true, true);

    // The Masses of the chosen day under the list.
    auto* masses = new QWidget(this);
    auto* massesLayout = new QVBoxLayout(masses);
    massesLayout->setContentsMargins(0, 0, 0, 0);
    lblRazem = new QLabel(masses);
    lblRazem->setObjectName(QStringLiteral("lblRazem"));
    lblRazem->setWordWrap(true);
    tlbrMsze = new QToolBar(masses);
    tlbrMsze->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actDodajMsze = MakeAction(QStringLiteral("actDodajMsze"), QStringLiteral("Dodaj &mszę"), QStringLiteral("Dopisz mszę tego dnia"),
                              {}, [this] { DodajMsze(); });
    actPoprawMsze = MakeAction(QStringLiteral("actPoprawMsze"), QStringLiteral("Popraw m&szę"),
                               QStringLiteral("Popraw liczby wybranej mszy"), {}, [this] { PoprawMsze(); });
    actUsunMsze = MakeAction(QStringLiteral("actUsunMsze"), QStringLiteral("&Usuń mszę"), QStringLiteral("Usuń wybraną mszę"), {}, [this] {
        // The day's totals are part of its own record, so it is read again once the Mass has been
        // deleted; a declined deletion leaves it alone.
        if (DeleteWithConfirm(dmf->qryMLW))
            RefreshRecord(dmf->qryLW, QStringLiteral("LW_ID"));
    });
    tlbrMsze->addWidget(new QLabel(QStringLiteral("Msze dnia: "), tlbrMsze));
    tlbrMsze->addActions({actDodajMsze, actPoprawMsze, actUsunMsze});
    mnuSlownik->addSeparator();
    // The menu and the toolbar share the same action objects, so enabling or disabling one in
    // UpdateActions affects both places.
    mnuSlownik->addActions({actDodajMsze, actPoprawMsze, actUsunMsze});
    grdMsze = new DbGrid(masses);
    grdMsze->setObjectName(QStringLiteral("grdMsze"));
    // The grid is for reading; changes to a Mass go through the dialog, which a double click
    // opens.
    grdMsze->setEditable(false);
    grdMsze->setRowSelect(true);
    grdMsze->setDataset(dmf->qryMLW, {{.field = QStringLiteral("KP_NAZWA"), .width = 200},
                                      {.field = QStringLiteral("MLW_GODZINA"), .width = 70},
                                      {.field = QStringLiteral("MLW_OBECNI_M"), .width = 120},
                                      {.field = QStringLiteral("MLW_OBECNI_K"), .width = 120},
                                      {.field = QStringLiteral("MLW_KOMUNIE_M"), .width = 130},
                                      {.field = QStringLiteral("MLW_KOMUNIE_K"), .width = 120}});
    // No check for a selected Mass is needed here, because runMassDialog returns at once when
    // there is none to edit.
    connect(grdMsze, &QAbstractItemView::doubleClicked, this, [this] { RunGuarded([this] { PoprawMsze(); }); });
    massesLayout->addWidget(tlbrMsze);
    massesLayout->addWidget(grdMsze, 1);
    massesLayout->addWidget(lblRazem);
    m_layout->addWidget(masses, 1);
    // The totals follow both a move to another day and a fresh opening of the list.
    connect(dmf->qryLW, &Dataset::currentChanged, this, [this] { showTotals(); });
    connect(dmf->qryLW, &Dataset::opened, this, [this] { showTotals(); });
    // Whether a Mass can be edited or deleted depends on the detail dataset, so the actions are
    // set again each time it has been opened.
    connect(dmf->qryMLW, &Dataset::opened, this, [this] { UpdateActions(); });
    resize(820, 560);
}

void TLiczenieWiernych::UpdateActions()
{
    TbcDictT2::UpdateActions();
    if (!actDodajMsze || !actPoprawMsze || !actUsunMsze || !actDrukujDzien)
        return;  // still being made
    // All four actions need a selected day that is not being edited. Editing and deleting a Mass
    // also need at least one Mass, so on a day without any, just adding and printing remain
    // enabled.
    const bool day = DataSet() && DataSet()->isActive() && !DataSet()->isEmpty() && !DataSet()->isEditing();
    const bool mass = day && dmf->qryMLW->isActive() && !dmf->qryMLW->isEmpty();
    actDodajMsze->setEnabled(day);
    actPoprawMsze->setEnabled(mass);
    actUsunMsze->setEnabled(mass);
    actDrukujDzien->setEnabled(day);
}

// Writes the line under the Masses from the current day's record. It does no sums of its own, so
// the record must be up to date before the call. The label is tested because the signals may
// arrive before it is made.
void TLiczenieWiernych::showTotals()
{
    Dataset* d = DataSet();
    if (!lblRazem)
        return;
    if (!d || !d->isActive() || d->isEmpty()) {
        lblRazem->setText(QStringLiteral("Brak dni liczenia wiernych."));
        return;
    }
    lblRazem->setText(QStringLiteral("Razem: obecnych %1, przyjmujących Komunię %2, zobowiązanych %3 — dominicantes %4, communicantes %5")
                          .arg(d->text(QStringLiteral("LW_OBECNI")), d->text(QStringLiteral("LW_KOMUNIE")),
                               d->isNull(QStringLiteral("LW_ZOBOWIAZANI")) ? QStringLiteral("nie podano")
                                                                          : d->text(QStringLiteral("LW_ZOBOWIAZANI")),
                               d->text(QStringLiteral("CLC_DOMINICANTES")), d->text(QStringLiteral("CLC_COMMUNICANTES"))));
}

void TLiczenieWiernych::DodajMsze()
{
    runMassDialog(true);
}

void TLiczenieWiernych::PoprawMsze()
{
    runMassDialog(false);
}

// Runs the dialog for a new Mass or for the current one, then brings the list and the day's totals
// up to date. The conditions are tested here as well as in UpdateActions, since a double click
// does not pass through an action. For a new Mass the detail dataset may still be closed; it is
// opened below.
void TLiczenieWiernych::runMassDialog(bool insert)
{
    Dataset* days = DataSet();
    Dataset* masses = dmf->qryMLW;
    if (!days->isActive() || days->isEmpty() || (!insert && (!masses->isActive() || masses->isEmpty())))
        return;
    auto dialog = std::make_unique<TLiczenieWiernychMsza>(this);
    OpenIfClosed(masses);
    // Binding comes before append or edit, so the dialog is already attached when the hook fills
    // in the proposed values.
    dialog->BindToDataSet(dmf, masses);
    if (insert)
        masses->append();
    else
        masses->edit();
    ExecModal(*dialog);
    // A record still in edit state after the dialog has closed was not posted, so its changes are
    // dropped before the refresh.
    CancelIfEditing(masses);
    // The dialog is destroyed first, so none of its controls are attached to the dataset while
    // that is read again.
    dialog.reset();
    // The day's totals follow its Masses.
    RefreshAndRelocate(masses, QStringLiteral("MLW_ID"));
    // The Masses are already refreshed; now the day's subselects are run again. The label and the
    // actions come last because they read the renewed records.
    RefreshRecord(days, QStringLiteral("LW_ID"));
    showTotals();
    UpdateActions();
}

// ---------------------------------------------------------------------------------------

TLiczenieWiernychDzien::TLiczenieWiernychDzien(Dataset* days, QWidget* owner) : TbcDictItem(owner)
{
    setObjectName(QStringLiteral("TLiczenieWiernychDzien"));
    setWindowTitle(QStringLiteral("Dzień liczenia wiernych"));
    using K = TFieldKind;
    // The notes start in row 3, which leaves row 2 free for the hint placed there below.
    AddFields({
        {.name = "edtDzien", .caption = "Dzień liczenia:", .field = "LW_DT", .kind = K::Date,
         .hint = "Niedziela, w którą liczono wiernych"},
        {.name = "edtZobowiazani", .caption = "Zobowiązani:", .field = "LW_ZOBOWIAZANI", .kind = K::Edit,
         .hint = "Liczba zobowiązanych do udziału we Mszy niedzielnej (podstawa obu wskaźników)", .row = 1},
        {.name = "memUwagi", .caption = "Uwagi:", .field = "LW_UWAGI", .kind = K::Memo, .row = 3, .span = 2},
    });
    lblPodpowiedz = new QLabel(pnlClient);
    lblPodpowiedz->setObjectName(QStringLiteral("lblPodpowiedz"));
    lblPodpowiedz->setWordWrap(true);
    btnPodpowiedz = new QPushButton(QStringLiteral("&Wstaw podpowiedź"), pnlClient);
    btnPodpowiedz->setObjectName(QStringLiteral("btnPodpowiedz"));
    // In a Qt dialog a push button is an automatic default and could be pressed by Enter; this one
    // would then overwrite the obliged number unasked.
    btnPodpowiedz->setAutoDefault(false);
    btnPodpowiedz->setToolTip(QStringLiteral("Wpisz w pole „Zobowiązani” liczbę policzoną z kartoteki osób"));
    FieldGrid()->addWidget(btnPodpowiedz, 1, 2, Qt::AlignLeft);
    FieldGrid()->addWidget(lblPodpowiedz, 2, 1, 1, 2);
    FieldGrid()->setColumnStretch(2, 1);
    // The dialog is given the days' dataset and no data module. Binding must precede the first
    // showHint, which reads the date through DataSet().
    BindToDataSet(nullptr, days);
    // The hint depends on the date, so it is worked out again when that field changes and no
    // other. The obliged number already entered stays as it is until the button is pressed.
    connect(days, &Dataset::fieldValueChanged, this, [this, days](int field) {
        if (field == days->fieldIndex(QStringLiteral("LW_DT")))
            RunGuarded([this] { showHint(); });
    });
    connect(btnPodpowiedz, &QPushButton::clicked, this, [this, days] {
        RunGuarded([this, days] {
            // A negative hint means that no valid day was available, so there is nothing to
            // insert.
            if (m_hint < 0)
                return;
            // The record may be merely displayed, so it is put into edit state before the value is
            // set. The number is not posted here and can still be corrected or cancelled.
            EnsureEdit(days);
            days->setValue(QStringLiteral("LW_ZOBOWIAZANI"), m_hint);
        });
    });
    RunGuarded([this] { showHint(); });
    resize(560, 320);
}

// Sets the hint text, the button and m_hint together, so the button inserts the number that
// belongs to the text on show. Without a valid day m_hint becomes -1 and the button is disabled.
void TLiczenieWiernychDzien::showHint()
{
    const QDate day = DataSet() ? DataSet()->value(QStringLiteral("LW_DT")).toDate() : QDate();
    if (!day.isValid()) {
        m_hint = -1;
        lblPodpowiedz->setText(QStringLiteral("Podpowiedź: podaj dzień liczenia."));
        btnPodpowiedz->setEnabled(false);
        return;
    }
    // Asks for the number through the main connection, so a valid day needs that connection to be
    // open.
    const TObligedHint hint = ObligedHint(cnMain(), day);
    m_hint = hint.obliged;
    lblPodpowiedz->setText(hint.text());
    btnPodpowiedz->setEnabled(true);
}

// Lays out the fields of one Mass and leaves the binding to runMassDialog. It holds no checks
// itself: the limits on the counts are enforced by the beforePost hook of the Masses, whichever
// way a record is posted.
TLiczenieWiernychMsza::TLiczenieWiernychMsza(QWidget* owner) : TbcDbDialogT1(owner)
{
    setObjectName(QStringLiteral("TLiczenieWiernychMsza"));
    setWindowTitle(QStringLiteral("Msza"));
    using K = TFieldKind;
    // Men and women share a row, with the women's field in column 3, so attendance stands directly
    // above Communions for each. The church spans 3 columns to fill the same width.
    AddFields({
        {.name = "cbxKosciol", .caption = "Kościół:", .field = "MLW_KP_ID", .kind = K::Lookup,
         .hint = "Kościół parafii, w którym odprawiono mszę", .span = 3, .lookup = &kChurchesOfTheCount},
        {.name = "edtGodzina", .caption = "Godzina:", .field = "MLW_GODZINA", .kind = K::Edit,
         .hint = "Godzina mszy, np. 7:30", .row = 1},
        {.name = "edtObecniM", .caption = "Obecni mężczyźni:", .field = "MLW_OBECNI_M", .kind = K::Edit, .row = 2},
        {.name = "edtObecniK", .caption = "Obecne kobiety:", .field = "MLW_OBECNI_K", .kind = K::Edit, .row = 2,
         .column = 3},
        {.name = "edtKomunieM", .caption = "Komunie mężczyzn:", .field = "MLW_KOMUNIE_M", .kind = K::Edit,
         .hint = "Mężczyźni przyjmujący Komunię", .row = 3},
        {.name = "edtKomunieK", .caption = "Komunie kobiet:", .field = "MLW_KOMUNIE_K", .kind = K::Edit,
         .hint = "Kobiety przyjmujące Komunię", .row = 3, .column = 3},
    });
    resize(520, 200);
}


}  // namespace olvex
