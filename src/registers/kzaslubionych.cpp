/*
 * Builds the register window for marriages and the entry window for one marriage. The register
 * lists its data module's query and offers printouts, of which the yearly one is given the year of
 * the current row. The entry window binds its fields by column name and sets spouses and witnesses
 * through four person links, whose copy lists come from names(). Closing it goes through done(),
 * which finds out before the save whether the spouses are new or changed and asks for the warning
 * about missing notices once the entry is stored.
 */
#include "registers/kzaslubionych.h"

#include <QGridLayout>

#include "core/dataset/dataset.h"
#include "core/records/records.h"
#include "dict/lookuplists.h"
#include "forms/dblookupcombo.h"
#include "printing/printdlg.h"
#include "registers/certificateprints.h"
#include "registers/marginnotewindows.h"
#include "registers/dmsluby.h"

namespace olvex {

TKZaslubionych::TKZaslubionych(QWidget* parent) : TbcKsiega(parent)
{
    SetCaption(QStringLiteral("Księga Zaślubionych"));
    SetMenuCaption(QStringLiteral("K&sięga Zaślubionych"));
    dmfKZaslubionych = new TdmfKZaslubionych(this);
    SetColumns({{.field = QStringLiteral("SLB_ROK"), .width = 48},
                {.field = QStringLiteral("SLB_LP"), .width = 55},
                {.field = QStringLiteral("SLB_DATA")},
                {.field = QStringLiteral("clc_maz"), .width = 150},
                {.field = QStringLiteral("clc_zona"), .width = 150},
                {.field = QStringLiteral("clc_swiadek1"), .width = 100},
                {.field = QStringLiteral("clc_swiadek2"), .width = 100},
                {.field = QStringLiteral("KAP_NAZWA"), .width = 100},
                {.field = QStringLiteral("KP_NAZWA"), .width = 150},
                {.field = QStringLiteral("clc_lic_wystaw")},
                {.field = QStringLiteral("clc_prot_wystaw"), .width = 64},
                {.field = QStringLiteral("clc_notem_wystaw"), .width = 55},
                {.field = QStringLiteral("SLB_ID"), .width = 51}});
    SetRegister(dmfKZaslubionych, dmfKZaslubionych->qrySluby);
    for (const char* field : {"clc_lic_wystaw", "clc_prot_wystaw", "clc_notem_wystaw"})
        AddCenteredField(QString::fromLatin1(field));
    // Insert and edit share one window class; done() later tells them apart by the state of the
    // dataset, not by a flag passed here.
    actDodajExecute = [this] { OpenEntryForInsert(new TKZaslubionychPoz); };
    actPoprawExecute = [this] { OpenEntryForEdit(new TKZaslubionychPoz); };
    actSkrWykazAktow = AddPrintAction(QStringLiteral("actSkrWykazAktow"), QStringLiteral("&Skrócony wykaz aktów"),
                                      [] { ShowPrintForm(QStringLiteral("TprtSkrWykazAktSlubu")); });
    actRocznikKsiegiZasl =
        AddPrintAction(QStringLiteral("actRocznikKsiegiZasl"), QStringLiteral("&Rocznik Księgi Zaślubionych"), [this] {
            // The year is read when the action runs and copied into the inner lambda, so the print
            // window gets the year of the row current at that moment: on an entry of 1987 it is
            // SetYear(1987).
            const int year = DataSet()->intValue(QStringLiteral("SLB_ROK"));
            ShowPrintForm(QStringLiteral("TprtRocznikKsZasl"), [year](TbcPrintDlg& window) { window.SetYear(year); });
        });
    AddCertificateAction(*this, QStringLiteral("actSwiadectwo"), QStringLiteral("Ś&wiadectwo ślubu..."),
                         QStringLiteral("TprtSwiadectwoSlubu"));
    resize(900, 480);
}

// ---------------------------------------------------------------------------------------

namespace {

// The name columns a person link fills: the chosen person's surname and first name (and
// second name, for a spouse) into the entry's joined columns of that role.
std::vector<TPickerCopy> names(const char* role, bool secondName)
{
    // names("MAZ", true) gives the targets MAZ_O_NAZWISKO, MAZ_O_IMIE1 and MAZ_O_IMIE2, while
    // names("SW1", false) stops after SW1_O_IMIE1. The role must be the prefix the entry's query
    // uses for that person.
    const QString r = QString::fromLatin1(role);
    std::vector<TPickerCopy> copies{{QStringLiteral("O_NAZWISKO"), r + QStringLiteral("_O_NAZWISKO")},
                                    {QStringLiteral("O_IMIE1"), r + QStringLiteral("_O_IMIE1")}};
    if (secondName)
        copies.push_back({QStringLiteral("O_IMIE2"), r + QStringLiteral("_O_IMIE2")});
    return copies;
}

}  // namespace

TKZaslubionychPoz::TKZaslubionychPoz(QWidget* owner) : TbcKsiegaPozycja(owner)
{
    setObjectName(QStringLiteral("TKZaslubionychPoz"));
    setWindowTitle(QStringLiteral("Pozycja Księgi Zaślubionych"));
    using K = TFieldKind;
    // The date or number under each document box is independent of the box: it may be
    // filled with the box clear and stays when the box is cleared.
    AddFields({
        {.name = "edtRok", .caption = "Rok:", .field = "SLB_ROK", .kind = K::Edit, .hint = "Rok zapisu w księdze"},
        {.name = "edtLp", .caption = "Nr:", .field = "SLB_LP", .kind = K::Edit,
         .hint = "Nr kolejny zapisu w księdze w ramach roku", .column = 3, .displayOnly = true},
        {.name = "edtData", .caption = "Data ślubu:", .field = "SLB_DATA", .kind = K::Date, .hint = "Data ślubu",
         .column = 5},
        {.name = "cbxKaplan", .caption = "Pobłogosławił:", .field = "SLB_KAP_ID", .kind = K::Lookup,
         .hint = "Pobłogosławił ", .row = 1, .span = 3, .lookup = &Lists::KaplaniParafii},
        {.name = "cbxKosciol", .caption = "Kościół:", .field = "SLB_KP_ID", .kind = K::Lookup,
         .hint = "Kościół, gdzie odbył się ślub", .row = 1, .column = 5, .span = 2, .lookup = &Lists::KosciolyParafii},
        {.name = "edtMaz", .caption = "Mąż:", .field = "clc_maz", .kind = K::Edit, .hint = "Mąż", .row = 2, .span = 2,
         .displayOnly = true},
        {.name = "edtZona", .caption = "Żona:", .field = "clc_zona", .kind = K::Edit, .hint = "Żona", .row = 2,
         .column = 5, .displayOnly = true},
        {.name = "edtSwiadek1", .caption = "Świadek pierwszy:", .field = "clc_swiadek1", .kind = K::Edit,
         .hint = "Świadek pierwszy", .row = 3, .span = 2, .displayOnly = true},
        {.name = "edtSwiadek2", .caption = "Świadek drugi:", .field = "clc_swiadek2", .kind = K::Edit,
         .hint = "Świadek drugi", .row = 3, .column = 5, .displayOnly = true},
        {.name = "chbLicencja", .caption = "Licencja", .field = "SLB_LIC_WYSTAW", .kind = K::Check,
         .hint = "Wystawiono licencję", .row = 4},
        {.name = "edtLicDt", .caption = "", .field = "SLB_LIC_DT", .kind = K::Date, .hint = "Data wystawienia licencji",
         .row = 5},
        {.name = "chbProtokol", .caption = "Protokół", .field = "SLB_PROT_WYSTAW", .kind = K::Check,
         .hint = "Wystawiono protokół", .row = 4, .column = 2, .span = 2},
        {.name = "edtProtNr", .caption = "", .field = "SLB_PROT_NR", .kind = K::Edit, .hint = "Nr protokołu", .row = 5,
         .column = 2, .span = 2},
        {.name = "chbNoTemare", .caption = "No temare", .field = "SLB_NOTEM_WYSTAW", .kind = K::Check,
         .hint = "Wystawiono No temare", .row = 4, .column = 5},
        {.name = "edtNoTemDt", .caption = "", .field = "SLB_NOTEM_DT", .kind = K::Date,
         .hint = "Data wystawienia No temare", .row = 5, .column = 5},
        {.name = "edtDelegNr", .caption = "Nr delegacji:", .field = "SLB_DELEG_NR", .kind = K::Edit,
         .hint = "Nr delegacji (pisma) do asystowania przy zawieraniu mażeństawa", .row = 6},
        {.name = "edtUwagi", .caption = "Notatka:", .field = "SLB_UWAGI", .kind = K::Memo, .hint = "Notatka ", .row = 7,
         .span = 6},
    });
    const TLinkKind* person = &LinkKinds::Person;
    // The four name fields are display only, so a person is changed here through these buttons.
    // Each stands right after its field: edtMaz spans columns 1 and 2 and btnMaz takes 3, edtZona
    // takes 5 and btnZona 6. The key column and the prefix given to names() must name the same
    // person.
    AddLinks({
        {.name = "btnMaz", .kind = person, .linkField = "SLB_MAZ_O_ID", .copies = names("MAZ", true), .row = 2,
         .column = 3},
        {.name = "btnZona", .kind = person, .linkField = "SLB_ZONA_O_ID", .copies = names("ZONA", true), .row = 2,
         .column = 6},
        {.name = "btnSwiadek1", .kind = person, .linkField = "SLB_SWIADEK1_O_ID", .copies = names("SW1", false),
         .row = 3, .column = 3},
        {.name = "btnSwiadek2", .kind = person, .linkField = "SLB_SWIADEK2_O_ID", .copies = names("SW2", false),
         .row = 3, .column = 6},
    });
    // Spare width is shared at about 2 : 2 : 3 between columns 1, 3 and 5, where the main editors
    // are, so the captions and buttons stay narrow.
    FieldGrid()->setColumnStretch(1, 2);
    FieldGrid()->setColumnStretch(3, 2);
    FieldGrid()->setColumnStretch(5, 3);
    AddCertificateButton(*this, QStringLiteral("Ś&wiadectwo ślubu..."), QStringLiteral("TprtSwiadectwoSlubu"),
                         QStringLiteral("SLB_ID"));
    resize(960, 400);
}


// QDialog sends both accept and reject through done(), so each result passes here. The comparison
// with the old values has to come before the base call, because a stored entry is no longer in
// insert or edit state. An edit that leaves SLB_MAZ_O_ID at 12 and changes only the note gives
// saving = false; changing 12 to 15 gives true. A change of witness does not count.
void TKZaslubionychPoz::done(int result)
{
    Dataset* entry = DataSet();
    // Told once, when the entry is new or given other persons, not at every later change.
    const bool saving = result == QDialog::Accepted && entry && entry->isEditing() &&
                        (entry->state() == DatasetState::Insert ||
                                  entry->value(QStringLiteral("SLB_MAZ_O_ID")) != entry->oldValue(QStringLiteral("SLB_MAZ_O_ID")) ||
                                  entry->value(QStringLiteral("SLB_ZONA_O_ID")) != entry->oldValue(QStringLiteral("SLB_ZONA_O_ID")));
    // Read before the base class runs, so the warning concerns the entry edited here even if the
    // dataset stands on another row afterwards. Without a dataset the key is an empty QVariant,
    // and saving is false too.
    const QVariant key = entry ? entry->value(QStringLiteral("SLB_ID")) : QVariant();
    TbcKsiegaPozycja::done(result);
    // An entry still being edited after the base call was not stored, so there is nothing to warn
    // about yet. Here saving also guarantees that entry is not null. The name slb_id is the value
    // by which PersonsWithoutParishOfBaptism picks the marriages table.
    if (saving && !entry->isEditing())
        WarnOfMissingNotices(QStringLiteral("slb_id"), key);
}

}  // namespace olvex
