/*
 * Builds the window that lists baptisms and the form that edits one. The window shows qryChrzty of
 * its own data module and offers prints, one of them set to the year of the current entry. In the
 * form, the baptised, the parents and the godparents are not typed but picked, and each link
 * copies the chosen person's columns into the entry. Below the fields sits a panel of margin notes
 * that is not bound field by field: BindToDataSet gives it the key of the baptism and renews that
 * key as the data set changes state.
 */
#include "registers/kochrzczonych.h"

#include <QGridLayout>
#include <QPushButton>

#include "core/dataset/dataset.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "dict/lookuplists.h"
#include "forms/dblookupcombo.h"
#include "printing/printdlg.h"
#include "registers/certificateprints.h"
#include "registers/dmchrzty.h"
#include "registers/marginnotewindows.h"

namespace olvex {

TKOchrzczonych::TKOchrzczonych(QWidget* parent) : TbcKsiega(parent)
{
    SetCaption(QStringLiteral("Księga Ochrzczonych"));
    SetMenuCaption(QStringLiteral("Księga &Ochrzczonych"));
    // Created before SetRegister below, which needs both the module and its query; this window is
    // its owner.
    dmfKOchrzczonych = new TdmfKOchrzczonych(this);
    // The order here is the order on screen, with the key last. CH_DATA is given no width of its
    // own.
    SetColumns({{.field = QStringLiteral("CH_ROK"), .width = 43},
                {.field = QStringLiteral("CH_LP"), .width = 42},
                {.field = QStringLiteral("CH_DATA")},
                {.field = QStringLiteral("OS_O_NAZWISKO"), .width = 86},
                {.field = QStringLiteral("OS_O_IMIE1"), .width = 80},
                {.field = QStringLiteral("OS_O_IMIE2"), .width = 80},
                {.field = QStringLiteral("clc_ojciec"), .width = 100},
                {.field = QStringLiteral("clc_matka"), .width = 100},
                {.field = QStringLiteral("clc_ojciec_chrzestny"), .width = 100},
                {.field = QStringLiteral("clc_matka_chrzestna"), .width = 100},
                {.field = QStringLiteral("KAP_NAZWA"), .width = 117},
                {.field = QStringLiteral("MCH_OKRESLENIE"), .width = 78},
                {.field = QStringLiteral("ADN_ILE"), .width = 36},
                {.field = QStringLiteral("CH_ID"), .width = 48}});
    SetRegister(dmfKOchrzczonych, dmfKOchrzczonych->qryChrzty);
    // Insert and edit use the same form class, made anew each time; what differs is how the entry
    // is opened.
    actDodajExecute = [this] { OpenEntryForInsert(new TKOchrzczonychPoz); };
    actPoprawExecute = [this] { OpenEntryForEdit(new TKOchrzczonychPoz); };
    // The letters marked in the three print captions (S, R and w) differ, so each keeps its own
    // keyboard shortcut in a menu; a new action needs a letter not yet taken.
    actSkrWykazAktow = AddPrintAction(QStringLiteral("actSkrWykazAktow"), QStringLiteral("&Skrócony wykaz aktów"),
                                      [] { ShowPrintForm(QStringLiteral("TprtSkrWykazAktChrztow")); });
    actRocznikKsOch = AddPrintAction(QStringLiteral("actRocznikKsOch"), QStringLiteral("&Rocznik Księgi Ochrzczonych"),
                                     [this] {
                                         // Looked up at the moment of printing, so the year
                                         // follows the row the user stands on. The inner lambda
                                         // gets a copy of the number and does not depend on the
                                         // data set any more.
                                         const int year = DataSet()->intValue(QStringLiteral("CH_ROK"));
                                         ShowPrintForm(QStringLiteral("TprtRocznikKsOch"),
                                                       [year](TbcPrintDlg& window) { window.SetYear(year); });
                                     });
    actSwiadectwoChrztu = AddCertificateAction(*this, QStringLiteral("actSwiadectwoChrztu"),
                                               QStringLiteral("Ś&wiadectwo chrztu..."),
                                               QStringLiteral("TprtSwiadectwoChrztu"));
    resize(900, 480);
}

// ---------------------------------------------------------------------------------------

namespace {

// The name columns of a person link: the chosen person's surname and first name into the
// entry's joined columns of that role.
std::vector<TPickerCopy> names(const char* role)
{
    // The role is the prefix of the joined columns: "OCH" gives OCH_O_NAZWISKO and OCH_O_IMIE1. It
    // has to match the prefix used in the query, and plain ASCII is enough for it.
    const QString r = QString::fromLatin1(role);
    return {{QStringLiteral("O_NAZWISKO"), r + QStringLiteral("_O_NAZWISKO")},
            {QStringLiteral("O_IMIE1"), r + QStringLiteral("_O_IMIE1")}};
}

}  // namespace

TKOchrzczonychPoz::TKOchrzczonychPoz(QWidget* owner) : TbcKsiegaPozycja(owner)
{
    setObjectName(QStringLiteral("TKOchrzczonychPoz"));
    setWindowTitle(QStringLiteral("Pozycja Księgi Ochrzczonych"));
    using K = TFieldKind;
    // The names, the birth certificate and the parents are display-only, so in this form they
    // change through the links below. The minister and the place are lookups that store a key,
    // CH_KAP_ID and CH_MCH_ID, not the text shown. Rows 0 to 6 are taken here; the panel added
    // further down relies on row 7 being free.
    AddFields({
        {.name = "edtRok", .caption = "Rok:", .field = "CH_ROK", .kind = K::Edit, .hint = "Rok zapisu w księdze"},
        {.name = "edtLp", .caption = "Nr:", .field = "CH_LP", .kind = K::Edit,
         .hint = "Nr kolejny zapisu w księdze w ramach roku", .column = 3, .displayOnly = true},
        {.name = "edtData", .caption = "Data chrztu:", .field = "CH_DATA", .kind = K::Date, .column = 5},
        {.name = "cbxKaplan", .caption = "Szafarz chrztu:", .field = "CH_KAP_ID", .kind = K::Lookup,
         .hint = "Szafarz chrztu", .row = 1, .span = 3, .lookup = &Lists::KaplaniParafii},
        {.name = "cbxMiejsce", .caption = "Miejsce chrztu:", .field = "CH_MCH_ID", .kind = K::Lookup,
         .hint = "Miejsce chrztu", .row = 1, .column = 5, .span = 2, .lookup = &Lists::MiejscaChrztu},
        {.name = "edtNazwisko", .caption = "Nazwisko:", .field = "OS_O_NAZWISKO", .kind = K::Edit,
         .hint = "Nazwisko ochrzczonego/ochrzczonej", .row = 2, .displayOnly = true},
        {.name = "edtImie1", .caption = "Imię pierwsze:", .field = "OS_O_IMIE1", .kind = K::Edit,
         .hint = "Pierwsze imię ochrzczonego/ochrzczonej", .row = 2, .column = 3, .displayOnly = true},
        {.name = "edtImie2", .caption = "Imię drugie:", .field = "OS_O_IMIE2", .kind = K::Edit,
         .hint = "Dugie imię ochrzczonego/ochrzczonej", .row = 2, .column = 5, .displayOnly = true},
        {.name = "edtAktUrDt", .caption = "Data aktu ur.:", .field = "CH_AKTURO_DT", .kind = K::Edit,
         .hint = "Data aktu urodzenia", .row = 3, .displayOnly = true},
        {.name = "edtAktUrNr", .caption = "Nr aktu ur.:", .field = "CH_AKTURO_NR", .kind = K::Edit,
         .hint = "Nr aktu urodzenia", .row = 3, .column = 3, .displayOnly = true},
        // office names are long; the row has no buttons
        {.name = "edtUsc", .caption = "USC:", .field = "USC_NAZWA", .kind = K::Edit,
         .hint = "Urząd Stanu Cywilnego, gdzie wystawiono akt urodzenia", .row = 3, .column = 5, .span = 2,
         .displayOnly = true},
        {.name = "edtOjciec", .caption = "Ojciec:", .field = "clc_ojciec", .kind = K::Edit,
         .hint = "Ojciec ochrzczonego/ochrzczonej", .row = 4, .span = 2, .displayOnly = true},
        {.name = "edtMatka", .caption = "Matka:", .field = "clc_matka", .kind = K::Edit,
         .hint = "Matka ochrzczonego/ochrzczonej", .row = 4, .column = 5, .displayOnly = true},
        {.name = "edtOjciecCh", .caption = "Ojciec chrzestny:", .field = "clc_ojciec_chrzestny", .kind = K::Edit,
         .hint = "Ojciec chrzestny", .row = 5, .span = 2, .displayOnly = true},
        {.name = "edtMatkaCh", .caption = "Matka chrzestna:", .field = "clc_matka_chrzestna", .kind = K::Edit,
         .hint = "Matka chrzestna", .row = 5, .column = 5, .displayOnly = true},
        {.name = "edtUwagi", .caption = "Notatka:", .field = "CH_UWAGI", .kind = K::Memo, .hint = "Notatka ", .row = 6,
         .span = 6},
    });
    // Choosing the baptised also copies the birth certificate, empty values included.
    const TLinkKind* person = &LinkKinds::Person;
    // Two similar names must not be mixed up: CH_MCH_O_ID is the godmother's key, while CH_MCH_ID
    // in the fields above is the place of baptism. The office is copied twice, as USC_NAZWA for
    // display and as CH_AKTURO_USC_ID for the entry's own key. The baptised has a list of copies
    // written out because it needs more than the surname and first name that names() gives. Each
    // button stands in the column after its field, for example the mother's field in column 5 and
    // its button in column 6.
    AddLinks({
        {.name = "btnOchrzczony", .kind = person, .linkField = "CH_O_ID",
         .copies = {{QStringLiteral("O_NAZWISKO"), QStringLiteral("OS_O_NAZWISKO")},
                    {QStringLiteral("O_IMIE1"), QStringLiteral("OS_O_IMIE1")},
                    {QStringLiteral("O_IMIE2"), QStringLiteral("OS_O_IMIE2")},
                    {QStringLiteral("O_AKTURO_DATA"), QStringLiteral("CH_AKTURO_DT")},
                    {QStringLiteral("O_AKTURO_NR"), QStringLiteral("CH_AKTURO_NR")},
                    {QStringLiteral("USC_NAZWA"), QStringLiteral("USC_NAZWA")},
                    {QStringLiteral("O_AKTURO_USC_ID"), QStringLiteral("CH_AKTURO_USC_ID")}},
         .row = 2, .column = 6},
        {.name = "btnOjciec", .kind = person, .linkField = "CH_OJCIEC_O_ID", .copies = names("OJCIEC"), .row = 4,
         .column = 3},
        {.name = "btnMatka", .kind = person, .linkField = "CH_MATKA_O_ID", .copies = names("MATKA"), .row = 4,
         .column = 6},
        {.name = "btnOjciecCh", .kind = person, .linkField = "CH_OCH_O_ID", .copies = names("OCH"), .row = 5,
         .column = 3},
        {.name = "btnMatkaCh", .kind = person, .linkField = "CH_MCH_O_ID", .copies = names("MCH"), .row = 5,
         .column = 6},
    });
    // The right-hand fields hold the longest texts (the office, the place, the mother).
    FieldGrid()->setColumnStretch(1, 2);
    // Columns 1, 3 and 5 hold the fields and share the free width as 2 : 2 : 3.
    FieldGrid()->setColumnStretch(3, 2);
    FieldGrid()->setColumnStretch(5, 3);
    // The margin notes below the fields; each is saved on its own, not by "&Zapisz".
    pnlAdnotacje = new TAdnotacjePanel(pnlClient);
    // One row high and seven columns wide, 0 to 6, so it also covers the captions and the buttons.
    // If a row of fields is added above, the 7 for the row has to grow with it.
    FieldGrid()->addWidget(pnlAdnotacje, 7, 0, 1, 7);
    btnSwiadectwo = AddCertificateButton(*this, QStringLiteral("Ś&wiadectwo chrztu..."),
                                         QStringLiteral("TprtSwiadectwoChrztu"), QStringLiteral("CH_ID"));
    resize(960, 560);
}

// Sets the panel once for the entry as it stands now, then again on later changes of state. The
// panel exists by then, because the constructor makes it.
void TKOchrzczonychPoz::BindToDataSet(QObject* module, Dataset* dataset)
{
    TbcKsiegaPozycja::BindToDataSet(module, dataset);
    // The notes of the entry shown; a new entry (not saved yet) has none.
    const auto followEntry = [this, dataset] {
        pnlAdnotacje->SetBaptism(dataset->state() == DatasetState::Insert ? QVariant()
                                                                          : dataset->value(QStringLiteral("CH_ID")));
    };
    // Needed before connecting, because the signal reports only later changes: a form opened on an
    // entry already in its state would otherwise show a panel without a baptism.
    followEntry();
    // The panel is the context object, so Qt drops the connection when the panel is destroyed, and
    // the data set, which belongs to the register's module, can go on sending signals after the
    // form is gone.
    connect(dataset, &Dataset::stateChanged, pnlAdnotacje, [followEntry](DatasetState state) {
        // Starting an edit does not change which baptism is shown, so the panel is left alone.
        // Leaving Insert after a save does matter: the panel had an empty value until then and now
        // gets the entry's CH_ID.
        if (state != DatasetState::Edit)
            followEntry();
    });
}

}  // namespace olvex
