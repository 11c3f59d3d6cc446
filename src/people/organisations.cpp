/*
 * Supplies the organisations card index: a data module with its queries, a list window, a picker
 * built from that list, and a dialog for one record. The list makes a module of its own and hands
 * that same module to each dialog it opens, so list and dialog work on one dataset and one current
 * record. The dialog's controls are bound to fields of that dataset by name, and the dialog opens
 * the drop-down dictionaries itself. Other code reaches the windows by the names registered at the
 * end.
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

// Captions and hints hold Polish letters as UTF-8 literals, so they go through here; plain field
// and object names use fromLatin1 or QStringLiteral instead.
QString u(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Data module

const QStringList& TdmfOrg::Columns()
{
    // Built once, on the first call, and shared by all modules. The literal pieces are joined by
    // the compiler and split on single spaces, so each piece but the last must end with a space:
    // without it two names would fuse into one, and a doubled space would give an empty column
    // name.
    static const QStringList columns =
        QStringLiteral("ORG_ID ORG_SKROT ORG_NAZWA ORG_NIP ORG_ODK_NAZWA ORG_ODK_TEL ORG_ODK_EMAIL ORG_BANK_NAZWA "
                       "ORG_BANK_RACHUNEK ORG_WWW ORG_UWAGI ORG_PNSTW_ID ORG_WOJ_ID ORG_A_MIEJSCOWOSC ORG_A_ULICA "
                       "ORG_A_NR_DOMU ORG_A_NR_LOKALU ORG_A_KOD_POCZTOWY ORG_A_POCZTA ORG_A_TEL ORG_A_TEL_KOM "
                       "ORG_A_EMAIL ORG_F_AKTUALNY")
            .split(QLatin1Char(' '));
    return columns;
}

TdmfOrg::TdmfOrg(QObject* parent, db::Connection* connection) : QObject(parent)
{
    // Without a connection passed in, the module works on the main one. The three datasets are
    // children of the module and are deleted with it.
    setObjectName(QStringLiteral("dmfOrg"));
    db::Connection* cn = connection ? connection : &cnMain();
    qryOrg = new Dataset(cn, this);
    qryOrg->setObjectName(QStringLiteral("qryOrg"));
    // A row is listed when its flag equals either parameter: 1 and 1 give the active organisations
    // only, 1 and 0 give both kinds. A row whose flag is NULL matches neither comparison. Both
    // parameters have to be set before the query is opened.
    qryOrg->setSql(QStringList{QStringLiteral("SELECT ") + Columns().join(QStringLiteral(", ")),
                               QStringLiteral("FROM organizacje"),
                               QStringLiteral("WHERE (org_f_aktualny  = :f_aktualny_1)"),
                               QStringLiteral("OR  (org_f_aktualny  = :f_aktualny_2)")});
    // The select and the update share one column list, so a name added to Columns() is both read
    // and written and has to exist in organizacje.
    qryOrg->setUpdateTable(QStringLiteral("organizacje"), Columns(), QStringLiteral("ORG_ID"));
    struct Label {
        const char* field;
        const char* caption;
    };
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
    // The fields are looked up by the names used in Columns(), so a renamed column has to be
    // changed in both places.
    for (const Label& l : labels)
        qryOrg->fieldDef(QString::fromLatin1(l.field)).caption = u(l.caption);
    // qryOrgAfterInsert fills the key and the active flag of a new record; the short name and the
    // name are left for the user to type before the record can be posted.
    for (const char* required : {"ORG_ID", "ORG_SKROT", "ORG_NAZWA", "ORG_F_AKTUALNY"})
        qryOrg->fieldDef(QString::fromLatin1(required)).required = true;
    // Computed from the stored flag for display, so ORG_F_AKTUALNY has to stay in the select. The
    // grid shows this column in place of the raw number.
    qryOrg->addCalcField(QStringLiteral("CLC_F_AKTUALNY"), FieldType::String, u("Aktualna"), 1,
                         [](const Dataset& ds) -> QVariant { return PlusMinus(ds.value(QStringLiteral("ORG_F_AKTUALNY"))); });
    // The handler holds a plain pointer to the module; that holds because the dataset is the
    // module's child and does not outlive it.
    qryOrg->afterInsert = [this](Dataset& ds) { qryOrgAfterInsert(ds); };
    SetEntityNames(qryOrg, u("Organizacji"), u("Organizacja"));

    // The two dictionaries are only prepared here. They stay closed until a dialog needs them, so
    // a window that just lists organisations does not run these queries.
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
    // The key is set as soon as the record is inserted, so the required ORG_ID is present well
    // before the post.
    ds.setValue(QStringLiteral("ORG_ID"), NewId(QStringLiteral("g_organizacje")));
    ds.setValue(QStringLiteral("ORG_F_AKTUALNY"), 1);
    // The country is the dictionary's default entry (none when no country is active): a
    // fixed key would break the reference whenever the dictionary lacks it.
    const int country = DefaultEntryId(QStringLiteral("pnstw_id"), QStringLiteral("pnstw_lp"),
                                       QStringLiteral("pnstw_f_aktualny"), QStringLiteral("panstwa"));
    // DefaultEntryId reports 0 when it finds no entry; that is stored as NULL, because a 0 would
    // be taken for the key of a country.
    ds.setValue(QStringLiteral("ORG_PNSTW_ID"), country == 0 ? QVariant() : QVariant(country));
}

// ---------------------------------------------------------------------------------------
// List and picker

TOrganizacje::TOrganizacje(QWidget* parent, bool activeOnly) : TbcDictT2(parent)
{
    setObjectName(QStringLiteral("TOrganizacje"));
    // The module is a child of the window, so each list has its own dataset and current record,
    // and both go away with the window.
    dmfOrg = new TdmfOrg(this);
    SetCaption(QStringLiteral("Organizacje"));
    SetMenuCaption(QStringLiteral("&Organizacje"));
    CenteredFields = QStringList{QStringLiteral("clc_f_aktualny")};
    ActiveFlagField = QStringLiteral("org_f_aktualny");
    KeyField = QStringLiteral("org_id");
    // The picker starts on the active organisations, the ordinary window on all of them.
    ActiveFilter = activeOnly ? afActive : afAll;
    // The fourth value of a column is its visibility. The active mark is hidden in the picker,
    // where each row would show the same sign.
    std::vector<GridColumn> columns{{QStringLiteral("ORG_NAZWA"), u("Nazwa"), 220},
                                    {QStringLiteral("ORG_SKROT"), u("Skrót"), 100},
                                    {QStringLiteral("ORG_NIP"), u("NIP"), 90},
                                    {QStringLiteral("ORG_A_MIEJSCOWOSC"), u("Miejscowość"), 120},
                                    {QStringLiteral("ORG_A_TEL"), u("Telefon"), 90},
                                    {QStringLiteral("CLC_F_AKTUALNY"), u("Aktualna"), 60, !activeOnly},
                                    {QStringLiteral("ORG_ID"), u("Nr sys."), 60}};
    // The other columns are in the grid but hidden.
    for (const QString& column : TdmfOrg::Columns()) {
        // The comparison is case-sensitive and relies on both lists being upper case; a field
        // written in lower case above would be added a second time. Of the 23 stored columns 6 are
        // already in the grid and the note is skipped, so 16 are appended, hidden and without a
        // caption of their own.
        const bool shown = std::any_of(columns.begin(), columns.end(),
                                       [&](const GridColumn& c) { return c.field == column; });
        if (!shown && column != QStringLiteral("ORG_UWAGI"))
            columns.push_back({column, {}, 80, false});
    }
    SetColumns(std::move(columns));
    SetDataSet(dmfOrg->qryOrg);
    // The dialog gets this window's module, not a new one, so it edits the row that is current in
    // the list.
    ItemDialog = [this](QWidget* owner) -> QDialog* { return new TOrganizacja(dmfOrg, owner); };
    resize(800, 420);
}

TbcPicker* CreateOrganizacjeLW(QWidget* owner)
{
    // The list is made without a parent and handed to the picker, with activeOnly set. The toggle
    // is disabled further down so that the choice stays limited to active organisations.
    auto* picker = new TbcPicker(new TOrganizacje(nullptr, true), owner);
    picker->setObjectName(QStringLiteral("TOrganizacjeLW"));
    picker->btnWybierz->setToolTip(QStringLiteral("Wybierz"));
    picker->SetActiveToggle(TActiveToggle::Disabled);
    return picker;
}

// ---------------------------------------------------------------------------------------
// Dialog

TOrganizacja::TOrganizacja(TdmfOrg* module, QWidget* owner) : TbcDictItem(owner)
{
    setObjectName(QStringLiteral("TOrganizacja"));
    setWindowTitle(QStringLiteral("Organizacja"));
    // The dialog keeps using the caller's module through its controls, so the module has to
    // outlive the dialog.
    Dataset* ds = module->qryOrg;
    SetDataSet(ds);
    // The dictionaries are opened before the drop-downs are attached to them. The module may serve
    // several dialogs in turn, so they can already be open here.
    OpenIfClosed(module->qryWojewodztwa);
    OpenIfClosed(module->qryPanstwa);

    // These helpers capture the constructor's locals by reference and are used only inside it. An
    // empty hint leaves the edit without a tooltip.
    auto line = [&](const char* name, const char* field, const char* hint = "") {
        auto* e = new DbLineEdit(ds, QString::fromLatin1(field), pnlClient);
        e->setObjectName(QString::fromLatin1(name));
        if (*hint)
            e->setToolTip(u(hint));
        return e;
    };
    auto button = [&](const char* name, const char* text, const char* hint) {
        auto* b = new QToolButton(pnlClient);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(u(text));
        b->setToolTip(u(hint));
        return b;
    };
    // The list's key column is what goes into the record's field; the text column is only what the
    // user sees.
    auto combo = [&](const char* name, const char* field, Dataset* list, const char* key, const char* text) {
        auto* c = new DbLookupCombo(pnlClient);
        c->setObjectName(QString::fromLatin1(name));
        c->setLookup(list, QString::fromLatin1(key), QString::fromLatin1(text));
        c->setDataField(ds, QString::fromLatin1(field));
        return c;
    };
    // The edit has stretch 1 and the button none, so extra width goes to the edit.
    auto withButton = [](QWidget* edit, QWidget* b) {
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(b);
        return row;
    };

    edtNazwa = line("edtNazwa", "ORG_NAZWA", "Nazwa organizacji");
    edtSkrot = line("edtSkrot", "ORG_SKROT", "Skrót nazwy organizacji");
    edtNip = line("edtNip", "ORG_NIP", "Numer Identyfikacji Podatkowej");
    edtBankNazwa = line("edtBankNazwa", "ORG_BANK_NAZWA");
    edtBankRachunek = line("edtBankRachunek", "ORG_BANK_RACHUNEK");
    edtMiejscowosc = line("edtMiejscowosc", "ORG_A_MIEJSCOWOSC");
    edtUlica = line("edtUlica", "ORG_A_ULICA");
    edtNrDomu = line("edtNrDomu", "ORG_A_NR_DOMU");
    edtNrLokalu = line("edtNrLokalu", "ORG_A_NR_LOKALU");
    edtPoczta = line("edtPoczta", "ORG_A_POCZTA");
    // The postal code is typed, or chosen with its post office from the post offices.
    pckPoczta = new TRecordLink(LinkKinds::PostOffice, QString(),
                                {{QStringLiteral("upt_miejscowosc"), QStringLiteral("ORG_A_POCZTA")},
                                 {QStringLiteral("upt_kod"), QStringLiteral("ORG_A_KOD_POCZTOWY")}},
                                pnlClient);
    pckPoczta->setObjectName(QStringLiteral("pckPoczta"));
    // The link is bound to the record first, then told which field to show. Edit(0) below fetches
    // the edit of that first shown field, so it has to come after ShowFields.
    pckPoczta->Bind(ds);
    pckPoczta->ShowFields({{QStringLiteral("ORG_A_KOD_POCZTOWY"), 1}});
    pckPoczta->btnPick->setToolTip(u("Wybierz kod pocztowy ze słownika urzędów pocztowych"));
    pckPoczta->AllowTyping();
    edtKodPocztowy = pckPoczta->Edit(0);
    cbxPanstwo = combo("cbxPanstwo", "ORG_PNSTW_ID", module->qryPanstwa, "PNSTW_ID", "PNSTW_NAZWA");
    cbxWojewodztwo = combo("cbxWojewodztwo", "ORG_WOJ_ID", module->qryWojewodztwa, "WOJ_ID", "WOJ_NAZWA");
    edtTelefon = line("edtTelefon", "ORG_A_TEL");
    edtTelKom = line("edtTelKom", "ORG_A_TEL_KOM");
    edtEmail = line("edtEmail", "ORG_A_EMAIL");
    btnEmail = button("btnEmail", "@",
                      "Uruchom klienta poczty elektronicznej, aby napisać korespndencję do organizacji ");
    edtWww = line("edtWww", "ORG_WWW");
    btnWww = button("btnWww", "www", "Wywołaj przeglądarkę, aby przeglądać stronę domową organizacji");
    edtOdkNazwa = line("edtOdkNazwa", "ORG_ODK_NAZWA");
    edtOdkTel = line("edtOdkTel", "ORG_ODK_TEL");
    edtOdkEmail = line("edtOdkEmail", "ORG_ODK_EMAIL");
    btnOdkEmail = button("btnOdkEmail", "@",
                         "Uruchom klienta poczty elektronicznej, aby napisać korespndencję do osoby do kontaktów ");
    memUwagi = new DbMemo(ds, QStringLiteral("ORG_UWAGI"), pnlClient);
    memUwagi->setObjectName(QStringLiteral("memUwagi"));

    // The address is read from the edit at the moment of the click, so one just typed is used even
    // before the record is saved.
    connect(btnEmail, &QToolButton::clicked, this, [this] { SendMail(edtEmail->text()); });
    connect(btnOdkEmail, &QToolButton::clicked, this, [this] { SendMail(edtOdkEmail->text()); });
    // The address as typed; whether a browser could be started is not reported.
    connect(btnWww, &QToolButton::clicked, this, [this] { (void)BrowseURL(edtWww->text()); });

    // The controls were made above in the order the Tab key should follow, since Qt takes the
    // creation order by default; from here on they are only laid out. Moving a creation line
    // therefore changes the keyboard order, not the picture.
    auto* f = new QFormLayout(pnlClient);
    f->addRow(u("Nazwa:"), edtNazwa);
    f->addRow(u("Skrót:"), edtSkrot);
    f->addRow(u("NIP:"), edtNip);
    f->addRow(u("Nazwa banku:"), edtBankNazwa);
    f->addRow(u("Rach. bank.:"), edtBankRachunek);
    f->addRow(u("Miejscowość:"), edtMiejscowosc);
    f->addRow(u("Ulica:"), edtUlica);
    // Room for five digits plus 16 pixels for the frame and margins: with digits 7 pixels wide the
    // limit is 51.
    for (DbLineEdit* e : {edtNrDomu, edtNrLokalu})
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    auto* nr = new QHBoxLayout;
    nr->addWidget(edtNrDomu);
    nr->addWidget(new QLabel(QStringLiteral("/"), pnlClient));
    nr->addWidget(edtNrLokalu);
    nr->addStretch(1);
    f->addRow(u("Nr domu:"), nr);
    auto* poczta = new QHBoxLayout;
    poczta->addWidget(edtPoczta, 2);
    poczta->addWidget(pckPoczta, 1);
    f->addRow(u("Poczta:"), poczta);
    f->addRow(u("Państwo:"), cbxPanstwo);
    f->addRow(u("Woj.:"), cbxWojewodztwo);
    f->addRow(u("Telefon:"), edtTelefon);
    f->addRow(u("Tel. kom.:"), edtTelKom);
    f->addRow(u("Email:"), withButton(edtEmail, btnEmail));
    f->addRow(u("WWW:"), withButton(edtWww, btnWww));
    auto* grpOdk = new QGroupBox(u("Osoba do kontaktów"), pnlClient);
    // The contact person's edits were created on pnlClient; adding them to this layout makes them
    // children of the group box.
    auto* fo = new QFormLayout(grpOdk);
    fo->addRow(u("Imię i nazwisko:"), edtOdkNazwa);
    fo->addRow(u("Telefon:"), edtOdkTel);
    fo->addRow(u("Email:"), withButton(edtOdkEmail, btnOdkEmail));
    f->addRow(grpOdk);
    f->addRow(u("Notatka:"), memUwagi);
    resize(520, 680);
}

// ---------------------------------------------------------------------------------------

void RegisterOrganisationForms()
{
    // The window is made with activeOnly left at false, so it lists inactive organisations too.
    // The argument passed by the caller is ignored.
    RegisterChildForm(QStringLiteral("TOrganizacje"), [](const QVariant&) -> QWidget* { return new TOrganizacje; });
    // A start key that is null or not a number becomes 0 through toInt().
    RegisterModalForm(QStringLiteral("TOrganizacjeLW"), [](QWidget* owner, const QVariant& startId) {
        return RunPicker(CreateOrganizacjeLW(owner), startId.toInt());
    });
}

}  // namespace olvex
