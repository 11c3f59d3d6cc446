/*
 * Builds the register window for marriage banns and the entry window for one couple. The register
 * ties its data module's query to the list columns and gives the base class two callbacks, each of
 * which makes a fresh entry window. The entry window is laid out wholly in its constructor: first
 * the fields, bound to columns by name, then the link buttons that choose the groom, the bride and
 * the registry office. A chosen person's data reach the entry through the copy lists made by
 * party().
 */
#include "registers/kzapowiedzi.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QToolButton>

#include "core/dataset/dataset.h"
#include "forms/dbmemo.h"
#include "printing/printdlg.h"
#include "registers/dmzapowiedzi.h"

namespace olvex {

TKZapowiedzi::TKZapowiedzi(QWidget* parent) : TbcKsiega(parent)
{
    SetCaption(QStringLiteral("Księga Zapowiedzi"));
    SetMenuCaption(QStringLiteral("Księga &Zapowiedzi"));
    dmfKZapowiedzi = new TdmfKZapowiedzi(this);
    // Each column is tied to the query by its field name, so a field renamed in the query has to
    // be renamed here too. Columns without a width keep the struct's default.
    SetColumns({{.field = QStringLiteral("ZAP_ROK"), .width = 48},
                {.field = QStringLiteral("ZAP_LP"), .width = 48},
                {.field = QStringLiteral("ZAP_DT")},
                {.field = QStringLiteral("CLC_NY_I"), .width = 140},
                {.field = QStringLiteral("CLC_NA_I"), .width = 140},
                {.field = QStringLiteral("ZAP_DT_ZAP1"), .width = 69},
                {.field = QStringLiteral("ZAP_DT_ZAP2"), .width = 73},
                {.field = QStringLiteral("ZAP_DT_ZAP3"), .width = 76},
                {.field = QStringLiteral("ZAP_DT_SLUBU"), .width = 69},
                {.field = QStringLiteral("CLC_F_OGLOSZONO")},
                {.field = QStringLiteral("ZAP_ID"), .width = 58}});
    SetRegister(dmfKZapowiedzi, dmfKZapowiedzi->qryZap);
    AddCenteredField(QStringLiteral("clc_f_ogloszono"));
    // Insert and edit use the same window class; only the base-class call tells them apart.
    actDodajExecute = [this] { OpenEntryForInsert(new TKZapowiedziPoz); };
    actPoprawExecute = [this] { OpenEntryForEdit(new TKZapowiedziPoz); };
    actSkrWykAktow = AddPrintAction(QStringLiteral("actSkrWykAktow"), QStringLiteral("&Skrócony wykaz aktów"),
                                    [] { ShowPrintForm(QStringLiteral("TprtSkrWykazAktowZapo")); });
    actGablota = AddPrintAction(QStringLiteral("actGablota"), QStringLiteral("&Gablota"),
                                [] { ShowPrintForm(QStringLiteral("TprtZapoGablota")); });
    resize(900, 480);
}

// ---------------------------------------------------------------------------------------

namespace {

// What choosing a party copies: the names, birth date and place, the civil status and the
// current parish, each into the entry's fields of that party (role "Y" or "A", the stored
// columns "ZAP_ON" or "ZAP_ONA", the joins "SCY"/"SCA" and "PY"/"PA").
std::vector<TPickerCopy> party(const char* role, const char* stored, const char* status, const char* parish)
{
    // For the groom, party("Y", "ZAP_ON", "SCY", "PY") gives r = "Y_O_", s = "ZAP_ON" and p =
    // "PY_P_". So O_NAZWISKO goes to Y_O_NAZWISKO, O_STC_ID to ZAP_ON_STC_ID and AKT_P_WEZWANIE to
    // PY_P_WEZWANIE.
    const QString r = QString::fromLatin1(role) + QStringLiteral("_O_");
    const QString s = QString::fromLatin1(stored);
    const QString p = QString::fromLatin1(parish) + QStringLiteral("_P_");
    // Keys and texts are copied in pairs: the entry's own columns take the keys of civil status
    // and parish, the joined columns take the texts on the screen. A key copied without its text
    // would leave the previous person's status or parish showing.
    return {{QStringLiteral("STC_NAZWA"), QString::fromLatin1(status) + QStringLiteral("_STC_NAZWA")},
            {QStringLiteral("O_STC_ID"), s + QStringLiteral("_STC_ID")},
            {QStringLiteral("O_NAZWISKO"), r + QStringLiteral("NAZWISKO")},
            {QStringLiteral("O_IMIE1"), r + QStringLiteral("IMIE1")},
            {QStringLiteral("O_IMIE2"), r + QStringLiteral("IMIE2")},
            {QStringLiteral("O_DATA_UR"), r + QStringLiteral("DATA_UR")},
            {QStringLiteral("O_MIEJSCE_UR"), r + QStringLiteral("MIEJSCE_UR")},
            {QStringLiteral("O_AKT_P_ID"), s + QStringLiteral("_P_ID")},
            {QStringLiteral("AKT_P_MIEJSCOWOSC"), p + QStringLiteral("MIEJSCOWOSC")},
            {QStringLiteral("AKT_P_WEZWANIE"), p + QStringLiteral("WEZWANIE")}};
}

// Returns the grid and not the box, because AddFields and AddLinks take a grid to fill. The box
// stays reachable as the grid's parentWidget(), and Qt deletes it together with parent.
QGridLayout* frame(const QString& title, const QString& name, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* grid = new QGridLayout(box);
    grid->setColumnStretch(1, 2);  // the birth date
    grid->setColumnStretch(2, 3);  // the birth place
    return grid;
}

}  // namespace

TKZapowiedziPoz::TKZapowiedziPoz(QWidget* owner) : TbcKsiegaPozycja(owner)
{
    setObjectName(QStringLiteral("TKZapowiedziPoz"));
    setWindowTitle(QStringLiteral("Pozycja Księgi Zapowiedzi"));
    using K = TFieldKind;
    QGridLayout* grid = FieldGrid();
    // Designated initialisers must follow the declaration order of the struct, so a new property
    // goes between its neighbours (hint, row, column, span, displayOnly) and not simply at the
    // end. Members left out keep their defaults.
    AddFields({
        {.name = "edtRok", .caption = "Rok:", .field = "ZAP_ROK", .kind = K::Spin, .hint = "Rok zapisu w księdze"},
        {.name = "edtLp", .caption = "Nr:", .field = "ZAP_LP", .kind = K::Edit,
         .hint = "Nr kolejny zapisu w księdze w ramach roku", .column = 3, .displayOnly = true},
        {.name = "edtDt", .caption = "Data wpisu:", .field = "ZAP_DT", .kind = K::Date, .hint = "Data wpisu do księgi ",
         .column = 5},
    });
    QGridLayout* groom = frame(QStringLiteral("Narzeczony"), QStringLiteral("grpNarzeczony"), pnlClient);
    QGridLayout* bride = frame(QStringLiteral("Narzeczona"), QStringLiteral("grpNarzeczona"), pnlClient);
    // Each box takes five of the main grid's ten columns, 0 to 4 and 5 to 9, so the couple stand
    // side by side. The boxes have grids of their own, where the row numbers start again.
    grid->addWidget(groom->parentWidget(), 1, 0, 1, 5);
    grid->addWidget(bride->parentWidget(), 1, 5, 1, 5);
    // The whole box is display only: its values change through btnOny and not by typing. The birth
    // place has an empty caption because it continues the birth date's line.
    AddFields({
        {.name = "edtNy", .caption = "Nazwisko i imię:", .field = "CLC_NY", .kind = K::Edit, .span = 2,
         .displayOnly = true},
        {.name = "edtNyStc", .caption = "Stan cywilny:", .field = "SCY_STC_NAZWA", .kind = K::Edit, .row = 1, .span = 2,
         .displayOnly = true},
        {.name = "edtNyDataUr", .caption = "Data i miejsce urodzenia:", .field = "Y_O_DATA_UR", .kind = K::Edit,
         .row = 2, .displayOnly = true},
        {.name = "edtNyMiejsceUr", .caption = "", .field = "Y_O_MIEJSCE_UR", .kind = K::Edit, .row = 2, .column = 2,
         .displayOnly = true},
        {.name = "edtNyParafia", .caption = "Miejscowość parafii:", .field = "PY_P_MIEJSCOWOSC", .kind = K::Edit,
         .row = 3, .span = 2, .displayOnly = true},
        {.name = "edtNyWezwanie", .caption = "Wezwanie:", .field = "PY_P_WEZWANIE", .kind = K::Memo, .row = 4,
         .span = 3, .displayOnly = true},
    }, groom);
    // Mirrors the groom's box with other prefixes: CLC_NA for CLC_NY, A_O_ for Y_O_, SCA for SCY
    // and PA for PY. A field added to one box needs its twin here, and a column in party() if the
    // picker is to fill it.
    AddFields({
        {.name = "edtNa", .caption = "Nazwisko i imię:", .field = "CLC_NA", .kind = K::Edit, .span = 2,
         .displayOnly = true},
        {.name = "edtNaStc", .caption = "Stan cywilny:", .field = "SCA_STC_NAZWA", .kind = K::Edit, .row = 1, .span = 2,
         .displayOnly = true},
        {.name = "edtNaDataUr", .caption = "Data i miejsce urodzenia:", .field = "A_O_DATA_UR", .kind = K::Edit,
         .row = 2, .displayOnly = true},
        {.name = "edtNaMiejsceUr", .caption = "", .field = "A_O_MIEJSCE_UR", .kind = K::Edit, .row = 2, .column = 2,
         .displayOnly = true},
        {.name = "edtNaParafia", .caption = "Miejscowość parafii:", .field = "PA_P_MIEJSCOWOSC", .kind = K::Edit,
         .row = 3, .span = 2, .displayOnly = true},
        {.name = "edtNaWezwanie", .caption = "Wezwanie:", .field = "PA_P_WEZWANIE", .kind = K::Memo, .row = 4,
         .span = 3, .displayOnly = true},
    }, bride);
    // The name spans columns 1 and 2, which leaves column 3 for the button. The linkField and the
    // prefixes given to party() must belong to the same person.
    AddLinks({{.name = "btnOny", .kind = &LinkKinds::Person, .linkField = "ZAP_ON_O_ID",
               .copies = party("Y", "ZAP_ON", "SCY", "PY"), .row = 0, .column = 3}}, groom);
    AddLinks({{.name = "btnOna", .kind = &LinkKinds::Person, .linkField = "ZAP_ONA_O_ID",
               .copies = party("A", "ZAP_ONA", "SCA", "PA"), .row = 0, .column = 3}}, bride);
    AddFields({
        {.name = "edtZezwNr", .caption = "Nr zezwolenia:", .field = "ZAP_ZEZWUSC_NR", .kind = K::Edit,
         .hint = "Nr zezwolenia USC na zawarcie małżeństwa", .row = 2},
        {.name = "edtZezwDt", .caption = "Data zezwolenia:", .field = "ZAP_ZEZWUSC_DT", .kind = K::Date,
         .hint = "Data wystawienia zezwolenia zawarcia małżństwa ", .row = 2, .column = 3},
        {.name = "edtUsc", .caption = "USC:", .field = "USC_NAZWA", .kind = K::Edit, .row = 2, .column = 5, .span = 3,
         .displayOnly = true},
        {.name = "edtZap1", .caption = "Zapowiedź I:", .field = "ZAP_DT_ZAP1", .kind = K::Date, .row = 3},
        {.name = "edtZap2", .caption = "Zapowiedź II:", .field = "ZAP_DT_ZAP2", .kind = K::Date, .row = 3,
         .column = 3},
        {.name = "edtZap3", .caption = "Zapowiedź III:", .field = "ZAP_DT_ZAP3", .kind = K::Date, .row = 3,
         .column = 5},
        {.name = "edtSlub", .caption = "Ślub:", .field = "ZAP_DT_SLUBU", .kind = K::Date, .row = 3, .column = 7},
        {.name = "chkOgloszono", .caption = "Ogłoszono", .field = "ZAP_F_OGLOSZONO", .kind = K::Check,
         .hint = "Wszystkie zapowiedzi zostału już ogłoszone", .row = 3, .column = 8},
        {.name = "edtUwagi", .caption = "Notatka:", .field = "ZAP_UWAGI", .kind = K::Memo, .row = 4, .span = 9},
    });
    // The permission's office: the picker opens at its first office; the clear button
    // empties the office (name and key) like the other clear buttons.
    AddLinks({{.name = "btnUsc", .kind = &LinkKinds::RegistryOffice, .linkField = "ZAP_ZEZWUSC_USC_ID",
               .copies = {{QStringLiteral("USC_NAZWA"), QStringLiteral("USC_NAZWA")}}, .row = 2, .column = 8}});
    // Field looks the link up by name, so this has to come after the AddLinks call that makes
    // btnUsc.
    auto* office = Field<TRecordLink>("btnUsc");
    office->StartIdField.clear();
    office->btnPick->setToolTip(QStringLiteral("Wybierz miejscowość Urzędu Stanu Cywilnego"));
    office->btnClear->setToolTip(QStringLiteral("Usuń dane USC "));
    // The dedications are two lines high.
    for (const char* name : {"edtNyWezwanie", "edtNaWezwanie"}) {
        // With a line spacing of 16 pixels the height is 16 * 2 + 10 = 42. It is worked out once
        // from the font in force now and does not follow a later font change.
        auto* memo = Field<DbMemo>(name);
        memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 2 + 10);
    }
    // Row 4 holds the note, which therefore takes the extra height when the window grows.
    grid->setRowStretch(4, 1);
    resize(960, 480);
}

}  // namespace olvex
