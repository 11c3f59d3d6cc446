/*
 * Builds the windows of the persons and families card indexes: a list and a picker for each, and
 * the dialog that edits one record. A list creates its own data module and passes it to the
 * dialogs it opens, so both work on the same dataset and current row. The dialogs describe their
 * controls as tables of boxes, fields and links; boxes come before whatever stands in them, and
 * the binding to the dataset follows the controls. After that the dataset's signals and the show
 * and focus events keep the dependent parts in step. Prints are asked for by form name and given
 * the person's key. The registration at the end must run before a window is opened by name.
 */
#include "people/peoplewindows.h"

#include <QAction>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/records/currentuser.h"
#include "core/records/records.h"
#include "core/text/persontext.h"
#include "dict/dictwindows.h"
#include "dict/dmdict.h"
#include "dict/lookuplists.h"
#include "dict/places.h"
#include "forms/childforms.h"
#include "forms/dbcheckbox.h"
#include "forms/dbcomboedit.h"
#include "forms/dbdateedit.h"
#include "forms/dbgrid.h"
#include "forms/dblineedit.h"
#include "forms/dblookupcombo.h"
#include "forms/dbmemo.h"
#include "forms/dbradiogroup.h"
#include "core/msg/messages.h"
#include "forms/desktop.h"
#include "forms/modal.h"
#include "printing/printdlg.h"
#include "people/dmosoby.h"
#include "people/duplicateswindows.h"
#include "people/organisations.h"
#include "people/personcertificates.h"
#include "people/prtosoba.h"
#include "people/prtdaneosoby.h"
#include "people/privacy.h"
#include "people/privacywindows.h"

namespace olvex {

namespace {

// Decodes UTF-8, which the Polish captions need: "Żyje" is five bytes here and becomes four
// characters.
QString u(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Lists

TOsoby::TOsoby(QWidget* parent) : TbcDictT2(parent)
{
    setObjectName(QStringLiteral("TOsoby"));
    // The module belongs to this window alone, so the contact data switch set on it below does not
    // reach other open lists of persons.
    dmfOsoby = new TdmfOsoby(this);
    SetCaption(QStringLiteral("Osoby"));
    SetMenuCaption(QStringLiteral("&Osoby"));
    KeyField = QStringLiteral("O_ID");
    // No active flag field is named for persons, so the filter is left alone and the toggle is
    // turned off below. Whether someone is alive or a parishioner appears in columns instead.
    ActiveFilter = afUntouched;
    CenteredFields = QStringList{QStringLiteral("CLC_ZYJE"), QStringLiteral("CLC_PARAFIANIN")};
    SetActiveToggleAllowed(false);
    // The telephone and e-mail columns read the CLC_ fields, not the stored O_A_TEL, O_A_TEL_KOM
    // and O_A_EMAIL that the dialog edits. Bound to the stored fields they would ignore the
    // consent switch set up below.
    SetColumns({{.field = QStringLiteral("O_NAZWISKO"), .title = u("Nazwisko"), .width = 120},
                {.field = QStringLiteral("O_IMIE1"), .title = u("Imię"), .width = 90},
                {.field = QStringLiteral("O_NAZWISKO_RODOWE"), .title = u("Nazwisko rodowe"), .width = 110},
                {.field = QStringLiteral("O_DATA_UR"), .title = u("Data ur."), .width = 80},
                {.field = QStringLiteral("O_MIEJSCE_UR"), .title = u("Miejsce ur."), .width = 100},
                {.field = QStringLiteral("CLC_A_MIEJSCOWOSC"), .title = u("Miejscowość"), .width = 110},
                {.field = QStringLiteral("CLC_A_ULICA"), .title = u("Ulica"), .width = 110},
                {.field = QStringLiteral("WOJ_NAZWA"), .title = u("Województwo"), .width = 100},
                {.field = QStringLiteral("O_PESEL"), .title = u("PESEL"), .width = 100},
                {.field = QStringLiteral("WYZ_NAZWA"), .title = u("Wyznanie"), .width = 100},
                {.field = QStringLiteral("CLC_PARAFIANIN"), .title = u("Parafianin"), .width = 70},
                {.field = QStringLiteral("CLC_ZYJE"), .title = u("Żyje"), .width = 40},
                {.field = QStringLiteral("CLC_A_TEL"), .title = u("Telefon"), .width = 90},
                {.field = QStringLiteral("CLC_A_TEL_KOM"), .title = u("Tel. kom."), .width = 90},
                {.field = QStringLiteral("CLC_A_EMAIL"), .title = u("E-mail"), .width = 130},
                {.field = QStringLiteral("CLC_OGRANICZENIE"), .title = u("Ograniczenie"), .width = 90},
                {.field = QStringLiteral("O_ID"), .title = u("Nr sys."), .width = 60}});
    SetDataSet(dmfOsoby->qryOsoby);
    RelocateAfterDialog = true;
    ItemDialog = [this](QWidget* owner) -> QDialog* { return new TOsoba(dmfOsoby, owner); };
    actWydrukOsoby = MakeAction(QStringLiteral("actWydrukOsoby"), u("&Wydruk informacji o osobie"),
                                u("Wydruk informacji o osobie"), QString(), [this] {
                                    Dataset* ds = DataSet();
                                    // Without an open list and a current row there is no person to
                                    // print, and the action quietly does nothing.
                                    if (!ds || !ds->isActive() || ds->isEmpty())
                                        return;
                                    // The key and the switch are copied now and captured by value,
                                    // so the print shows the person chosen at this moment even if
                                    // the list moves on.
                                    const QVariant id = ds->value(QStringLiteral("O_ID"));
                                    const bool contacts = dmfOsoby->ContactsWithoutConsent;
                                    ShowPrintForm(QStringLiteral("TprtOsoba"), [id, contacts](TbcPrintDlg& print) {
                                        print.SetKey(id);
                                        // The setup function receives the base class, and only
                                        // TprtOsoba has the contacts switch. For any other form
                                        // the cast gives null and just the key is set.
                                        if (auto* card = qobject_cast<TprtOsoba*>(&print))
                                            card->ContactsWithoutConsent = contacts;
                                    });
                                });
    AddOwnAction(actWydrukOsoby, true, true);
    actDaneOsoby = MakeAction(QStringLiteral("actDaneOsoby"), u("&Dane osoby (RODO)…"),
                              u("Informacja o danych osobowych: co parafia przechowuje o osobie"), QString(), [this] {
                                  Dataset* ds = DataSet();
                                  if (!ds || !ds->isActive() || ds->isEmpty())
                                      return;
                                  const QVariant id = ds->value(QStringLiteral("O_ID"));
                                  // Only the key is handed over; the contact data switch of the
                                  // list plays no part in this print.
                                  ShowPrintForm(QStringLiteral("TprtDaneOsoby"),
                                                [id](TbcPrintDlg& print) { print.SetKey(id); });
                              });
    AddOwnAction(actDaneOsoby, false, true);
    actUsunDaneOsoby = MakeAction(QStringLiteral("actUsunDaneOsoby"), u("&Usuń dane osoby…"),
                                  u("Usunięcie danych osoby na jej wniosek (albo ograniczenie przetwarzania)"), QString(),
                                  [this] { UsunDaneOsoby(); });
    AddOwnAction(actUsunDaneOsoby, false, true);
    // Contact data of persons who did not consent stay hidden until the user asks for them.
    actKontaktyBezZgody = MakeAction(QStringLiteral("actKontaktyBezZgody"), u("Pokaż dane &kontaktowe bez zgody"),
                                     u("Pokazuje w liście, eksporcie i wydruku telefon i e-mail także osób bez zgody "
                                       "na przechowywanie danych kontaktowych"),
                                     QString(), [this] {
                                         // A checkable action changes its state before it reports
                                         // the click, so isChecked() already gives the new
                                         // setting.
                                         dmfOsoby->ContactsWithoutConsent = actKontaktyBezZgody->isChecked();
                                         // The rows themselves have not changed, so a repaint is
                                         // enough: the visible cells fetch their values again
                                         // under the new setting, and the current row stays.
                                         grdMain->viewport()->update();
                                     });
    // Without this isChecked() would stay false and the contact data could never be switched on.
    actKontaktyBezZgody->setCheckable(true);
    AddOwnAction(actKontaktyBezZgody, false, true);
    resize(900, 460);
}

// Has EraseOnRequest deal with the current person, then brings the list in line with the outcome.
// After a deletion the row no longer exists, so the whole list is read again. Any other completed
// outcome keeps the row, and only that one is reloaded by its key. An empty result means that
// nothing was done and nothing is reloaded.
void TOsoby::UsunDaneOsoby()
{
    Dataset* ds = DataSet();
    // Also refused while the record is being edited, because the reload below would meet unsaved
    // changes.
    if (!ds || !ds->isActive() || ds->isEmpty() || ds->isEditing())
        return;
    const int id = ds->value(QStringLiteral("O_ID")).toInt();
    // When the erasure throws, both reloads are skipped and the exception goes to the guard.
    RunGuarded([&] {
        const auto done = EraseOnRequest(id);
        // This comparison has to come first: an outcome of Delete would also pass the plain test
        // below, which tries to reload a row that is gone.
        if (done == privacy::ErasurePlan::Kind::Delete)
            ds->refresh();
        else if (done)
            ds->refreshRecord(QStringLiteral("O_ID"));
    });
}

TRodziny::TRodziny(QWidget* parent, bool activeOnly) : TbcDictT2(parent)
{
    setObjectName(QStringLiteral("TRodziny"));
    // Unlike the list of organisations, this one does not narrow its rows through ActiveFilter.
    // The module receives activeOnly and has to apply it; in this window the flag only hides the
    // "W parafii" column.
    dmfOsoby = new TdmfOsoby(this, activeOnly);
    SetCaption(QStringLiteral("Rodziny"));
    SetMenuCaption(QStringLiteral("&Rodziny"));
    KeyField = QStringLiteral("R_ID");
    ActiveFilter = afUntouched;
    CenteredFields = QStringList{QStringLiteral("CLC_F_ARCHIWUM")};
    SetActiveToggleAllowed(false);
    // No active flag field is named for this list, so the action that sets the flag is hidden
    // along with the toggle being turned off.
    actUstawAktywny->setVisible(false);
    // Locality and street appear by name, while the family record holds their keys, R_A_MPRF_ID
    // and R_A_UMP_ID, which the dialog edits.
    SetColumns({{.field = QStringLiteral("R_NAZWISKO"), .title = u("Nazwisko"), .width = 140},
                {.field = QStringLiteral("MPRF_NAZWA"), .title = u("Miejscowość"), .width = 120},
                {.field = QStringLiteral("UMP_NAZWA"), .title = u("Ulica"), .width = 120},
                {.field = QStringLiteral("R_A_NR_DOMU"), .title = u("Nr domu"), .width = 60},
                {.field = QStringLiteral("R_A_NR_LOKALU"), .title = u("Nr lokalu"), .width = 60},
                {.field = QStringLiteral("CLC_F_ARCHIWUM"), .title = u("W parafii"), .width = 60,
                 .visible = !activeOnly},
                {.field = QStringLiteral("R_ID"), .title = u("Nr sys."), .width = 60}});
    SetDataSet(dmfOsoby->qryRodziny);
    RelocateAfterDialog = true;
    ItemDialog = [this](QWidget* owner) -> QDialog* { return new TRodzina(dmfOsoby, owner); };
    resize(640, 420);
}

// Offers the same list as the persons window, since TOsoby has no active-only mode; just the
// toggle is disabled and the name changed to the registered one.
TbcPicker* CreateOsobyLW(QWidget* owner)
{
    auto* list = new TOsoby;
    auto* picker = new TbcPicker(list, owner);
    picker->setObjectName(QStringLiteral("TOsobyLW"));
    picker->SetActiveToggle(TActiveToggle::Disabled);
    return picker;
}

// The list inside is made with activeOnly, so the choice is limited by its module. The toggle is
// hidden here, not merely disabled as in the picker of persons.
TbcPicker* CreateRodzinyLW(QWidget* owner)
{
    auto* list = new TRodziny(nullptr, true);
    auto* picker = new TbcPicker(list, owner);
    picker->setObjectName(QStringLiteral("TRodzinyLW"));
    picker->btnWybierz->setToolTip(QStringLiteral("Wybierz"));
    picker->SetActiveToggle(TActiveToggle::Hidden);
    return picker;
}

// ---------------------------------------------------------------------------------------
// Person dialog

namespace {

// A parish chosen through the parish picker: its key, and its locality and dedication shown.
TEntryLink parishLink(const char* name, const char* keyField, const char* localityField, const char* dedicationField,
                      const char* hint, int row, const char* box, TKeep keep = {}, const char* clearHint = "",
                      const char* caption = "Parafia:")
{
    // Field names are plain ASCII, so the Latin-1 conversion loses nothing.
    const QString locality = QString::fromLatin1(localityField);
    const QString dedication = QString::fromLatin1(dedicationField);
    // For the baptism, picking a parish stores its key in O_CHRZEST_P_ID and copies P_MIEJSCOWOSC
    // into CHR_P_MIEJSCOWOSC and P_WEZWANIE into CHR_P_WEZWANIE, which are then shown. A card with
    // several parish links needs a separate pair of text fields for each, or one choice would
    // overwrite the text of another.
    return {.name = name, .kind = &LinkKinds::Parish, .linkField = keyField,
            .copies = {{QStringLiteral("P_MIEJSCOWOSC"), locality}, {QStringLiteral("P_WEZWANIE"), dedication}},
            .row = row, .column = 1, .shown = {{locality, 2}, {dedication, 3}}, .caption = caption, .span = 3,
            .pickHint = hint, .clearHint = clearHint, .box = box, .keep = keep};
}

// A registry office chosen through its picker, its name shown.
TEntryLink registryOffice(const char* name, const char* keyField, const char* nameField, int row, const char* box)
{
    const QString shown = QString::fromLatin1(nameField);
    // The left name of the copied pair belongs to the picker's list, the right one to the edited
    // record: for the marriage usc_nazwa goes into SLUB_USC_NAZWA, which is also the text shown.
    return {.name = name, .kind = &LinkKinds::RegistryOffice, .linkField = keyField,
            .copies = {{QStringLiteral("usc_nazwa"), shown}}, .row = row, .column = 1, .shown = {{shown, 1}},
            .caption = "USC:", .span = 3, .pickHint = "Wybierz miejscowość Urzędu Stanu Cywilnego", .box = box};
}

// "Kod poczt.:" of an address: the code is typed, or chosen with the post office from
// the dictionary of post offices by the button beside it (no key is stored).
TEntryLink postalCode(const char* addressPrefix, int row, TKeep keep, const char* box = "")
{
    // The prefix carries its closing underscore: "O_A_" gives O_A_KOD_POCZTOWY and O_A_POCZTA of a
    // person, "R_A_" the same two fields of a family.
    const QString prefix = QString::fromLatin1(addressPrefix);
    const QString code = prefix + QStringLiteral("KOD_POCZTOWY");
    return {.name = "pckPoczta", .kind = &LinkKinds::PostOffice, .linkField = "",
            .copies = {{QStringLiteral("upt_miejscowosc"), prefix + QStringLiteral("POCZTA")},
                       {QStringLiteral("upt_kod"), code}},
            .row = row, .column = 1, .shown = {{code, 1}}, .caption = "Kod poczt.:", .span = 3,
            .pickHint = "Wybierz kod pocztowy ze słownika urzędów pocztowych", .typed = true, .box = box,
            .keep = keep};
}

// "@" beside an e-mail address writes to it.
constexpr TFieldButton mailButton(const char* hint)
{
    // The button has the same name in each dialog that uses it. The dialogs look it up by that
    // name, so a second one on the same card would need another name.
    return {.name = "btnEmail", .text = "@", .hint = hint, .run = SendMail};
}

// The streets of the person's locality, when it is one of the parish's.
QStringList streetsOfTheLocality(Dataset* person)
{
    // Goes by the key of the locality, not by its typed text. A null key, or no dataset at all,
    // gives an empty list of suggestions.
    const QVariant locality = person ? person->value(QStringLiteral("O_A_MPRF_ID")) : QVariant();
    return locality.isNull() ? QStringList() : FillStreetNames(locality);
}

}  // namespace

// Builds the card from the outside in: the bottom buttons and the restriction label, then the tabs
// and groups, then the fields and links placed in them by box name, then the grid of margin notes
// as a further tab. The binding to the dataset comes at the end, when all controls exist. What
// depends on the record shown is left to showEvent.
TOsoba::TOsoba(TdmfOsoby* module, QWidget* owner) : TbcDictItem(owner), m_module(module)
{
    setObjectName(QStringLiteral("TOsoba"));
    setWindowTitle(QStringLiteral("Osoba"));
    Dataset* ds = module->qryOsoby;
    btnZapisz->setToolTip(u("Zapisz i zamknij formularz"));
    btnAnuluj->setToolTip(u("Zamknij formularz bez zapisu zmian"));
    btnDrukuj = new QPushButton(u("&Drukuj"), pnlBottom);
    btnDrukuj->setObjectName(QStringLiteral("btnDrukuj"));
    btnDrukuj->setToolTip(u("Drukuj informacje o osobie"));
    // Positions 0 and 1 put the two added buttons before whatever the base class already has in
    // this layout.
    m_bottomLayout->insertWidget(0, btnDrukuj);
    connect(btnDrukuj, &QPushButton::clicked, this, [this] { btnDrukujClick(); });
    btnSwiadectwa = new QPushButton(u("Ś&wiadectwa..."), pnlBottom);
    btnSwiadectwa->setObjectName(QStringLiteral("btnSwiadectwa"));
    btnSwiadectwa->setToolTip(u("Wpisy osoby w księgach parafii i świadectwa z nich"));
    m_bottomLayout->insertWidget(1, btnSwiadectwa);
    connect(btnSwiadectwa, &QPushButton::clicked, this, [this] {
        // Asks for the dataset at the moment of the click; this local variable hides the
        // constructor's one of the same name.
        Dataset* ds = DataSet();
        const QVariant id = ds ? ds->value(QStringLiteral("O_ID")) : QVariant();
        // A record without a key cannot have any entries in the books.
        if (id.isNull())
            return;
        // A local object: it lives exactly as long as the modal run and is gone when the handler
        // returns.
        TSwiadectwaOsoby entries(id, this);
        ExecModal(entries);
    });
    // Stands in row 0 of the dialog's own grid, above the tabs in row 1, and stays hidden until
    // showEvent finds a restriction date in the record.
    lblOgraniczenie = new QLabel(pnlClient);
    lblOgraniczenie->setObjectName(QStringLiteral("lblOgraniczenie"));
    lblOgraniczenie->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    lblOgraniczenie->setVisible(false);
    FieldGrid()->addWidget(lblOgraniczenie, 0, 0);

    // Each tab: labels in column 0, the fields in 1 to 3 (a second one of a row in 3).
    using K = TFieldKind;
    using B = TBoxKind;
    // A box names the one it stands in, and the outer one is listed first. The event pages form a
    // second set of tabs, pgcWydarzenia, nested in the page pgWydarzenia of the main set. Pages
    // are listed in the order in which the user sees them, and the fields below find their place
    // by these names.
    AddBoxes({
        {.name = "pgcMain", .caption = "", .kind = B::Tabs, .row = 1},
        {.name = "pgPodst", .caption = "Dane podstawowe", .kind = B::Tab, .in = "pgcMain"},
        {.name = "grpDokument", .caption = "Dokument tożsamości", .kind = B::Group, .in = "pgPodst", .row = 10,
         .columnSpan = 4},
        {.name = "pgAdres", .caption = "Adres", .kind = B::Tab, .in = "pgcMain"},
        {.name = "pgCharakterystyka", .caption = "Charakterystyka", .kind = B::Tab, .in = "pgcMain"},
        {.name = "grpRodzina", .caption = "Rodzina", .kind = B::Group, .in = "pgCharakterystyka", .row = 12,
         .columnSpan = 4},
        {.name = "pgWydarzenia", .caption = "Wydarzenia", .kind = B::Tab, .in = "pgcMain"},
        {.name = "pgcWydarzenia", .caption = "", .kind = B::Tabs, .in = "pgWydarzenia"},
        {.name = "pgNarodziny", .caption = "Narodziny", .kind = B::Tab, .in = "pgcWydarzenia"},
        {.name = "pgChrzest", .caption = "Chrzest", .kind = B::Tab, .in = "pgcWydarzenia"},
        {.name = "pgKomunia", .caption = "Pierwsza Komunia", .kind = B::Tab, .in = "pgcWydarzenia"},
        {.name = "pgSlub", .caption = "Ślub", .kind = B::Tab, .in = "pgcWydarzenia"},
        {.name = "pgZgon", .caption = "Zgon", .kind = B::Tab, .in = "pgcWydarzenia"},
        {.name = "pgRodzice", .caption = "Rodzice", .kind = B::Tab, .in = "pgcMain"},
        {.name = "grpOjciec", .caption = "Ojciec", .kind = B::Group, .in = "pgRodzice"},
        {.name = "grpMatka", .caption = "Matka", .kind = B::Group, .in = "pgRodzice", .column = 1},
        {.name = "grpSlubRodzicow", .caption = "Ślub", .kind = B::Group, .in = "pgRodzice", .row = 1,
         .columnSpan = 2},
        {.name = "pgNotatka", .caption = "Notatka", .kind = B::Tab, .in = "pgcMain"},
    });
    // Rows are counted within each box, so the numbering starts again in grpDokument although the
    // group itself stands in row 10 of its page. Where a keep is given, it is the member that
    // receives the control, for use by the code further down. The locality and street of a person
    // are stored as text, so those two are combos with suggested names and not lookups by key.
    AddFields({
        // Basic data
        {.name = "edtNazwisko", .caption = "Nazwisko:", .field = "O_NAZWISKO", .kind = K::Edit, .span = 3,
         .box = "pgPodst", .keep = edtNazwisko},
        {.name = "edtImie1", .caption = "Imię pierwsze:", .field = "O_IMIE1", .kind = K::Edit, .row = 1, .span = 3,
         .box = "pgPodst", .keep = edtImie1},
        {.name = "edtImie2", .caption = "Imię drugie:", .field = "O_IMIE2", .kind = K::Edit, .row = 2, .span = 3,
         .box = "pgPodst", .keep = edtImie2},
        {.name = "edtImie3", .caption = "Imię trzecie:", .field = "O_IMIE3", .kind = K::Edit, .row = 3, .span = 3,
         .box = "pgPodst", .keep = edtImie3},
        {.name = "edtNazwiskoRodowe", .caption = "Nazwisko rodowe:", .field = "O_NAZWISKO_RODOWE", .kind = K::Edit,
         .row = 4, .span = 3, .box = "pgPodst", .keep = edtNazwiskoRodowe},
        {.name = "edtDataUr", .caption = "Data urodzenia:", .field = "O_DATA_UR", .kind = K::Date, .row = 5,
         .box = "pgPodst", .keep = edtDataUr},
        {.name = "edtMiejsceUr", .caption = "Miejsce urodzenia:", .field = "O_MIEJSCE_UR", .kind = K::Edit, .row = 6,
         .span = 3, .box = "pgPodst", .keep = edtMiejsceUr},
        {.name = "edtPesel", .caption = "PESEL:", .field = "O_PESEL", .kind = K::Edit, .row = 7, .box = "pgPodst",
         .keep = edtPesel},
        {.name = "cbxObywatelstwo", .caption = "Obywatelstwo:", .field = "O_OBW_ID", .kind = K::Lookup, .row = 8,
         .span = 3, .lookup = &Lists::Obywatelstwa, .box = "pgPodst", .keep = cbxObywatelstwo},
        {.name = "chkParafianin", .caption = "Parafianin", .field = "O_W_PARAFII", .kind = K::Check, .row = 9,
         .box = "pgPodst", .keep = chkParafianin},
        {.name = "chkZyje", .caption = "Żyje", .field = "O_ZYJE", .kind = K::Check, .row = 9, .column = 2, .span = 2,
         .box = "pgPodst", .keep = chkZyje},
        {.name = "cbxDokTozsamosci", .caption = "Rodzaj:", .field = "O_DOKTOZ_TDT_ID", .kind = K::Lookup,
         .lookup = &Lists::TypyDokTozsamosci, .box = "grpDokument", .keep = cbxDokTozsamosci},
        {.name = "edtDokNr", .caption = "Numer:", .field = "O_DOKTOZ_NR", .kind = K::Edit, .row = 1,
         .box = "grpDokument", .keep = edtDokNr},
        {.name = "edtDokMiejsce", .caption = "Miejsce wydania:", .field = "O_DOKTOZ_MIEJSCE", .kind = K::Edit,
         .row = 2, .box = "grpDokument", .keep = edtDokMiejsce},
        {.name = "edtDokData", .caption = "Data wydania:", .field = "O_DOKTOZ_DATA", .kind = K::Date, .row = 3,
         .box = "grpDokument", .keep = edtDokData},
        // Address
        {.name = "cbxMiejscowosc", .caption = "Miejscowość:", .field = "O_A_MIEJSCOWOSC", .kind = K::Combo,
         .hint = "Miejscowość zamieszkania osoby", .span = 3, .names = Lists::LocalityNames, .box = "pgAdres",
         .keep = cbxMiejscowosc},
        {.name = "cbxUlica", .caption = "Ulica:", .field = "O_A_ULICA", .kind = K::Combo, .row = 1, .span = 3,
         .names = streetsOfTheLocality, .box = "pgAdres", .keep = cbxUlica},
        {.name = "edtNrDomu", .caption = "Nr domu:", .field = "O_A_NR_DOMU", .kind = K::Edit, .row = 2,
         .box = "pgAdres", .keep = edtNrDomu},
        {.name = "edtNrLokalu", .caption = "Nr lok.:", .field = "O_A_NR_LOKALU", .kind = K::Edit, .row = 2,
         .column = 3, .box = "pgAdres", .keep = edtNrLokalu},
        {.name = "cbxPanstwo", .caption = "Państwo:", .field = "O_A_PNSTW_ID", .kind = K::Lookup, .row = 3, .span = 3,
         .lookup = &Lists::Panstwa, .box = "pgAdres", .keep = cbxPanstwo},
        {.name = "cbxWojewodztwo", .caption = "Województwo:", .field = "O_A_WOJ_ID", .kind = K::Lookup, .row = 4,
         .span = 3, .lookup = &Lists::Wojewodztwa, .box = "pgAdres", .keep = cbxWojewodztwo},
        {.name = "edtPoczta", .caption = "Poczta:", .field = "O_A_POCZTA", .kind = K::Edit, .row = 5, .span = 3,
         .box = "pgAdres", .keep = edtPoczta},
    });
    // Added between two tables of fields because Qt's default tab order follows the order of
    // creation, and row 6 lies between the post office and the telephone.
    AddLinks({postalCode("O_A_", 6, pckPoczta, "pgAdres")});
    // The place on the page is set by row, not by the order here: the title in row 11 is listed
    // before the consent in row 10. The consent check box and its date share that row.
    AddFields({
        {.name = "edtTelefon", .caption = "Telefon:", .field = "O_A_TEL", .kind = K::Edit, .row = 7, .span = 3,
         .box = "pgAdres", .keep = edtTelefon},
        {.name = "edtTelKom", .caption = "Tel. kom.:", .field = "O_A_TEL_KOM", .kind = K::Edit, .row = 8, .span = 3,
         .box = "pgAdres", .keep = edtTelKom},
        {.name = "edtEmail", .caption = "Email:", .field = "O_A_EMAIL", .kind = K::Edit, .row = 9, .span = 3,
         .box = "pgAdres", .keep = edtEmail,
         .button = mailButton("Uruchom klienta poczty elektronicznej, aby napisać korespndencję")},
        {.name = "edtTytul", .caption = "Tytuł:", .field = "O_TYTUL", .kind = K::Edit, .row = 11, .span = 3,
         .box = "pgAdres", .keep = edtTytul},
        // contact data are kept only with the person's consent, noted with its date
        {.name = "chkZgodaKontakt", .caption = "Zgoda na przechowywanie danych kontaktowych",
         .field = "O_ZGODA_KONTAKT", .kind = K::Check, .row = 10, .box = "pgAdres", .keep = chkZgodaKontakt},
        {.name = "dtpZgodaKontakt", .caption = "z dnia:", .field = "O_ZGODA_KONTAKT_DATA", .kind = K::Date,
         .row = 10, .column = 3, .box = "pgAdres", .keep = dtpZgodaKontakt},
        // Characteristics
        {.name = "cbxWyznanie", .caption = "Wyznanie:", .field = "O_WYZ_ID", .kind = K::Lookup, .span = 3,
         .lookup = &Lists::Wyznania, .box = "pgCharakterystyka", .keep = cbxWyznanie},
        {.name = "cbxStanCywilny", .caption = "Stan cywilny:", .field = "O_STC_ID", .kind = K::Lookup, .row = 1,
         .span = 3, .lookup = &Lists::StanyCywilne, .box = "pgCharakterystyka", .keep = cbxStanCywilny},
        {.name = "cbxZaangazowanie", .caption = "Zaangażowanie:", .field = "O_ZWP_ID", .kind = K::Lookup, .row = 2,
         .span = 3, .lookup = &Lists::Zaangazowania, .box = "pgCharakterystyka", .keep = cbxZaangazowanie},
        {.name = "cbxPraktykowanie", .caption = "Praktykowanie:", .field = "O_PRK_ID", .kind = K::Lookup, .row = 3,
         .span = 3, .lookup = &Lists::Praktykowania, .box = "pgCharakterystyka", .keep = cbxPraktykowanie},
        {.name = "cbxZawod", .caption = "Zawód:", .field = "O_ZAW_ID", .kind = K::Lookup, .row = 4, .span = 3,
         .lookup = &Lists::Zawody, .box = "pgCharakterystyka", .keep = cbxZawod},
        {.name = "cbxWyksztalcenie", .caption = "Wykształcenie:", .field = "O_WYK_ID", .kind = K::Lookup, .row = 5,
         .span = 3, .lookup = &Lists::Wyksztalcenia, .box = "pgCharakterystyka", .keep = cbxWyksztalcenie},
        {.name = "cbxStatus", .caption = "Status osoby:", .field = "O_STO_ID", .kind = K::Lookup, .row = 6,
         .span = 3, .lookup = &Lists::StatusyOsob, .box = "pgCharakterystyka", .keep = cbxStatus},
        {.name = "cbxRola", .caption = "Rola w rodzinie:", .field = "O_ROWR_ID", .kind = K::Lookup, .row = 7,
         .span = 3, .lookup = &Lists::RoleWRodzinie, .box = "pgCharakterystyka", .keep = cbxRola},
    });
    // The two parishes on this page have separate key and text fields, so they do not disturb each
    // other. The empty string before the caption is the default clear hint, repeated only because
    // C++ needs it before the last argument can be given.
    AddLinks({
        {.name = "pckMiejscePracy", .kind = &LinkKinds::WorkPlace, .linkField = "O_MPR_ID",
         .copies = {{QStringLiteral("mpr_nazwa"), QStringLiteral("MPR_NAZWA")}}, .row = 8, .column = 1,
         .shown = {{QStringLiteral("MPR_NAZWA"), 1}}, .caption = "Miejsce pracy:", .span = 3,
         .box = "pgCharakterystyka", .keep = pckMiejscePracy},
        parishLink("pckAktParafia", "O_AKT_P_ID", "AKT_P_MIEJSCOWOSC", "AKT_P_WEZWANIE", "Wybierz parafię", 9,
                   "pgCharakterystyka", pckAktParafia, "", "Jest w parafii:"),
        parishLink("pckPrzybylParafia", "O_PRZYBYL_P_ID", "PRZYBYL_P_MIEJSCOWOSC", "PRZYBYL_P_WEZWANIE",
                   "Wybierz parafię", 10, "pgCharakterystyka", pckPrzybylParafia, "", "Przybył z parafii:"),
    });
    // The record stores "K" or "M"; the captions are for display, and the & in them marks the
    // shortcut letter.
    AddFields({{.name = "rgrPlec", .caption = "Płeć", .field = "O_PLEC", .kind = K::Radio, .row = 11, .column = 0,
                .span = 4, .box = "pgCharakterystyka", .keep = rgrPlec,
                .choices = {{"&Kobieta", "K"}, {"&Mężczyzna", "M"}}}});
    // Choosing a family stores its key in O_R_ID and copies five values into the person's record.
    // The surname is shown by the link itself, and the other four feed the display-only fields
    // that follow, so they match the new family at once.
    AddLinks({{.name = "pckRodzina", .kind = &LinkKinds::Family, .linkField = "O_R_ID",
               .copies = {{QStringLiteral("r_nazwisko"), QStringLiteral("R_NAZWISKO")},
                          {QStringLiteral("mprf_nazwa"), QStringLiteral("RODZINA_MPRF_NAZWA")},
                          {QStringLiteral("ump_nazwa"), QStringLiteral("RODZINA_UMP_NAZWA")},
                          {QStringLiteral("r_a_nr_domu"), QStringLiteral("R_A_NR_DOMU")},
                          {QStringLiteral("r_a_nr_lokalu"), QStringLiteral("R_A_NR_LOKALU")}},
               .row = 0, .column = 1, .shown = {{QStringLiteral("R_NAZWISKO"), 1}}, .caption = "Nazwisko:",
               .pickHint = "Wybierz rodzinę osoby", .clearHint = "Usuń dane rodziny z kartoteki osoby",
               .box = "grpRodzina", .keep = pckRodzina}});
    // The family's address is display-only here because it belongs to the family's record and is
    // changed in TRodzina. The date and place of birth repeat fields of the first page: two
    // controls edit one field, and only those on the first page are kept in members.
    AddFields({
        {.name = "edtRodzinaMiejscowosc", .caption = "Miejscowość:", .field = "RODZINA_MPRF_NAZWA", .kind = K::Edit,
         .row = 1, .displayOnly = true, .box = "grpRodzina"},
        {.name = "edtRodzinaUlica", .caption = "Ulica:", .field = "RODZINA_UMP_NAZWA", .kind = K::Edit, .row = 2,
         .displayOnly = true, .box = "grpRodzina"},
        {.name = "edtRodzinaNrDomu", .caption = "Nr domu:", .field = "R_A_NR_DOMU", .kind = K::Edit, .row = 3,
         .displayOnly = true, .box = "grpRodzina"},
        {.name = "edtRodzinaNrLokalu", .caption = "Nr lok.:", .field = "R_A_NR_LOKALU", .kind = K::Edit, .row = 4,
         .displayOnly = true, .box = "grpRodzina"},
        // Events: birth
        {.name = "edtNarDataUr", .caption = "Data urodzenia:", .field = "O_DATA_UR", .kind = K::Date,
         .box = "pgNarodziny"},
        {.name = "edtNarMiejsceUr", .caption = "Miejsce urodzenia:", .field = "O_MIEJSCE_UR", .kind = K::Edit,
         .row = 1, .span = 3, .box = "pgNarodziny"},
        {.name = "edtAktUrNr", .caption = "Nr aktu urodzenia:", .field = "O_AKTURO_NR", .kind = K::Edit, .row = 2,
         .box = "pgNarodziny"},
        {.name = "edtAktUrData", .caption = "Data aktu urodzenia:", .field = "O_AKTURO_DATA", .kind = K::Date,
         .row = 3, .box = "pgNarodziny"},
    });
    // The name goes into USC_NAZWA here, while the marriage, the death and the parents' marriage
    // each use a name field of their own.
    AddLinks({registryOffice("pckAktUrUsc", "O_AKTURO_USC_ID", "USC_NAZWA", 4, "pgNarodziny")});
    // The controls of the event and parents pages are given no keep, so code that needs one has to
    // find it by object name.
    AddFields({
        // baptism
        {.name = "chkChrzest", .caption = "Ochrzczony(a)", .field = "O_CHRZEST_JEST", .kind = K::Check,
         .box = "pgChrzest"},
        {.name = "edtChrzestData", .caption = "Data chrztu:", .field = "O_CHRZEST_DATA", .kind = K::Date, .row = 1,
         .box = "pgChrzest"},
        {.name = "edtChrzestNr", .caption = "Nr aktu:", .field = "O_CHRZEST_NR", .kind = K::Edit, .row = 2,
         .box = "pgChrzest"},
    });
    AddLinks({parishLink("pckChrzestParafia", "O_CHRZEST_P_ID", "CHR_P_MIEJSCOWOSC", "CHR_P_WEZWANIE",
                         "Wybierz parafię", 3, "pgChrzest")});
    AddFields({
        // First Communion
        {.name = "chkKomunia", .caption = "Przyjął/przyjęła", .field = "O_1K_JEST", .kind = K::Check,
         .box = "pgKomunia"},
        {.name = "edtKomuniaData", .caption = "Data przyjęcia:", .field = "O_1K_DATA", .kind = K::Date, .row = 1,
         .box = "pgKomunia"},
        {.name = "edtKomuniaNr", .caption = "Nr pozycji:", .field = "O_1K_NR", .kind = K::Edit, .row = 2,
         .box = "pgKomunia"},
    });
    // The key is spelt O_1K_P_ID but the two texts start with O1K_. Fields are found by name, so
    // the difference must be kept.
    AddLinks({parishLink("pckKomuniaParafia", "O_1K_P_ID", "O1K_P_MIEJSCOWOSC", "O1K_P_WEZWANIE", "Wybierz parafię",
                         3, "pgKomunia")});
    // The ctrlEEmpties setting is turned off for this date and for the mother's date of birth; the
    // other dates on the card keep the default.
    AddFields({
        // marriage
        {.name = "cbxSlubRodzaj", .caption = "Rodzaj:", .field = "O_SLUB_RSL_ID", .kind = K::Lookup, .span = 3,
         .lookup = &Lists::RodzajeSlubow, .box = "pgSlub"},
        {.name = "edtSlubData", .caption = "Data ślubu:", .field = "O_SLUB_DATA", .kind = K::Date, .row = 1,
         .box = "pgSlub", .ctrlEEmpties = false},
    });
    // A marriage may have both a parish and a registry office: the links write to different keys,
    // O_SLUB_P_ID and O_SLUB_USC_ID, and choosing one leaves the other as it was.
    AddLinks({
        parishLink("pckSlubParafia", "O_SLUB_P_ID", "SLUB_P_MIEJSCOWOSC", "SLUB_P_WEZWANIE",
                   "Wybierz parafię, w której małżonkowie wzięli ślub", 2, "pgSlub"),
        registryOffice("pckSlubUsc", "O_SLUB_USC_ID", "SLUB_USC_NAZWA", 3, "pgSlub"),
    });
    // The first check box edits the same O_ZYJE as chkZyje on the basic page, so a change made in
    // one place concerns the other as well.
    AddFields({
        // death
        {.name = "chkZgonZyje", .caption = "Żyje", .field = "O_ZYJE", .kind = K::Check, .box = "pgZgon"},
        {.name = "edtZgonData", .caption = "Data zgonu:", .field = "O_ZM_DATA", .kind = K::Date, .row = 1,
         .box = "pgZgon"},
        {.name = "edtZgonNr", .caption = "Nr pozycji:", .field = "O_ZM_NR", .kind = K::Edit, .row = 2,
         .box = "pgZgon"},
        {.name = "cbxPrzyczynaZgonu", .caption = "Przyczyna zgonu:", .field = "O_ZM_PZGN_ID", .kind = K::Lookup,
         .row = 3, .span = 3, .lookup = &Lists::PrzyczynyZgonow, .box = "pgZgon"},
        {.name = "edtAktZgonuData", .caption = "Data aktu zgonu:", .field = "O_ZM_AKTZGUSC_DATA", .kind = K::Date,
         .row = 4, .box = "pgZgon"},
        {.name = "edtAktZgonuNr", .caption = "Nr aktu zgonu:", .field = "O_ZM_AKTZGUSC_NR", .kind = K::Edit,
         .row = 5, .box = "pgZgon"},
    });
    // For the resting place the key goes into O_ZM_MPZ_ID, and the description is copied beside it
    // so that the card can show it at once.
    AddLinks({
        registryOffice("pckZgonUsc", "O_ZM_AKTZGUSC_USC_ID", "ZGON_USC_NAZWA", 6, "pgZgon"),
        {.name = "pckMiejsceSpoczynku", .kind = &LinkKinds::RestingPlace, .linkField = "O_ZM_MPZ_ID",
         .copies = {{QStringLiteral("mpz_okreslenie"), QStringLiteral("MPZ_OKRESLENIE")}}, .row = 7, .column = 1,
         .shown = {{QStringLiteral("MPZ_OKRESLENIE"), 1}}, .caption = "Miejsce spoczynku zmarłego:", .span = 3,
         .box = "pgZgon"},
    });
    // The mother has one field more, the maiden name in row 2, so her later fields stand one row
    // lower: the date of birth is in row 3, against row 2 for the father. A parent's religion is
    // stored as text with suggested names, whereas the person's own is a key, O_WYZ_ID.
    AddFields({
        // Parents
        {.name = "edtOjciecImie", .caption = "Imię:", .field = "O_OJCIEC_IMIE", .kind = K::Edit, .box = "grpOjciec"},
        {.name = "edtOjciecNazwisko", .caption = "Nazwisko:", .field = "O_OJCIEC_NAZWISKO", .kind = K::Edit,
         .row = 1, .box = "grpOjciec"},
        {.name = "edtOjciecDataUr", .caption = "Data urodzenia:", .field = "O_OJCIEC_DATA_UR", .kind = K::Date,
         .row = 2, .box = "grpOjciec"},
        {.name = "edtOjciecMiejsceUr", .caption = "Miejsce urodzenia:", .field = "O_OJCIEC_MIEJSCE_UR",
         .kind = K::Edit, .row = 3, .box = "grpOjciec"},
        {.name = "cbxOjciecWyznanie", .caption = "Wyznanie:", .field = "O_OJCIEC_WYZNANIE", .kind = K::Combo,
         .row = 4, .names = Lists::ReligionNames, .box = "grpOjciec"},
        {.name = "chkOjciecZyje", .caption = "Żyje", .field = "O_OJCIEC_ZYJE", .kind = K::Check, .row = 5,
         .box = "grpOjciec"},
        {.name = "edtMatkaImie", .caption = "Imię:", .field = "O_MATKA_IMIE1", .kind = K::Edit, .box = "grpMatka"},
        {.name = "edtMatkaNazwisko", .caption = "Nazwisko:", .field = "O_MATKA_NAZWISKO", .kind = K::Edit, .row = 1,
         .box = "grpMatka"},
        {.name = "edtMatkaNazwiskoRodowe", .caption = "Nazwisko rodowe:", .field = "O_MATKA_NAZW_ROD",
         .kind = K::Edit, .row = 2, .box = "grpMatka"},
        {.name = "edtMatkaDataUr", .caption = "Data urodzenia:", .field = "O_MATKA_DATA_UR", .kind = K::Date,
         .row = 3, .box = "grpMatka", .ctrlEEmpties = false},
        {.name = "edtMatkaMiejsceUr", .caption = "Miejsce urodzenia:", .field = "O_MATKA_MIEJSCE_UR", .kind = K::Edit,
         .row = 4, .box = "grpMatka"},
        {.name = "cbxMatkaWyznanie", .caption = "Wyznanie:", .field = "O_MATKA_WYZNANIE", .kind = K::Combo, .row = 5,
         .names = Lists::ReligionNames, .box = "grpMatka"},
        {.name = "chkMatkaZyje", .caption = "Żyje", .field = "O_MATKA_ZYJE", .kind = K::Check, .row = 6,
         .box = "grpMatka"},
    });
    // The office, then the date and the kind, then the parish are added in three calls so that the
    // order of creation follows rows 0 to 3 of the group.
    AddLinks({registryOffice("pckSlubRodzicowUsc", "O_RODZICE_SLUB_USC_ID", "RODZSLUB_USC_NAZWA", 0,
                             "grpSlubRodzicow")});
    AddFields({
        {.name = "edtSlubRodzicowData", .caption = "Data:", .field = "O_RODZICE_SLUB_DATA", .kind = K::Date,
         .row = 1, .box = "grpSlubRodzicow"},
        {.name = "cbxSlubRodzicowRodzaj", .caption = "Rodzaj:", .field = "O_RODZICE_RSL_ID", .kind = K::Lookup,
         .row = 2, .span = 3, .lookup = &Lists::RodzajeSlubow, .box = "grpSlubRodzicow"},
    });
    AddLinks({parishLink("pckSlubRodzicowParafia", "O_RODZICE_SLUB_P_ID", "RODZSLUB_P_MIEJSCOWOSC",
                         "RODZSLUB_P_WEZWANIE", "Wybierz parafię, w której rodzice wzięli ślub", 3,
                         "grpSlubRodzicow")});
    // With no caption to make room for, the note starts in column 0, where the other fields have
    // their labels.
    AddFields({{.name = "memUwagi", .caption = "", .field = "O_UWAGI", .kind = K::Memo, .column = 0,
                .box = "pgNotatka", .keep = memUwagi}});
    // Both sets of tabs are kept because showEvent returns them to their first page.
    pgcMain = Tabs("pgcMain");
    pgcWydarzenia = Tabs("pgcWydarzenia");
    // Entry 0 is the postal code, the only field this link shows. It can be read only after
    // AddLinks has filled pckPoczta.
    edtKodPocztowy = pckPoczta->Edit(0);
    btnEmail = findChild<QToolButton*>(QStringLiteral("btnEmail"));
    // Lets eventFilter see the focus leave the surname; without it the birth surname would not be
    // proposed.
    edtNazwisko->installEventFilter(this);

    // The margin notes of the person's baptism entries, read when the card is shown.
    qryAdnotacje = new Dataset(HasMainConnection() ? &cnMain() : nullptr, this);
    qryAdnotacje->setObjectName(QStringLiteral("qryAdnotacjeOsoby"));
    // Nothing is read yet. The statement needs its parameters id and poufne, which showEvent sets
    // before it opens the dataset. When there is no main connection, the dataset was made with a
    // null one and showEvent leaves it closed.
    qryAdnotacje->setSql(TdmfOsoby::PersonNotesSelect());
    grdAdnotacje = new DbGrid(this);
    grdAdnotacje->setObjectName(QStringLiteral("grdAdnotacje"));
    grdAdnotacje->setRowSelect(true);
    grdAdnotacje->setDataset(qryAdnotacje, {{.field = QStringLiteral("ADN_DATA"), .title = u("Data"), .width = 80},
                                            {.field = QStringLiteral("RAD_NAZWA"), .title = u("Rodzaj"), .width = 120},
                                            {.field = QStringLiteral("ADN_TRESC"), .title = u("Treść"), .width = 300},
                                            {.field = QStringLiteral("ADN_AKT"), .title = u("Akt chrztu"),
                                             .width = 70},
                                            {.field = QStringLiteral("ADN_STAN"), .title = u("Uwagi"), .width = 80}});
    // Put straight into the set of tabs, after the pages made from the table of boxes, so it
    // becomes the last one.
    pgcMain->addTab(grdAdnotacje, u("Adnotacje"));
    BindToDataSet(module, ds);
    resize(620, 600);
}

// Closes the dialog, with a special case for a save that ended in the choice of a person already
// in the card index. The number of that person is cleared first, so that one left from an earlier
// closing cannot count, and is read after the base class has done its work. If it is then 37, say,
// the dialog ends as rejected and the list moves to person 37; with 0 the result stands as given.
void TOsoba::done(int result)
{
    m_module->ExistingPersonChosen = 0;
    TbcDictItem::done(result);
    if (const int existing = m_module->ExistingPersonChosen) {
        // Calls the base class directly: going through this method again would clear the number
        // and repeat the check.
        TbcDictItem::done(QDialog::Rejected);
        // Comes after the closing because it moves the current row of the very dataset that the
        // dialog edits.
        m_module->qryOsoby->locate(QStringLiteral("O_ID"), existing);
    }
}

// Brings the parts that depend on the record up to date before the base class handles the event.
// It runs at each showing, so a dialog shown again for another person does not keep the old label,
// page or notes.
void TOsoba::showEvent(QShowEvent* event)
{
    Dataset* ds = DataSet();
    const QVariant restricted = ds ? ds->value(QStringLiteral("O_OGR_DATA")) : QVariant();
    // A null date means that no restriction is in force. The text set next is then made from an
    // empty date, but the label is not visible.
    lblOgraniczenie->setVisible(!restricted.isNull());
    lblOgraniczenie->setText(u("Dane objęte ograniczeniem przetwarzania od %1 (art. 14 dekretu)")
                                 .arg(restricted.toDate().toString(QStringLiteral("dd.MM.yyyy"))));
    // Each showing starts on the basic data, and the nested event tabs start on the birth page.
    pgcMain->setCurrentIndex(0);
    pgcWydarzenia->setCurrentIndex(0);
    if (qryAdnotacje->connection() && DataSet()) {
        // The dataset may still be open from an earlier showing; it is closed so that the new
        // parameters take effect when it opens again.
        CloseIfActive(qryAdnotacje);
        // A record that has no key yet is given 0 in place of null, so the statement runs with a
        // number in either case.
        qryAdnotacje->setParam(QStringLiteral("id"), DataSet()->isNull(QStringLiteral("O_ID")) ? QVariant(0)
                                                                                               : DataSet()->value(QStringLiteral("O_ID")));
        // Asked for at each showing and not kept from the construction of the dialog.
        qryAdnotacje->setParam(QStringLiteral("poufne"), SensitiveNotesParam());
        qryAdnotacje->open();
    }
    TbcDictItem::showEvent(event);
}

// Watches the surname, the only control this filter is installed on here. The event is passed on
// to the base class in either case, so the edit still handles the loss of focus itself.
bool TOsoba::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtNazwisko && event->type() == QEvent::FocusOut) {
        // A filter runs before the watched control handles the event, so at this point the edit
        // may not yet have written its text.
        edtNazwisko->fieldLink().commit();  // the surname typed is in the record first
        edtNazwiskoExit();
    }
    return TbcDictItem::eventFilter(watched, event);
}

// Proposes the surname as the birth surname while the latter is empty. A birth surname already
// entered is kept, so changing the surname later, for instance after a marriage, does not alter
// it.
void TOsoba::edtNazwiskoExit()
{
    Dataset* ds = DataSet();
    // Just passing through the field while viewing must not change the record, so nothing happens
    // unless it is being edited.
    if (!ds || !ds->isEditing())
        return;
    if (!ds->text(QStringLiteral("O_NAZWISKO")).isEmpty() && ds->text(QStringLiteral("O_NAZWISKO_RODOWE")).isEmpty())
        ds->setValue(QStringLiteral("O_NAZWISKO_RODOWE"), ds->value(QStringLiteral("O_NAZWISKO")));
}

// Hands over only the person's key. Unlike the print action of the list, it does not pass the
// contact data switch, so the print form keeps its own initial setting.
void TOsoba::btnDrukujClick()
{
    Dataset* ds = DataSet();
    const QVariant id = ds ? ds->value(QStringLiteral("O_ID")) : QVariant();
    ShowPrintForm(QStringLiteral("TprtOsoba"), [id](TbcPrintDlg& print) { print.SetKey(id); });
}


// ---------------------------------------------------------------------------------------
// Family dialog

TRodzina::TRodzina(TdmfOsoby* module, QWidget* owner) : TbcDictItem(owner), m_module(module)
{
    setObjectName(QStringLiteral("TRodzina"));
    setWindowTitle(QStringLiteral("Rodzina"));
    // The handlers below capture this pointer. The dataset belongs to the module passed in, which
    // therefore has to outlive the dialog.
    Dataset* ds = module->qryRodziny;
    using K = TFieldKind;
    // Labels in column 0, the fields in 1 to 3; the flat's number beside the house's.
    AddBoxes({{.name = "grpSlub", .caption = "Ślub", .kind = TBoxKind::Group, .row = 14, .columnSpan = 4}});
    // Unlike a person's address, the locality and street are stored here as keys, so both are
    // lookups, and the streets on offer depend on the locality. The check box chkWParafii is tied
    // to a flag of opposite meaning, which is set right further down.
    AddFields({
        {.name = "edtNazwisko", .caption = "Nazwisko:", .field = "R_NAZWISKO", .kind = K::Edit,
         .hint = "Nazwisko jakie noszą członkowie rodziny (mianownik, liczba pojedyncza, rodzaj męski)", .span = 3,
         .keep = edtNazwisko},
        {.name = "chkWParafii", .caption = "W parafii", .field = "R_F_ARCHIWUM", .kind = K::Check,
         .hint = "Czy rodzina należy do naszej parafii", .row = 1, .keep = chkWParafii},
        {.name = "chkKoleda", .caption = "Przyjmuje kolędę", .field = "R_KOLEDA", .kind = K::Check, .row = 1,
         .column = 2, .span = 2, .keep = chkKoleda},
        {.name = "cbxStatus", .caption = "Status:", .field = "R_STR_ID", .kind = K::Lookup, .row = 2, .span = 3,
         .lookup = &Lists::StatusyRodzin, .keep = cbxStatus},
        {.name = "cbxStopa", .caption = "Stopa życiowa:", .field = "R_SZR_ID", .kind = K::Lookup, .row = 3, .span = 3,
         .lookup = &Lists::StopyZyciowe, .keep = cbxStopa},
        {.name = "cbxMiejscowosc", .caption = "Miejscowość:", .field = "R_A_MPRF_ID", .kind = K::Lookup, .row = 4,
         .span = 3, .lookup = &Lists::MiejscowosciParafii, .keep = cbxMiejscowosc},
        // the streets of the locality chosen, below
        {.name = "cbxUlica", .caption = "Ulica:", .field = "R_A_UMP_ID", .kind = K::Lookup, .row = 5, .span = 3,
         .keep = cbxUlica},
        {.name = "edtNrDomu", .caption = "Nr domu:", .field = "R_A_NR_DOMU", .kind = K::Edit, .row = 6,
         .keep = edtNrDomu},
        {.name = "edtNrLokalu", .caption = "/", .field = "R_A_NR_LOKALU", .kind = K::Edit, .row = 6, .column = 3,
         .keep = edtNrLokalu},
        {.name = "edtPoczta", .caption = "Poczta:", .field = "R_A_POCZTA", .kind = K::Edit, .row = 7, .span = 3,
         .keep = edtPoczta},
    });
    // The prefix makes this link write R_A_KOD_POCZTOWY and R_A_POCZTA; the second is the field
    // edited in the row above.
    AddLinks({postalCode("R_A_", 8, pckPoczta)});
    AddFields({
        {.name = "edtTelefon", .caption = "Telefon:", .field = "R_A_TEL", .kind = K::Edit, .row = 9, .span = 3,
         .keep = edtTelefon},
        {.name = "edtTelKom", .caption = "Tel. kom.:", .field = "R_A_TEL_KOM", .kind = K::Edit, .row = 10, .span = 3,
         .keep = edtTelKom},
        {.name = "edtEmail", .caption = "Email:", .field = "R_A_EMAIL", .kind = K::Edit, .row = 11, .span = 3,
         .keep = edtEmail,
         .button = mailButton("Uruchom klienta poczty elektronicznej, aby napisać korespndencję do rodziny ")},
        {.name = "cbxWojewodztwo", .caption = "Woj.:", .field = "R_A_WOJ_ID", .kind = K::Lookup, .row = 12,
         .span = 3, .lookup = &Lists::Wojewodztwa, .keep = cbxWojewodztwo},
    });
    // Written out in full because registryOffice() has no parameters for the hint of the clear
    // button or for the member to keep.
    AddLinks({{.name = "pckUsc", .kind = &LinkKinds::RegistryOffice, .linkField = "R_SLUB_USC_ID",
               .copies = {{QStringLiteral("usc_nazwa"), QStringLiteral("USC_NAZWA")}}, .row = 0, .column = 1,
               .shown = {{QStringLiteral("USC_NAZWA"), 1}}, .caption = "USC:",
               .pickHint = "Wybierz miejscowość Urzędu Stanu Cywilnego", .clearHint = "Usuń dane USC ",
               .box = "grpSlub", .keep = pckUsc}});
    // The date can be edited only when a kind of marriage is chosen; UpdateControls sees to that.
    AddFields({
        {.name = "edtDataSlubu", .caption = "Data:", .field = "R_SLUB_DATA", .kind = K::Date, .row = 1,
         .box = "grpSlub", .keep = edtDataSlubu},
        {.name = "cbxRodzajSlubu", .caption = "Rodzaj:", .field = "R_SLUB_RSL_ID", .kind = K::Lookup, .row = 2,
         .lookup = &Lists::RodzajeSlubow, .box = "grpSlub", .keep = cbxRodzajSlubu},
    });
    // This card has a single parish link, so the text fields of the record can bear the same names
    // as those of the picker, without a prefix.
    AddLinks({parishLink("pckParafia", "R_SLUB_P_ID", "P_MIEJSCOWOSC", "P_WEZWANIE",
                         "Wybierz parafię, w której małżonkowie wzięli ślub", 3, "grpSlub", pckParafia,
                         "Usuń dane parafii ślubu")});
    AddFields({{.name = "memUwagi", .caption = "Notatka:", .field = "R_UWAGI", .kind = K::Memo, .row = 15, .span = 3,
                .keep = memUwagi}});
    edtKodPocztowy = pckPoczta->Edit(0);
    btnEmail = findChild<QToolButton*>(QStringLiteral("btnEmail"));
    // Ticking the box therefore writes 0 and clearing it writes 1.
    chkWParafii->setValues(0, 1);  // the stored flag says the family has left
    // The house number and the flat number grow equally when the dialog is widened.
    FieldGrid()->setColumnStretch(1, 1);
    FieldGrid()->setColumnStretch(3, 1);
    // The streets of the locality chosen in the drop-down.
    m_streets = new Dataset(ds->connection(), this);
    // The key of the locality is the only parameter. In SQL a comparison with null matches no row,
    // so a family without a locality is offered no streets.
    m_streets->setSql(QStringLiteral("SELECT ump_id, ump_nazwa, ump_lp FROM ulice_miejscow_paraf "
                                     "WHERE ump_mprf_id = :mprf_id AND ump_f_aktualny = 1"));
    // The dataset does the sorting, which is why ump_lp is selected although the drop-down does
    // not show it.
    m_streets->setSortedFields(QStringLiteral("UMP_LP"));
    // Set by hand because this dataset belongs to the dialog and changes with the locality, unlike
    // the shared lists in the table above.
    cbxUlica->setLookup(m_streets, QStringLiteral("UMP_ID"), QStringLiteral("UMP_NAZWA"));
    BindToDataSet(module, ds);

    // "Ustaw wartość pustą" on the drop-downs that may stay empty.
    for (DbLookupCombo* c : {cbxStatus, cbxStopa, cbxUlica, cbxWojewodztwo, cbxRodzajSlubu}) {
        // With this policy Qt builds the context menu from the actions added to the widget, so no
        // menu has to be made here.
        c->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* clear = new QAction(u("Ustaw wartość pustą"), c);
        // Both pointers are captured by value, so each action keeps the drop-down of its own turn
        // of the loop.
        connect(clear, &QAction::triggered, this, [ds, c] {
            // An exception must not escape into Qt's signal delivery, so a failure is shown to the
            // user here.
            try {
                // The menu can be used while the record is only being viewed, and a value can be
                // set only once it is in the edit state.
                EnsureEdit(ds);
                // The null goes into the field that the drop-down itself is bound to, so one
                // handler serves all five.
                ds->setValue(c->dataField(), QVariant());
            } catch (const std::exception& failure) {
                ShowFailure(failure);
            }
        });
        c->addAction(clear);
    }

    auto reloadStreets = [this, ds] {
        // A closed or empty dataset has no current family, which counts as having no locality.
        const QVariant locality = ds->isActive() && !ds->isEmpty() ? ds->value(QStringLiteral("R_A_MPRF_ID")) : QVariant();
        // The signals below also come for changes that do not concern the locality, and each
        // reopening is another query. Moving between two families of locality 3 keeps the list;
        // moving on to one of locality 8 reads it anew. The test for an open dataset makes the
        // first call open it even when the locality is null.
        if (m_streets->isActive() && m_streets->param(QStringLiteral("mprf_id")) == locality)
            return;
        m_streets->close();
        m_streets->setParam(QStringLiteral("mprf_id"), locality);
        m_streets->open();
    };
    // The dataset lives longer than the dialog. Naming the dialog as the receiver ends the
    // connection with it, so the handler never runs on a deleted one. The function object is
    // copied into the handler, since the local variable is gone after the constructor.
    connect(ds, &Dataset::rowChanged, this, [this, reloadStreets] {
        reloadStreets();
        UpdateControls();
    });
    // Does the same work as for rowChanged, so that the streets and the date follow whichever of
    // the two signals comes.
    connect(ds, &Dataset::currentChanged, this, [this, reloadStreets] {
        reloadStreets();
        UpdateControls();
    });
    // The signals report later changes only; the family that is current now needs this first call.
    reloadStreets();
    UpdateControls();
    resize(520, 640);
}

// Opens the date of marriage for editing only when the family has a kind of marriage. A date
// already stored is not erased when the kind is emptied; it just cannot be edited. The tests run
// from left to right, so the field is looked at only when there is a dataset with a current
// record.
void TRodzina::UpdateControls()
{
    Dataset* ds = DataSet();
    edtDataSlubu->setEnabled(ds && ds->isActive() && !ds->isEmpty() && !ds->isNull(QStringLiteral("R_SLUB_RSL_ID")));
}

// For a new family the cursor goes to the surname. This is done after the base class has handled
// the event, so that its own handling cannot move the focus away again; for an existing family the
// focus is left as it is.
void TRodzina::showEvent(QShowEvent* event)
{
    TbcDictItem::showEvent(event);
    if (DataSet() && DataSet()->state() == DatasetState::Insert)
        edtNazwisko->setFocus();
}

// ---------------------------------------------------------------------------------------

void RegisterPeopleForms()
{
    // The argument is not used: a list window opens the same way whatever value is passed.
    RegisterChildForm(QStringLiteral("TOsoby"), [](const QVariant&) -> QWidget* { return new TOsoby; });
    // Made with the defaults, so this window has all columns, while the picker TRodzinyLW gets the
    // active-only list.
    RegisterChildForm(QStringLiteral("TRodziny"), [](const QVariant&) -> QWidget* { return new TRodziny; });
    // The start value is the key of the person to begin at; a null one is read as 0.
    RegisterModalForm(QStringLiteral("TOsobyLW"), [](QWidget* owner, const QVariant& startId) {
        return RunPicker(CreateOsobyLW(owner), startId.toInt());
    });
    // The list and the person dialog ask for this print by the same name, so a change here must be
    // made there too.
    RegisterPrintForm(QStringLiteral("TprtOsoba"), [] { return new TprtOsoba; });
    RegisterPrintForm(QStringLiteral("TprtDaneOsoby"), [] { return new TprtDaneOsoby; });
    RegisterModalForm(QStringLiteral("TRodzinyLW"), [](QWidget* owner, const QVariant& startId) {
        return RunPicker(CreateRodzinyLW(owner), startId.toInt());
    });
    // The remaining windows of this area are registered from here, so a single call at start
    // covers them all.
    RegisterOrganisationForms();
    RegisterDuplicateForms();
    RegisterPrivacyForms();
}

}  // namespace olvex
