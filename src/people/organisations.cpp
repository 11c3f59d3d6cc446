/*
 * Builds the card index of organisations: a data module with its datasets, a list window that also
 * serves as a picker, and an edit dialog over the module's current record. Each list makes its own
 * module, shows the module's dataset in its grid and hands the same module to the dialogs it
 * opens, so list and dialog share one current row. One static list of column names feeds the
 * SELECT, the update table and the hidden grid columns. A new record gets its key and defaults
 * from the dataset's insert hook, not from the dialog. Other code opens the window and the picker
 * by the names registered at the end.
 */
#include "people/organisations.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "core/db/connection.h"
#include "core/records/records.h"
#include "forms/childforms.h"
#include "forms/dblineedit.h"
#include "forms/dblookupcombo.h"
#include "forms/dbmemo.h"
#include "forms/desktop.h"

namespace olvex {

namespace {

// Decodes UTF-8, because the captions hold Polish letters that take two bytes each: "Skrót" is six
// bytes but five characters. A Latin-1 conversion, as used for the plain ASCII field names, would
// show such a letter as two wrong ones.
QString u(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Data module

const QStringList& TdmfOrg::Columns()
{
    // Split once, on the first call, and kept, so the reference returned stays valid. The compiler
    // joins the pieces of the literal before the split, so every piece but the last must end in a
    // space; otherwise two names would fuse, as in ORG_BANK_NAZWAORG_BANK_RACHUNEK.
    static const QStringList columns =
        QStringLiteral("ORG_ID ORG_SKROT ORG_NAZWA ORG_NIP ORG_ODK_NAZWA ORG_ODK_TEL ORG_ODK_EMAIL ORG_BANK_NAZWA "
                       "ORG_BANK_RACHUNEK ORG_WWW ORG_UWAGI ORG_PNSTW_ID ORG_WOJ_ID ORG_A_MIEJSCOWOSC ORG_A_ULICA "
                       "ORG_A_NR_DOMU ORG_A_NR_LOKALU ORG_A_KOD_POCZTOWY ORG_A_POCZTA ORG_A_TEL ORG_A_TEL_KOM "
                       "ORG_A_EMAIL ORG_F_AKTUALNY")
            .split(QLatin1Char(' '));
    return columns;
}

// Only prepares the three datasets; none is opened here. They get this module as their parent and
// so are deleted with it.
TdmfOrg::TdmfOrg(QObject* parent, db::Connection* connection) : QObject(parent)
{
    setObjectName(QStringLiteral("dmfOrg"));
    // The main connection is asked for only when the caller passes none.
    db::Connection* cn = connection ? connection : &cnMain();
    qryOrg = new Dataset(cn, this);
    qryOrg->setObjectName(QStringLiteral("qryOrg"));
    // The two parameters let one statement serve each setting of the active filter: 1 and 1 select
    // the active organisations, 0 and 0 the inactive ones, 1 and 0 both. A row whose flag is null
    // matches neither comparison.
    qryOrg->setSql(QStringList{QStringLiteral("SELECT ") + Columns().join(QStringLiteral(", ")),
                               QStringLiteral("FROM organizacje"),
                               QStringLiteral("WHERE (org_f_aktualny  = :f_aktualny_1)"),
                               QStringLiteral("OR  (org_f_aktualny  = :f_aktualny_2)")});
    // The calculated field added further down is not among these columns, so it takes no part in
    // saving.
    qryOrg->setUpdateTable(QStringLiteral("organizacje"), Columns(), QStringLiteral("ORG_ID"));
    struct Label {
        const char* field;
        const char* caption;
    };
    // One entry for each name in Columns(), in the same order; a column added there needs its
    // caption here.
    static const Label labels[] = {
        {"ORG_ID", "Nr sys."},
        {"ORG_SKROT", "Skrót"},
        {"ORG_NAZWA", "Nazwa"},
        {"ORG_NIP", "NIP"},
        {"ORG_ODK_NAZWA", "Nazwisko os. do kont."},
        {"ORG_ODK_TEL", "Tel. os. do kont."},
        {"ORG_ODK_EMAIL", "Email os. do kont."},
        {"ORG_BANK_NAZWA", "Nazwa banku"},
        {"ORG_BANK_RACHUNEK", "Nr rachunku bank."},
        {"ORG_WWW", "WWW"},
        {"ORG_UWAGI", "Notatka"},
        {"ORG_PNSTW_ID", "Państwa"},
        {"ORG_WOJ_ID", "Województwo"},
        {"ORG_A_MIEJSCOWOSC", "Miejscowość"},
        {"ORG_A_ULICA", "Ulica"},
        {"ORG_A_NR_DOMU", "Nr domu"},
        {"ORG_A_NR_LOKALU", "Nr lok."},
        {"ORG_A_KOD_POCZTOWY", "Kod poczt."},
        {"ORG_A_POCZTA", "Poczta"},
        {"ORG_A_TEL", "Telefon"},
        {"ORG_A_TEL_KOM", "Tel. kom."},
        {"ORG_A_EMAIL", "Email"},
        {"ORG_F_AKTUALNY", "Aktualna"},
    };
    for (const Label& l : labels)
        qryOrg->fieldDef(QString::fromLatin1(l.field)).caption = u(l.caption);
    // The insert hook fills the key and the active flag, which leaves the short name and the name
    // for the user to enter.
    for (const char* required : {"ORG_ID", "ORG_SKROT", "ORG_NAZWA", "ORG_F_AKTUALNY"})
        qryOrg->fieldDef(QString::fromLatin1(required)).required = true;
    // Worked out from the stored flag whenever it is asked for, so the grid can show a sign
    // instead of the number.
    qryOrg->addCalcField(QStringLiteral("CLC_F_AKTUALNY"), FieldType::String, u("Aktualna"), 1,
                         [](const Dataset& ds) -> QVariant { return PlusMinus(ds.value(QStringLiteral("ORG_F_AKTUALNY"))); });
    // Hooked to the dataset itself, so a record gets its defaults wherever the insert is started.
    qryOrg->afterInsert = [this](Dataset& ds) { qryOrgAfterInsert(ds); };
    SetEntityNames(qryOrg, u("Organizacji"), u("Organizacja"));

    // The dialog refers to this dataset and to qryPanstwa by their object names, so the names set
    // here must stay the same as the query names in its lookup lists.
    qryWojewodztwa = new Dataset(cn, this);
    qryWojewodztwa->setObjectName(QStringLiteral("qryWojewodztwa"));
    qryWojewodztwa->setSql(QStringList{QStringLiteral("SELECT woj_id, woj_nazwa"), QStringLiteral("FROM wojewodztwa"),
                                       QStringLiteral("WHERE woj_f_aktualny = 1"), QStringLiteral("ORDER BY woj_lp")});
    qryPanstwa = new Dataset(cn, this);
    qryPanstwa->setObjectName(QStringLiteral("qryPanstwa"));
    qryPanstwa->setSql(QStringList{QStringLiteral("SELECT pnstw_id, pnstw_nazwa"), QStringLiteral("FROM panstwa"),
                                   QStringLiteral("WHERE pnstw_f_aktualny = 1"), QStringLiteral("ORDER BY pnstw_lp")});
}

void TdmfOrg::qryOrgAfterInsert(Dataset& ds)
{
    // The key is set while the record is still unsaved, since ORG_ID is a required field.
    ds.setValue(QStringLiteral("ORG_ID"), NewId(QStringLiteral("g_organizacje")));
    ds.setValue(QStringLiteral("ORG_F_AKTUALNY"), 1);
    // The country is the dictionary's default entry (none when no country is active): a
    // fixed key would break the reference whenever the dictionary lacks it.
    const int country = DefaultEntryId(QStringLiteral("pnstw_id"), QStringLiteral("pnstw_lp"),
                                       QStringLiteral("pnstw_f_aktualny"), QStringLiteral("panstwa"));
    // A result of 0 means that no entry was found and becomes null; a key such as 5 is stored as
    // it is.
    ds.setValue(QStringLiteral("ORG_PNSTW_ID"), country == 0 ? QVariant() : QVariant(country));
}

// ---------------------------------------------------------------------------------------
// List and picker

TOrganizacje::TOrganizacje(QWidget* parent, bool activeOnly) : TbcDictT2(parent)
{
    setObjectName(QStringLiteral("TOrganizacje"));
    // With a module of its own, each open list or picker keeps its own filter and current row.
    dmfOrg = new TdmfOrg(this);
    SetCaption(QStringLiteral("Organizacje"));
    SetMenuCaption(QStringLiteral("&Organizacje"));
    CenteredFields = QStringList{QStringLiteral("clc_f_aktualny")};
    ActiveFlagField = QStringLiteral("org_f_aktualny");
    KeyField = QStringLiteral("org_id");
    // In the active-only mode the sign column below is hidden too, as it would read the same in
    // each row.
    ActiveFilter = activeOnly ? afActive : afAll;
    std::vector<GridColumn> columns{{.field = QStringLiteral("ORG_NAZWA"), .title = u("Nazwa"), .width = 220},
                                    {.field = QStringLiteral("ORG_SKROT"), .title = u("Skrót"), .width = 100},
                                    {.field = QStringLiteral("ORG_NIP"), .title = u("NIP"), .width = 90},
                                    {.field = QStringLiteral("ORG_A_MIEJSCOWOSC"), .title = u("Miejscowość"),
                                     .width = 120},
                                    {.field = QStringLiteral("ORG_A_TEL"), .title = u("Telefon"), .width = 90},
                                    {.field = QStringLiteral("CLC_F_AKTUALNY"), .title = u("Aktualna"), .width = 60,
                                     .visible = !activeOnly},
                                    {.field = QStringLiteral("ORG_ID"), .title = u("Nr sys."), .width = 60}};
    // The other columns are in the grid but hidden.
    for (const QString& column : TdmfOrg::Columns()) {
        // The comparison is exact, so the fields listed above must be spelt in upper case as in
        // Columns(). ORG_NIP is found there and skipped, while ORG_WWW is not and gets a hidden
        // column.
        const bool shown = std::any_of(columns.begin(), columns.end(),
                                       [&](const GridColumn& c) { return c.field == column; });
        // The note gets no grid column at all, not even a hidden one; it is still in the dataset
        // and is edited in the dialog.
        if (!shown && column != QStringLiteral("ORG_UWAGI"))
            columns.push_back({column, {}, 80, false});
    }
    // The vector is given away here and must not be read afterwards.
    SetColumns(std::move(columns));
    SetDataSet(dmfOrg->qryOrg);
    ItemDialog = [this](QWidget* owner) -> QDialog* { return new TOrganizacja(dmfOrg, owner); };
    resize(800, 420);
}

// Wraps an active-only list in a picker. The list is made without a parent and handed straight to
// the picker, and the picker is renamed to the name it is registered under, which differs from
// that of the list inside.
TbcPicker* CreateOrganizacjeLW(QWidget* owner)
{
    auto* picker = new TbcPicker(new TOrganizacje(nullptr, true), owner);
    picker->setObjectName(QStringLiteral("TOrganizacjeLW"));
    picker->btnWybierz->setToolTip(QStringLiteral("Wybierz"));
    // Keeps the user from switching the list away from the active organisations it was made for.
    picker->SetActiveToggle(TActiveToggle::Disabled);
    return picker;
}

// ---------------------------------------------------------------------------------------
// Dialog

TOrganizacja::TOrganizacja(TdmfOrg* module, QWidget* owner) : TbcDictItem(owner)
{
    // The order of the steps matters: the box comes before the fields placed in it, the buttons
    // can be looked up only once their fields are made, and the binding to the dataset comes last,
    // when the controls exist.
    setObjectName(QStringLiteral("TOrganizacja"));
    setWindowTitle(QStringLiteral("Organizacja"));
    using K = TFieldKind;
    // The module's own lists of active states and countries.
    static const TLookupList states{.query = "qryWojewodztwa", .key = "WOJ_ID", .text = "WOJ_NAZWA", .activeOnly = false};
    // Static, because the fields are given its address, which must stay good after this
    // constructor returns. The module's query already selects active countries only, so activeOnly
    // is false here.
    static const TLookupList countries{
        .query = "qryPanstwa", .key = "PNSTW_ID", .text = "PNSTW_NAZWA", .activeOnly = false};
    const TFieldButton mail{.name = "btnEmail", .text = "@",
                            .hint = "Uruchom klienta poczty elektronicznej, aby napisać korespndencję do organizacji ",
                            .run = SendMail};
    // Labels in column 0, the fields in 1 to 3 (a button beside one in 3).
    AddBoxes({{.name = "grpOdk", .caption = "Osoba do kontaktów", .kind = TBoxKind::Group, .row = 15, .columnSpan = 4}});
    // Each keep names the member that receives the control made. Those members have no initial
    // value in the class, so a field listed without its keep would leave one unset. Row 7 holds
    // two fields, the house number in column 1 and the flat number in column 3, with "/" as the
    // caption between them.
    AddFields({
        {.name = "edtNazwa", .caption = "Nazwa:", .field = "ORG_NAZWA", .kind = K::Edit, .hint = "Nazwa organizacji",
         .row = 0, .column = 1, .span = 3, .keep = edtNazwa},
        {.name = "edtSkrot", .caption = "Skrót:", .field = "ORG_SKROT", .kind = K::Edit,
         .hint = "Skrót nazwy organizacji", .row = 1, .column = 1, .span = 3, .keep = edtSkrot},
        {.name = "edtNip", .caption = "NIP:", .field = "ORG_NIP", .kind = K::Edit,
         .hint = "Numer Identyfikacji Podatkowej", .row = 2, .column = 1, .span = 3, .keep = edtNip},
        {.name = "edtBankNazwa", .caption = "Nazwa banku:", .field = "ORG_BANK_NAZWA", .kind = K::Edit,
         .row = 3, .column = 1, .span = 3, .keep = edtBankNazwa},
        {.name = "edtBankRachunek", .caption = "Rach. bank.:", .field = "ORG_BANK_RACHUNEK", .kind = K::Edit,
         .hint = "", .row = 4, .column = 1, .span = 3, .keep = edtBankRachunek},
        {.name = "edtMiejscowosc", .caption = "Miejscowość:", .field = "ORG_A_MIEJSCOWOSC", .kind = K::Edit,
         .hint = "", .row = 5, .column = 1, .span = 3, .keep = edtMiejscowosc},
        {.name = "edtUlica", .caption = "Ulica:", .field = "ORG_A_ULICA", .kind = K::Edit, .row = 6,
         .column = 1, .span = 3, .keep = edtUlica},
        {.name = "edtNrDomu", .caption = "Nr domu:", .field = "ORG_A_NR_DOMU", .kind = K::Edit, .row = 7,
         .column = 1, .keep = edtNrDomu},
        {.name = "edtNrLokalu", .caption = "/", .field = "ORG_A_NR_LOKALU", .kind = K::Edit, .row = 7,
         .column = 3, .keep = edtNrLokalu},
        {.name = "edtPoczta", .caption = "Poczta:", .field = "ORG_A_POCZTA", .kind = K::Edit, .row = 8,
         .column = 1, .keep = edtPoczta},
    });
    // The postal code is typed, or chosen with its post office from the post offices.
    AddLinks({{.name = "pckPoczta", .kind = &LinkKinds::PostOffice, .linkField = "",
               .copies = {{QStringLiteral("upt_miejscowosc"), QStringLiteral("ORG_A_POCZTA")},
                          {QStringLiteral("upt_kod"), QStringLiteral("ORG_A_KOD_POCZTOWY")}},
               .row = 8, .column = 2, .shown = {{QStringLiteral("ORG_A_KOD_POCZTOWY"), 1}}, .span = 2,
               .pickHint = "Wybierz kod pocztowy ze słownika urzędów pocztowych", .typed = true, .keep = pckPoczta}});
    // Added after the postal code because Qt's default tab order follows the order in which
    // widgets are made. Rows start again at 0 for the fields in grpOdk; the group itself stands in
    // row 15 and the note below it in row 16.
    AddFields({
        {.name = "cbxPanstwo", .caption = "Państwo:", .field = "ORG_PNSTW_ID", .kind = K::Lookup,
         .row = 9, .column = 1, .span = 3, .lookup = &countries, .keep = cbxPanstwo},
        {.name = "cbxWojewodztwo", .caption = "Woj.:", .field = "ORG_WOJ_ID", .kind = K::Lookup,
         .row = 10, .column = 1, .span = 3, .lookup = &states, .keep = cbxWojewodztwo},
        {.name = "edtTelefon", .caption = "Telefon:", .field = "ORG_A_TEL", .kind = K::Edit, .row = 11,
         .column = 1, .span = 3, .keep = edtTelefon},
        {.name = "edtTelKom", .caption = "Tel. kom.:", .field = "ORG_A_TEL_KOM", .kind = K::Edit,
         .row = 12, .column = 1, .span = 3, .keep = edtTelKom},
        {.name = "edtEmail", .caption = "Email:", .field = "ORG_A_EMAIL", .kind = K::Edit, .row = 13,
         .column = 1, .span = 2, .keep = edtEmail, .button = mail},
        {.name = "edtWww", .caption = "WWW:", .field = "ORG_WWW", .kind = K::Edit, .row = 14, .column = 1,
         .span = 2, .keep = edtWww,
         // the address as typed; whether a browser could be started is not reported
         .button = {.name = "btnWww", .text = "www",
                    .hint = "Wywołaj przeglądarkę, aby przeglądać stronę domową organizacji", .run = BrowseURL}},
        {.name = "edtOdkNazwa", .caption = "Imię i nazwisko:", .field = "ORG_ODK_NAZWA", .kind = K::Edit,
         .row = 0, .column = 1, .span = 2, .box = "grpOdk", .keep = edtOdkNazwa},
        {.name = "edtOdkTel", .caption = "Telefon:", .field = "ORG_ODK_TEL", .kind = K::Edit, .row = 1,
         .column = 1, .span = 2, .box = "grpOdk", .keep = edtOdkTel},
        {.name = "edtOdkEmail", .caption = "Email:", .field = "ORG_ODK_EMAIL", .kind = K::Edit, .row = 2,
         .column = 1, .box = "grpOdk", .keep = edtOdkEmail,
         .button = {.name = "btnOdkEmail", .text = "@",
                    .hint = "Uruchom klienta poczty elektronicznej, aby napisać korespndencję do osoby do kontaktów ",
                    .run = SendMail}},
        {.name = "memUwagi", .caption = "Notatka:", .field = "ORG_UWAGI", .kind = K::Memo, .row = 16,
         .column = 1, .span = 3, .keep = memUwagi},
    });
    // Entry 0 is the first field shown by the link, here the postal code. The link must have been
    // added before this line.
    edtKodPocztowy = pckPoczta->Edit(0);
    // The buttons are made along with their fields and are reached by object name; the text must
    // match the name given above, or the pointer is null.
    btnEmail = findChild<QToolButton*>(QStringLiteral("btnEmail"));
    btnWww = findChild<QToolButton*>(QStringLiteral("btnWww"));
    btnOdkEmail = findChild<QToolButton*>(QStringLiteral("btnOdkEmail"));
    // The two field columns share the spare width equally, while the caption columns take only
    // what they need.
    FieldGrid()->setColumnStretch(1, 1);
    FieldGrid()->setColumnStretch(3, 1);
    BindToDataSet(module, module->qryOrg);
    resize(520, 680);
}

// ---------------------------------------------------------------------------------------

void RegisterOrganisationForms()
{
    // Made with the defaults, so this window can show inactive organisations too, unlike the
    // picker registered next.
    RegisterChildForm(QStringLiteral("TOrganizacje"), [](const QVariant&) -> QWidget* { return new TOrganizacje; });
    // The start value is read as a number, so a null one becomes 0.
    RegisterModalForm(QStringLiteral("TOrganizacjeLW"), [](QWidget* owner, const QVariant& startId) {
        return RunPicker(CreateOrganizacjeLW(owner), startId.toInt());
    });
}

}  // namespace olvex
