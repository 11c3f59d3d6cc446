/*
 * Builds the window that lists confirmations and the form that edits one of them. The window
 * creates its data module, shows the module's qryBie as a table and opens a form for each insert
 * or edit. The form is laid out from two tables, one of fields and one of person links: picking a
 * person through a link copies that person's columns into the entry, where the display-only fields
 * show them. On closing, the base class finishes the entry first, and only then are missing
 * notices reported for its key. Both the window and the form also offer the confirmation
 * certificate.
 */
#include "registers/kbierzmowanych.h"

#include <QGridLayout>

#include "core/dataset/dataset.h"
#include "core/records/records.h"
#include "dict/lookuplists.h"
#include "forms/dbcomboedit.h"
#include "forms/dbmemo.h"
#include "printing/printdlg.h"
#include "registers/certificateprints.h"
#include "registers/marginnotewindows.h"
#include "registers/dmbierzmowania.h"

namespace olvex {

TKBierzmowanych::TKBierzmowanych(QWidget* parent) : TbcKsiega(parent)
{
    SetCaption(QStringLiteral("Księga Bierzmowanych"));
    SetMenuCaption(QStringLiteral("Księga &Bierzmowanych"));
    // The module is owned by this window and has to exist before SetRegister below, which takes
    // qryBie from it.
    dmfKBierzmowanych = new TdmfKBierzmowanych(this);
    // Columns are tied to the query by field name alone, so a field renamed there has to be
    // renamed here as well.
    SetColumns({{.field = QStringLiteral("BIE_ROK"), .width = 40},
                {.field = QStringLiteral("BIE_LP"), .width = 40},
                {.field = QStringLiteral("CLC_BIERZMOWANY_I"), .width = 213},
                {.field = QStringLiteral("BIE_SZAFARZ"), .width = 191},
                {.field = QStringLiteral("BIE_DT")},
                {.field = QStringLiteral("BIE_MIEJSCE"), .width = 117},
                {.field = QStringLiteral("CLC_SWIADEK_I"), .width = 132},
                {.field = QStringLiteral("BIE_ID"), .width = 51}});
    SetRegister(dmfKBierzmowanych, dmfKBierzmowanych->qryBie);
    // Each call makes a new form without an owner and hands it over, so no widget state is carried
    // from one entry to the next.
    actDodajExecute = [this] { OpenEntryForInsert(new TKBierzmowanychPoz); };
    actPoprawExecute = [this] { OpenEntryForEdit(new TKBierzmowanychPoz); };
    // This list needs no year or other setup, so its lambda captures nothing. The print form is
    // chosen by a name given as text, and a misspelt name is not caught when compiling.
    actSkrWykAktow = AddPrintAction(QStringLiteral("actSkrWykAktow"), QStringLiteral("&Skrócony wykaz aktów"),
                                    [] { ShowPrintForm(QStringLiteral("TprtSkrWykazAktowBie")); });
    actWybranyRocznik = AddPrintAction(QStringLiteral("actWybranyRocznik"), QStringLiteral("Wybrany &rocznik"), [this] {
        // The year is read when the action is triggered, not when the window is built, and is then
        // held by value. With an entry of 2019 current, the print window opens with 2019,
        // whichever row becomes current later.
        const int year = DataSet()->intValue(QStringLiteral("BIE_ROK"));
        ShowPrintForm(QStringLiteral("TprtRocznikKsBie"), [year](TbcPrintDlg& window) { window.SetYear(year); });
    });
    AddCertificateAction(*this, QStringLiteral("actSwiadectwo"), QStringLiteral("Ś&wiadectwo bierzmowania..."),
                         QStringLiteral("TprtSwiadectwoBierzmowania"));
    resize(900, 480);
}

// ---------------------------------------------------------------------------------------

TKBierzmowanychPoz::TKBierzmowanychPoz(QWidget* owner) : TbcKsiegaPozycja(owner)
{
    setObjectName(QStringLiteral("TKBierzmowanychPoz"));
    setWindowTitle(QStringLiteral("Pozycja Księgi Bierzmowanych"));
    using K = TFieldKind;
    // A field without a row sits in the first row, and the empty captions belong to places that
    // share the caption of the date before them. The birth and baptism fields are display-only and
    // change when another person is picked, so a new field of that kind also needs a line in the
    // copies of btnBierzmowany below. The minister is held as text in BIE_SZAFARZ, with
    // PriestNames as suggestions, not as a key. Designated initializers must keep the order in
    // which the struct declares its members.
    AddFields({
        {.name = "edtRok", .caption = "Rok:", .field = "BIE_ROK", .kind = K::Spin, .hint = "Rok zapisu w księdze"},
        {.name = "edtLp", .caption = "Nr:", .field = "BIE_LP", .kind = K::Edit,
         .hint = "Nr kolejny zapisu w księdze w ramach roku", .column = 3, .displayOnly = true},
        {.name = "edtDtWpisu", .caption = "Data wpisu:", .field = "BIE_DT_WPISU", .kind = K::Date,
         .hint = "Data wpisu do księgi ", .column = 5},
        {.name = "edtDt", .caption = "Data i miejsce bierzmowania:", .field = "BIE_DT", .kind = K::Date,
         .hint = "Data bierzmowania", .row = 1},
        {.name = "edtMiejsce", .caption = "", .field = "BIE_MIEJSCE", .kind = K::Edit, .hint = "Miejsce bierzmowania",
         .row = 1, .column = 2, .span = 2},
        {.name = "cbxSzafarz", .caption = "Szafarz:", .field = "BIE_SZAFARZ", .kind = K::Combo,
         .hint = "Szafarz bierzmowania", .row = 1, .column = 5, .span = 2, .names = Lists::PriestNames},
        {.name = "edtBierzmowany", .caption = "Bierzmowany:", .field = "CLC_BIERZMOWANY", .kind = K::Edit, .row = 2,
         .span = 2, .displayOnly = true},
        {.name = "edtImie", .caption = "Imię z bierzmowania:", .field = "BIE_IMIE", .kind = K::Edit,
         .hint = "Imię przyjęte na bierzmowaniu", .row = 2, .column = 5, .span = 2},
        {.name = "edtDataUr", .caption = "Data i miejsce urodzenia:", .field = "B_O_DATA_UR", .kind = K::Edit,
         .hint = "Data urodzenia bierzmowanego", .row = 3, .displayOnly = true},
        {.name = "edtMiejsceUr", .caption = "", .field = "B_O_MIEJSCE_UR", .kind = K::Edit,
         .hint = "Miejsce urodzenia bierzmowanego", .row = 3, .column = 2, .span = 2, .displayOnly = true},
        {.name = "edtChrzestNr", .caption = "Nr aktu chrztu:", .field = "B_O_CHRZEST_NR", .kind = K::Edit,
         .hint = "Nr aktu chrztu bierzmowanego", .row = 4, .displayOnly = true},
        {.name = "edtChrzestData", .caption = "Data chrztu:", .field = "B_O_CHRZEST_DATA", .kind = K::Edit,
         .hint = "Data chrztu bierzmowanego", .row = 4, .column = 3, .displayOnly = true},
        {.name = "edtParafiaChrztu", .caption = "Miejscowość parafii chrztu:", .field = "PCH_P_MIEJSCOWOSC",
         .kind = K::Edit, .hint = "Miejscowość parafii chrztu bierzmowanego", .row = 4, .column = 5, .span = 2,
         .displayOnly = true},
        {.name = "edtWezwanie", .caption = "Wezwanie:", .field = "PCH_P_WEZWANIE", .kind = K::Memo,
         .hint = "Wezwanie parafii chrztu bierzmowanego", .row = 5, .span = 6, .displayOnly = true},
        {.name = "edtSwiadek", .caption = "Świadek:", .field = "CLC_SWIADEK", .kind = K::Edit,
         .hint = "Świadek bierzmowania", .row = 6, .span = 2, .displayOnly = true},
        {.name = "edtUwagi", .caption = "Notatka:", .field = "BIE_UWAGI", .kind = K::Memo, .row = 7, .span = 6},
    });
    // Choosing the confirmed shows the birth and baptism of the person's record at once.
    AddLinks({
        {.name = "btnBierzmowany", .kind = &LinkKinds::Person, .linkField = "BIE_O_ID",
         .copies = {{QStringLiteral("O_NAZWISKO"), QStringLiteral("B_O_NAZWISKO")},
                    {QStringLiteral("O_IMIE1"), QStringLiteral("B_O_IMIE1")},
                    {QStringLiteral("O_IMIE2"), QStringLiteral("B_O_IMIE2")},
                    {QStringLiteral("O_DATA_UR"), QStringLiteral("B_O_DATA_UR")},
                    {QStringLiteral("O_MIEJSCE_UR"), QStringLiteral("B_O_MIEJSCE_UR")},
                    {QStringLiteral("O_CHRZEST_NR"), QStringLiteral("B_O_CHRZEST_NR")},
                    {QStringLiteral("O_CHRZEST_DATA"), QStringLiteral("B_O_CHRZEST_DATA")},
                    {QStringLiteral("O_CHRZEST_P_ID"), QStringLiteral("B_O_CHRZEST_P_ID")},
                    {QStringLiteral("CHR_P_MIEJSCOWOSC"), QStringLiteral("PCH_P_MIEJSCOWOSC")},
                    {QStringLiteral("CHR_P_WEZWANIE"), QStringLiteral("PCH_P_WEZWANIE")}},
         .row = 2, .column = 3},
        {.name = "btnSwiadek", .kind = &LinkKinds::Person, .linkField = "BIE_SWIADEK_O_ID",
         .copies = {{QStringLiteral("O_NAZWISKO"), QStringLiteral("S_O_NAZWISKO")},
                    {QStringLiteral("O_IMIE1"), QStringLiteral("S_O_IMIE1")},
                    {QStringLiteral("O_IMIE2"), QStringLiteral("S_O_IMIE2")}},
         .row = 6, .column = 3},
    });
    // Found by the name given in the table above, so this has to come after AddFields, and the
    // type asked for has to match the field's Memo kind.
    auto* dedication = Field<DbMemo>("edtWezwanie");
    // Room for two lines of text and 10 pixels more: a line spacing of 16 gives a height of 42.
    dedication->setFixedHeight(dedication->fontMetrics().lineSpacing() * 2 + 10);
    // The right-hand column holds the minister, the confirmation name and the parish.
    FieldGrid()->setColumnStretch(1, 2);
    // Columns 1, 2 and 5 share the free width as 2 : 2 : 3.
    FieldGrid()->setColumnStretch(2, 2);
    FieldGrid()->setColumnStretch(5, 3);
    // Row 7 holds the note, so extra height goes to it and not to the single-line fields. The
    // number has to follow if the note moves to another row.
    FieldGrid()->setRowStretch(7, 1);
    AddCertificateButton(*this, QStringLiteral("Ś&wiadectwo bierzmowania..."), QStringLiteral("TprtSwiadectwoBierzmowania"),
                         QStringLiteral("BIE_ID"));
    resize(960, 400);
}


// Works in three steps: decide beforehand whether this closing is a save worth reporting, let the
// base class finish the entry, then check that the save went through. A cancelled form fails the
// first test, because the result is not Accepted.
void TKBierzmowanychPoz::done(int result)
{
    // May be null. The flag below is true only with a data set present, which is why the last test
    // can use the pointer without checking it again.
    Dataset* entry = DataSet();
    // Told once, when the entry is new or given other persons, not at every later change.
    const bool saving = result == QDialog::Accepted && entry && entry->isEditing() &&
                        (entry->state() == DatasetState::Insert ||
                                  entry->value(QStringLiteral("BIE_O_ID")) != entry->oldValue(QStringLiteral("BIE_O_ID")));
    // Taken before the base class runs, so it belongs to the entry being saved even if the data
    // set moves on afterwards. A new entry must therefore have its BIE_ID before it is saved.
    const QVariant key = entry ? entry->value(QStringLiteral("BIE_ID")) : QVariant();
    // The state and old values are compared above this call because finishing the entry ends the
    // edit they describe. If the data set is still editing afterwards, the entry was not saved and
    // nothing is reported.
    TbcKsiegaPozycja::done(result);
    if (saving && !entry->isEditing())
        WarnOfMissingNotices(QStringLiteral("bie_id"), key);
}

}  // namespace olvex
