/*
 * Lets the user register and answer people's requests about their personal data, edit the data
 * protection settings and go through the card index for persons to erase or keep. The list of
 * requests creates one TdmfWnioski and hands it to both of its dialogs, so list and dialogs work
 * on the same datasets. The review window has its own query, whose text ShowList replaces for each
 * view; its commands act on the current row through EraseOnRequest or privacy::KeepOnReview and
 * then refresh the list. RegisterPrivacyForms has to run before either window is opened by name,
 * and it also hooks the consent questions into printing and exporting.
 */
#include "people/privacywindows.h"

#include <QActionGroup>
#include <QApplication>
#include <QFormLayout>
#include <QMenu>
#include <QToolBar>

#include "core/dataset/dataset.h"
#include "core/msg/messages.h"
#include "forms/modal.h"
#include "core/records/records.h"
#include "core/text/persontext.h"
#include "forms/childforms.h"
#include "forms/dbgrid.h"
#include "forms/dbdateedit.h"
#include "forms/dblineedit.h"
#include "forms/dbmemo.h"
#include "forms/dbradiogroup.h"
#include "forms/exportcsv.h"
#include "forms/recordlink.h"
#include "people/privacy.h"
#include "printing/printdlg.h"

namespace olvex {

namespace {

// The literals hold Polish letters in UTF-8, so captions go through here; QString::fromLatin1 is
// kept for plain ASCII names such as fields and object names.
QString u(const char* text) { return QString::fromUtf8(text); }

// The rule behind the "PO TERMINIE" mark. The kolejnosc column of qryWnioski states the same rule
// in SQL for the sorting, so a change to one has to be made in the other, or marked rows would no
// longer stand first.
bool overdue(const Dataset& ds)
{
    // A request being entered may have no receipt date yet, so that is tested before the date is
    // converted. The comparison is strict: on the day of the deadline itself the request is not
    // overdue.
    return ds.isNull(QStringLiteral("WOD_DATA_ODP")) && !ds.isNull(QStringLiteral("WOD_DATA")) &&
           privacy::AnswerDue(ds.value(QStringLiteral("WOD_DATA")).toDate()) < QDate::currentDate();
}

}  // namespace

const QStringList& TdmfWnioski::Columns()
{
    // Only the columns of wnioski_ochrony_danych itself; the joined O_ columns and kolejnosc are
    // left out because this list tells the dataset which columns belong to its update table. It is
    // split once, on the first call, and the returned reference stays valid afterwards.
    static const QStringList columns = QStringLiteral("WOD_ID WOD_DATA WOD_O_ID WOD_RODZAJ WOD_ODPOWIEDZ WOD_DATA_ODP WOD_UWAGI")
                                           .split(QLatin1Char(' '));
    return columns;
}

TdmfWnioski::TdmfWnioski(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dmfWnioski"));
    qryWnioski = new Dataset(&cnMain(), this);
    qryWnioski->setObjectName(QStringLiteral("qryWnioski"));
    // The LEFT JOIN keeps requests that have no person. kolejnosc is 0 for an unanswered request
    // more than a month old and 1 otherwise: one received on 10 March gets 1 on 10 April, since
    // the dates are then equal, and 0 from 11 April on, which moves it to the top.
    qryWnioski->setSql(QStringList{
        QStringLiteral("SELECT w.wod_id, w.wod_data, w.wod_o_id, w.wod_rodzaj, w.wod_odpowiedz, w.wod_data_odp, w.wod_uwagi,"),
        QStringLiteral("  o.o_nazwisko, o.o_imie1, o.o_imie2, o.o_ogr_data,"),
        QStringLiteral("  CASE WHEN w.wod_data_odp IS NULL AND DATEADD(1 MONTH TO w.wod_data) < CURRENT_DATE THEN 0 ELSE 1 END AS kolejnosc"),
        QStringLiteral("FROM wnioski_ochrony_danych w LEFT JOIN osoby o ON o.o_id = w.wod_o_id"),
        QStringLiteral("ORDER BY kolejnosc, w.wod_data DESC, w.wod_id DESC")});
    qryWnioski->setUpdateTable(QStringLiteral("wnioski_ochrony_danych"), Columns(), QStringLiteral("WOD_ID"));
    const char* const labels[][2] = {{"WOD_ID", "Nr sys."},         {"WOD_DATA", "Data wpływu"},
                                     {"WOD_O_ID", "Osoba"},         {"WOD_RODZAJ", "Rodzaj"},
                                     {"WOD_ODPOWIEDZ", "Odpowiedź"}, {"WOD_DATA_ODP", "Data odpowiedzi"},
                                     {"WOD_UWAGI", "Uwagi"}};
    for (const auto& l : labels)
        qryWnioski->fieldDef(QString::fromLatin1(l[0])).caption = u(l[1]);
    // WOD_O_ID is not among the required fields: a request may stand without a person, and
    // CLC_OSOBA has a text for that case.
    for (const char* required : {"WOD_ID", "WOD_DATA", "WOD_RODZAJ"})
        qryWnioski->fieldDef(QString::fromLatin1(required)).required = true;
    // Built from the joined name columns, so it depends on the query selecting them. A null key
    // gives "(dane usunięte)" instead of an empty cell, and a person with a restriction date gets
    // a suffix after the name.
    qryWnioski->addCalcField(QStringLiteral("CLC_OSOBA"), FieldType::String, u("Osoba"), 80, [](const Dataset& ds) -> QVariant {
        if (ds.isNull(QStringLiteral("WOD_O_ID")))
            return u("(dane usunięte)");
        QString text = text::SurnameNamesText(ds.text(QStringLiteral("O_NAZWISKO")), ds.text(QStringLiteral("O_IMIE1")),
                                              ds.text(QStringLiteral("O_IMIE2")));
        if (!ds.isNull(QStringLiteral("O_OGR_DATA")))
            text += u(" [ograniczenie]");
        return text;
    });
    qryWnioski->addCalcField(QStringLiteral("CLC_RODZAJ"), FieldType::String, u("Rodzaj"), 16, [](const Dataset& ds) -> QVariant {
        // Kinds are stored from 1 and the names are indexed from 0, so kind 1 reads name 0. A null
        // kind converts to 0 and asks for index -1, for which value() returns an empty string
        // instead of failing.
        return privacy::RequestKindNames().value(ds.value(QStringLiteral("WOD_RODZAJ")).toInt() - 1);
    });
    qryWnioski->addCalcField(QStringLiteral("CLC_TERMIN"), FieldType::Date, u("Termin odpowiedzi"), 0, [](const Dataset& ds) -> QVariant {
        // Without a receipt date there is no deadline, and the cell stays null instead of showing
        // a date reckoned from an invalid one.
        return ds.isNull(QStringLiteral("WOD_DATA")) ? QVariant() : QVariant(privacy::AnswerDue(ds.value(QStringLiteral("WOD_DATA")).toDate()));
    });
    qryWnioski->addCalcField(QStringLiteral("CLC_ZALEGLY"), FieldType::String, u("Po terminie"), 16,
                             [](const Dataset& ds) -> QVariant { return overdue(ds) ? u("PO TERMINIE") : QString(); });
    // Both values are required, and the item dialog has no control for WOD_ID, so the key has to
    // be set here. The date is only a starting value that the user can change.
    qryWnioski->afterInsert = [](Dataset& ds) {
        ds.setValue(QStringLiteral("WOD_ID"), NewId(QStringLiteral("g_wnioski_ochrony_danych")));
        ds.setValue(QStringLiteral("WOD_DATA"), QDate::currentDate());
    };
    SetEntityNames(qryWnioski, u("Wniosku o dane osobowe"), u("Wniosek o dane osobowe"));

    // The settings are a single row with the fixed key 1. The dataset is only prepared here; the
    // settings command opens it on first use.
    qryUstawienia = new Dataset(&cnMain(), this);
    qryUstawienia->setObjectName(QStringLiteral("qryUstawienia"));
    qryUstawienia->setSql(QStringLiteral(
        "SELECT uod_id, uod_administrator, uod_inspektor, uod_lat_przegladu FROM ustawienia_ochrony_danych WHERE uod_id = 1"));
    qryUstawienia->setUpdateTable(QStringLiteral("ustawienia_ochrony_danych"),
                                  QStringLiteral("UOD_ID UOD_ADMINISTRATOR UOD_INSPEKTOR UOD_LAT_PRZEGLADU").split(u' '),
                                  QStringLiteral("UOD_ID"));
    qryUstawienia->fieldDef(QStringLiteral("UOD_ADMINISTRATOR")).caption = u("Administrator danych");
    qryUstawienia->fieldDef(QStringLiteral("UOD_INSPEKTOR")).caption = u("Inspektor ochrony danych");
    qryUstawienia->fieldDef(QStringLiteral("UOD_LAT_PRZEGLADU")).caption = u("Lata bez zmian");
    qryUstawienia->fieldDef(QStringLiteral("UOD_LAT_PRZEGLADU")).required = true;
    SetEntityNames(qryUstawienia, u("Ustawień ochrony danych"), u("Ustawienia ochrony danych"));
    // Accepts 1 to 99, so 0 and 100 are both refused. The message comes first and the exception
    // then leaves the hook, which stops the post before the row is written.
    qryUstawienia->beforePost = [](Dataset& d) {
        const int years = d.intValue(QStringLiteral("UOD_LAT_PRZEGLADU"));
        if (years < 1 || years > 99) {
            ShowError(u("Pole „Lata bez zmian” musi mieć wartość od 1 do 99."));
            throw AbortOperation();
        }
    };
}

TUstawieniaOchronyDanych::TUstawieniaOchronyDanych(QWidget* owner) : TbcDbDialogT1(owner)
{
    setObjectName(QStringLiteral("TUstawieniaOchronyDanych"));
    setWindowTitle(u("Ustawienia ochrony danych"));
    SetButtonHints();
    using K = TFieldKind;
    // The editors name only their fields; the dataset arrives later through BindToDataSet, so the
    // dialog shows no data until its caller has made that call.
    AddFields({
        {.name = "memAdministrator", .caption = "Administrator danych:", .field = "UOD_ADMINISTRATOR", .kind = K::Memo,
         .hint = "Nazwa i dane kontaktowe administratora danych parafii (drukowane w informacji o danych osobowych)"},
        {.name = "memInspektor", .caption = "Inspektor ochrony danych:", .field = "UOD_INSPEKTOR", .kind = K::Memo,
         .hint = "Imię, nazwisko i dane kontaktowe diecezjalnego inspektora ochrony danych", .row = 1},
        {.name = "edtLata", .caption = "Lata bez zmian:", .field = "UOD_LAT_PRZEGLADU", .kind = K::Edit,
         .hint = "Po ilu latach bez zmian przegląd kartoteki proponuje osobę", .row = 2},
    });
    resize(520, 300);
}

TWnioskiOchronyDanych::TWnioskiOchronyDanych(QWidget* parent) : TbcDictT2(parent)
{
    setObjectName(QStringLiteral("TWnioskiOchronyDanych"));
    // Created before anything else uses it: the SetDataSet call and the lambdas below all go
    // through dmfWnioski. As a child of the window it is destroyed together with it.
    dmfWnioski = new TdmfWnioski(this);
    SetCaption(u("Wnioski o dane osobowe"));
    SetMenuCaption(u("&Wnioski"));
    KeyField = QStringLiteral("WOD_ID");
    // The query selects no active flag for requests, so the filter is left alone and its toggle is
    // both disallowed and hidden.
    ActiveFilter = afUntouched;
    SetActiveToggleAllowed(false);
    actUstawAktywny->setVisible(false);
    CenteredFields = QStringList{QStringLiteral("CLC_ZALEGLY")};
    SetColumns({{.field = QStringLiteral("CLC_ZALEGLY"), .title = u("Po terminie"), .width = 80},
                {.field = QStringLiteral("WOD_DATA"), .title = u("Data wpływu"), .width = 80},
                {.field = QStringLiteral("CLC_OSOBA"), .title = u("Osoba"), .width = 200},
                {.field = QStringLiteral("CLC_RODZAJ"), .title = u("Rodzaj"), .width = 90},
                {.field = QStringLiteral("CLC_TERMIN"), .title = u("Termin odpowiedzi"), .width = 100},
                {.field = QStringLiteral("WOD_DATA_ODP"), .title = u("Data odpowiedzi"), .width = 100},
                {.field = QStringLiteral("WOD_ODPOWIEDZ"), .title = u("Odpowiedź"), .width = 240},
                {.field = QStringLiteral("WOD_ID"), .title = u("Nr sys."), .width = 60}});
    SetDataSet(dmfWnioski->qryWnioski);
    RelocateAfterDialog = true;
    // The dialog receives the list's own module, not a new one, so it edits the very row the list
    // stands on.
    ItemDialog = [this](QWidget* owner) -> QDialog* { return new TWniosekOchronyDanych(dmfWnioski, owner); };
    actUstawienia = MakeAction(QStringLiteral("actUstawienia"), u("&Ustawienia ochrony danych…"),
                               u("Administrator danych, inspektor ochrony danych i lata przeglądu kartoteki"), {}, [this] {
                                   // Runs on each use of the command: open the dataset if needed,
                                   // bind the dialog, start editing, show it modally, then clear
                                   // up whatever edit is left.
                                   Dataset* settings = dmfWnioski->qryUstawienia;
                                   OpenIfClosed(settings);
                                   // With no settings row there is nothing to edit, and the
                                   // command ends without opening the dialog.
                                   if (settings->isEmpty())
                                       return;
                                   TUstawieniaOchronyDanych dialog(this);
                                   dialog.BindToDataSet(dmfWnioski, settings);
                                   // Editing starts after the dialog is bound and before it is
                                   // shown, so its fields can be changed at once.
                                   settings->edit();
                                   ExecModal(dialog);
                                   // If the dialog closes with the row still being edited, the
                                   // changes are dropped. Otherwise the dataset, which outlives
                                   // the dialog, would stay in edit mode until the next use.
                                   CancelIfEditing(settings);
                               });
    AddOwnAction(actUstawienia, true, true);
    actPrzeglad = MakeAction(QStringLiteral("actPrzeglad"), u("&Przegląd kartoteki osób…"),
                             u("Osoby, których dane parafia może już nie potrzebować: do usunięcia albo zachowania"), {},
                             [] { OpenChildForm(QStringLiteral("TPrzegladKartotekiOsob"), TWindowState::Normal, MainFormWidget()); });
    AddOwnAction(actPrzeglad, false, true);
    resize(900, 420);
}

TWniosekOchronyDanych::TWniosekOchronyDanych(TdmfWnioski* module, QWidget* owner) : TbcDictItem(owner)
{
    setObjectName(QStringLiteral("TWniosekOchronyDanych"));
    setWindowTitle(u("Wniosek o dane osobowe"));
    // The controls below attach to the current row of the module's request dataset, so module must
    // not be null and must outlive the dialog.
    Dataset* ds = module->qryWnioski;
    SetDataSet(ds);
    dtpData = new DbDateEdit(ds, QStringLiteral("WOD_DATA"), pnlClient);
    dtpData->setObjectName(QStringLiteral("dtpData"));
    // The link keeps the person's key in WOD_O_ID. The surname and first name it is paired with
    // are the columns qryWnioski joins from osoby, not columns of the request itself.
    lnkOsoba = new TRecordLink(LinkKinds::Person, QStringLiteral("WOD_O_ID"),
                               {{QStringLiteral("O_NAZWISKO"), QStringLiteral("O_NAZWISKO")},
                                {QStringLiteral("O_IMIE1"), QStringLiteral("O_IMIE1")}},
                               pnlClient);
    lnkOsoba->setObjectName(QStringLiteral("lnkOsoba"));
    lnkOsoba->Bind(ds);
    lnkOsoba->ShowFields({{QStringLiteral("O_NAZWISKO"), 2}, {QStringLiteral("O_IMIE1"), 1}});
    rgRodzaj = new DbRadioGroup(u("Rodzaj wniosku"), ds, QStringLiteral("WOD_RODZAJ"), pnlClient);
    rgRodzaj->setObjectName(QStringLiteral("rgRodzaj"));
    // The stored value is the position plus 1, the counterpart of the subtraction in CLC_RODZAJ.
    // The order of RequestKindNames is therefore part of the stored data: moving a name would
    // change the meaning of requests already saved.
    for (int i = 0; i < privacy::RequestKindNames().size(); ++i)
        rgRodzaj->addItem(privacy::RequestKindNames()[i], i + 1);
    rgRodzaj->setColumns(3);
    edtOdpowiedz = new DbLineEdit(ds, QStringLiteral("WOD_ODPOWIEDZ"), pnlClient);
    edtOdpowiedz->setObjectName(QStringLiteral("edtOdpowiedz"));
    dtpDataOdp = new DbDateEdit(ds, QStringLiteral("WOD_DATA_ODP"), pnlClient);
    dtpDataOdp->setObjectName(QStringLiteral("dtpDataOdp"));
    memUwagi = new DbMemo(ds, QStringLiteral("WOD_UWAGI"), pnlClient);
    memUwagi->setObjectName(QStringLiteral("memUwagi"));
    auto* f = new QFormLayout(pnlClient);
    f->addRow(u("Data wpływu:"), dtpData);
    f->addRow(u("Osoba:"), lnkOsoba);
    f->addRow(rgRodzaj);
    f->addRow(u("Odpowiedź:"), edtOdpowiedz);
    f->addRow(u("Data odpowiedzi:"), dtpDataOdp);
    f->addRow(u("Uwagi:"), memUwagi);
    resize(560, 380);
}

// ---------------------------------------------------------------------------------------
// Erasure and the review of the card index

std::optional<privacy::ErasurePlan::Kind> EraseOnRequest(int personId)
{
    // The plan is made once, and the same object supplies the message and is then carried out, so
    // what the user reads is what ErasePerson is given.
    const privacy::ErasurePlan plan = privacy::PlanErasure(cnMain(), personId);
    // A restriction is carried out without asking; the user is told afterwards, because the
    // message here is a notice and not a question.
    if (plan.kind == privacy::ErasurePlan::Kind::Restrict) {
        privacy::ErasePerson(cnMain(), personId, plan);
        ShowInfo(plan.message());
        return plan.kind;
    }
    // A refusal returns before ErasePerson is called. The empty result tells the caller that there
    // is nothing to refresh.
    if (!AskYesNo(plan.message()))
        return std::nullopt;
    privacy::ErasePerson(cnMain(), personId, plan);
    return plan.kind;
}

namespace {

// The two views of the review: a checkable command each, one on at a time.
struct ReviewView {
    privacy::ReviewList list;
    const char* name;
    const char* caption;
    const char* hint;
    const char* shortcut;
};
// The order of the rows matters: the constructor of the review takes the first action as
// actBezZmian and the second as actKontaktyBezZgody. A further row would also need a place in the
// toolbar and the menu.
constexpr ReviewView kReviewViews[] = {
    {privacy::ReviewList::Unchanged, "actBezZmian", "Osoby &bez zmian",
     "Osoby spoza parafii, których nie wymienia żaden wpis, bez zmian od lat podanych w ustawieniach ochrony danych",
     "Ctrl+1"},
    {privacy::ReviewList::ContactsWithoutConsent, "actKontaktyBezZgody", "Dane &kontaktowe bez zgody",
     "Osoby z telefonem lub adresem e-mail bez zgody na przechowywanie danych kontaktowych", "Ctrl+2"},
};

// The columns of the list; a column may belong to one view only.
struct ReviewColumn {
    const char* field;
    const char* title;
    int width;
    // Both flags default to true, so a row that gives only field, title and width appears in both
    // views.
    bool unchanged = true;  // shown in the view of unchanged persons
    bool contacts = true;   // shown in the view of contact data without consent
};
// Rows are in display order. CLC_PARAFIANIN and CLC_OGRANICZENIE belong to the contact view alone;
// the other view is described as listing persons from outside the parish, where the first of them
// would say nothing new.
constexpr ReviewColumn kReviewColumns[] = {
    {"O_NAZWISKO", "Nazwisko", 130},
    {"O_IMIE1", "Imię", 90},
    {"O_IMIE2", "Imię drugie", 80},
    {"O_DATA_UR", "Data ur.", 80},
    {"CLC_PARAFIANIN", "Parafianin", 70, false, true},
    {"O_KONTAKT", "Dane kontaktowe", 150},
    {"O_OSTATNIA_ZMIANA", "Ostatnia zmiana", 135},
    {"O_PRZEGLAD_ZACHOWANA", "Zachowana", 135},
    {"CLC_OGRANICZENIE", "Ograniczenie", 90, false, true},
    {"O_ID", "Nr sys.", 60},
};

// The commands on the current person.
struct ReviewCommand {
    const char* name;
    const char* caption;
    const char* hint;
    const char* shortcut;
    // A method without arguments, called on the window that made the action; it finds its person
    // itself through currentPerson.
    void (TPrzegladKartotekiOsob::*run)();
};
// As with the views, position counts: the constructor assigns the first action to actUsunDaneOsoby
// and the second to actZachowaj.
constexpr ReviewCommand kReviewCommands[] = {
    {"actUsunDaneOsoby", "&Usuń dane osoby…",
     "Usunięcie danych osoby (albo ograniczenie przetwarzania, gdy osobę wymieniają księgi parafialne)", "",
     &TPrzegladKartotekiOsob::UsunDaneOsoby},
    {"actZachowaj", "&Zachowaj", "Dane osoby zostają; przegląd pominie ją przez lata podane w ustawieniach", "Ctrl+Return",
     &TPrzegladKartotekiOsob::Zachowaj},
};

}  // namespace

TPrzegladKartotekiOsob::TPrzegladKartotekiOsob(QWidget* parent)
    : TbcListWindow(TListKind::Browse, u("&Przegląd"), parent)
{
    setObjectName(QStringLiteral("TPrzegladKartotekiOsob"));
    SetCaption(u("Przegląd kartoteki osób"));
    qryPrzeglad = new Dataset(&cnMain(), this);
    qryPrzeglad->setObjectName(QStringLiteral("qryPrzeglad"));
    qryPrzeglad->setSql(privacy::ReviewSelect(cnMain(), m_list));
    qryPrzeglad->addCalcField(QStringLiteral("CLC_PARAFIANIN"), FieldType::String, u("Parafianin"), 1,
                              [](const Dataset& ds) -> QVariant { return PlusMinus(ds.value(QStringLiteral("O_W_PARAFII"))); });
    // The restriction is recorded as a date, so a null date means no restriction and leaves the
    // cell empty.
    qryPrzeglad->addCalcField(QStringLiteral("CLC_OGRANICZENIE"), FieldType::String, u("Ograniczenie"), 12,
                              [](const Dataset& ds) -> QVariant {
                                  return ds.isNull(QStringLiteral("O_OGR_DATA")) ? QString() : QStringLiteral("OGRANICZONE");
                              });

    // An action group is exclusive by default, so checking one view unchecks the other, also when
    // ShowList does it from code.
    auto* views = new QActionGroup(this);
    std::vector<QAction*> viewActions;
    for (const ReviewView& v : kReviewViews) {
        const privacy::ReviewList list = v.list;
        QAction* act = MakeAction(QString::fromLatin1(v.name), u(v.caption), u(v.hint), QString::fromLatin1(v.shortcut),
                                  [this, list] { ShowList(list); });
        act->setCheckable(true);
        views->addAction(act);
        viewActions.push_back(act);
    }
    actBezZmian = viewActions[0];
    actKontaktyBezZgody = viewActions[1];
    std::vector<QAction*> commands;
    for (const ReviewCommand& c : kReviewCommands) {
        // The member pointer is copied so that each lambda holds its own command; the call then
        // needs both this and the pointer.
        const auto run = c.run;
        commands.push_back(MakeAction(QString::fromLatin1(c.name), u(c.caption), u(c.hint), QString::fromLatin1(c.shortcut),
                                      [this, run] { (this->*run)(); }));
    }
    actUsunDaneOsoby = commands[0];
    actZachowaj = commands[1];
    actDaneOsoby = MakeAction(QStringLiteral("actDaneOsoby"), u("&Dane osoby (RODO)…"),
                              u("Informacja o danych osobowych: co parafia przechowuje o osobie"), {}, [this] {
                                  // The id is read when the command runs, not when the action is
                                  // made. It is captured by value, so the report keeps its person
                                  // whatever row the list moves to.
                                  const int id = currentPerson();
                                  if (id > 0)
                                      ShowPrintForm(QStringLiteral("TprtDaneOsoby"),
                                                    [id](TbcPrintDlg& print) { print.SetKey(id); });
                              });
    Lay(tlbrMain, {DataSetFirst1, DataSetPrior1, DataSetNext1, DataSetLast1, nullptr, actSearch, DataSetRefresh1, nullptr,
                   actBezZmian, actKontaktyBezZgody, nullptr, actUsunDaneOsoby, actZachowaj, actDaneOsoby});
    Lay(m_windowMenu, {actBezZmian, actKontaktyBezZgody, nullptr, actUsunDaneOsoby, actZachowaj, nullptr, actDaneOsoby});
    pmnGrid->addAction(actUsunDaneOsoby);
    pmnGrid->addAction(actZachowaj);
    pmnGrid->addAction(actDaneOsoby);
    // The report is the default action of a row; erasing and keeping have to be chosen explicitly.
    grdMainDblClick = [this] { actDaneOsoby->trigger(); };
    RefreshKeyField = QStringLiteral("O_ID");
    SetDataSet(qryPrzeglad);
    resize(1000, 460);
    // Comes last because ShowList needs the dataset, both view actions and the grid to exist; it
    // opens the query for the first time.
    ShowList(privacy::ReviewList::Unchanged);
}

void TPrzegladKartotekiOsob::ShowList(privacy::ReviewList list)
{
    m_list = list;
    // Columns are collected in table order from the rows flagged for this view: 8 of the 10 for
    // unchanged persons, all 10 for contact data. Fields whose names begin with CLC_ are centred.
    std::vector<GridColumn> columns;
    // A view leaves out the columns not its own (hiding them would keep the other view's layout).
    for (const ReviewColumn& c : kReviewColumns)
        if (list == privacy::ReviewList::Unchanged ? c.unchanged : c.contacts)
            columns.push_back({QString::fromLatin1(c.field), u(c.title), c.width, true,
                               QString::fromLatin1(c.field).startsWith(QLatin1String("CLC_")) ? Qt::AlignCenter : Qt::Alignment()});
    // Override cursors are stacked, so each set needs exactly one restore. The catch block
    // restores before passing the error on; without it a failed query would leave the wait cursor
    // showing.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The two views differ in their SQL, so an open result is closed before the text is
        // replaced.
        if (qryPrzeglad->isActive())
            qryPrzeglad->close();
        qryPrzeglad->setSql(privacy::ReviewSelect(cnMain(), list));
        // The parameter belongs to the new text, so it is set after setSql and before open. The
        // years are read again on each call, which lets changed settings take effect the next time
        // a view is shown.
        qryPrzeglad->setParam(QStringLiteral("od"), privacy::ReviewCutoff(privacy::ReviewYears(cnMain())));
        qryPrzeglad->open();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // Reached only when the query has opened, so a failed open does not give the grid the columns
    // of a list it could not load.
    SetColumns(std::move(columns));
    (list == privacy::ReviewList::Unchanged ? actBezZmian : actKontaktyBezZgody)->setChecked(true);
    UpdateActions();
}

int TPrzegladKartotekiOsob::currentPerson() const
{
    // Returns 0 when there is no person to act on: the dataset not yet created, closed or empty.
    // Callers test for an id above 0 before they do anything.
    return qryPrzeglad && qryPrzeglad->isActive() && !qryPrzeglad->isEmpty() ? qryPrzeglad->intValue(QStringLiteral("O_ID"))
                                                                             : 0;
}

void TPrzegladKartotekiOsob::UsunDaneOsoby()
{
    const int id = currentPerson();
    // The test asks whether the optional holds a value, not which kind it is, so a restriction
    // refreshes the list just as an erasure does. After a "no" the list is left as it is.
    if (id > 0 && EraseOnRequest(id))
        qryPrzeglad->refresh();
}

void TPrzegladKartotekiOsob::Zachowaj()
{
    const int id = currentPerson();
    if (id <= 0)
        return;
    // Keeping asks no question. The refresh follows so that the list reflects the decision just
    // stored.
    privacy::KeepOnReview(cnMain(), id);
    qryPrzeglad->refresh();
}

void TPrzegladKartotekiOsob::UpdateActions()
{
    // The base class sets its own actions first, then the commands on a person are enabled only
    // when there is a current row.
    TbcListWindow::UpdateActions();
    const bool rows = currentPerson() > 0;
    // The pointers are null until the constructor has made the actions, and the null test allows a
    // call before that point.
    for (QAction* act : {actUsunDaneOsoby, actZachowaj, actDaneOsoby})
        if (act)
            act->setEnabled(rows);
}

void RegisterPrivacyForms()
{
    // The printing and export code ask through these two callbacks, which pass the persons
    // concerned to the same consent function. A print is identified by its object name; an export
    // passes its own description and the Export use.
    SetPrintConsent([](TbcPrint& print, const QList<int>& persons) {
        return privacy::ConsentToUseRestricted(cnMain(), persons, print.objectName());
    });
    SetExportConsent([](const QString& what, const QList<int>& persons) {
        return privacy::ConsentToUseRestricted(cnMain(), persons, what, privacy::RestrictedUse::Export);
    });
    // Windows are opened by these strings, so they must match the names given to OpenChildForm, as
    // in actPrzeglad. Neither factory uses its argument.
    RegisterChildForm(QStringLiteral("TWnioskiOchronyDanych"), [](const QVariant&) -> QWidget* { return new TWnioskiOchronyDanych; });
    RegisterChildForm(QStringLiteral("TPrzegladKartotekiOsob"), [](const QVariant&) -> QWidget* { return new TPrzegladKartotekiOsob; });
}

}  // namespace olvex
