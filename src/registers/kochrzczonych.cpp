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
    dmfKOchrzczonych = new TdmfKOchrzczonych(this);
    SetColumns({{QStringLiteral("CH_ROK"), {}, 43},
                {QStringLiteral("CH_LP"), {}, 42},
                {QStringLiteral("CH_DATA")},
                {QStringLiteral("OS_O_NAZWISKO"), {}, 86},
                {QStringLiteral("OS_O_IMIE1"), {}, 80},
                {QStringLiteral("OS_O_IMIE2"), {}, 80},
                {QStringLiteral("clc_ojciec"), {}, 100},
                {QStringLiteral("clc_matka"), {}, 100},
                {QStringLiteral("clc_ojciec_chrzestny"), {}, 100},
                {QStringLiteral("clc_matka_chrzestna"), {}, 100},
                {QStringLiteral("KAP_NAZWA"), {}, 117},
                {QStringLiteral("MCH_OKRESLENIE"), {}, 78},
                {QStringLiteral("ADN_ILE"), {}, 36},
                {QStringLiteral("CH_ID"), {}, 48}});
    SetRegister(dmfKOchrzczonych, dmfKOchrzczonych->qryChrzty);
    actDodajExecute = [this] { OpenEntryForInsert(new TKOchrzczonychPoz); };
    actPoprawExecute = [this] { OpenEntryForEdit(new TKOchrzczonychPoz); };
    actSkrWykazAktow = AddPrintAction(QStringLiteral("actSkrWykazAktow"), QStringLiteral("&Skrócony wykaz aktów"),
                                      [] { ShowPrintForm(QStringLiteral("TprtSkrWykazAktChrztow")); });
    actRocznikKsOch = AddPrintAction(QStringLiteral("actRocznikKsOch"), QStringLiteral("&Rocznik Księgi Ochrzczonych"),
                                     [this] {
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
    AddFields({
        {"edtRok", "Rok:", "CH_ROK", K::Edit, "Rok zapisu w księdze", 0, 1},
        {"edtLp", "Nr:", "CH_LP", K::Edit, "Nr kolejny zapisu w księdze w ramach roku", 0, 3, 1, true},
        {"edtData", "Data chrztu:", "CH_DATA", K::Date, "", 0, 5},
        {"cbxKaplan", "Szafarz chrztu:", "CH_KAP_ID", K::Lookup, "Szafarz chrztu", 1, 1, 3, false, &Lists::KaplaniParafii},
        {"cbxMiejsce", "Miejsce chrztu:", "CH_MCH_ID", K::Lookup, "Miejsce chrztu", 1, 5, 2, false, &Lists::MiejscaChrztu},
        {"edtNazwisko", "Nazwisko:", "OS_O_NAZWISKO", K::Edit, "Nazwisko ochrzczonego/ochrzczonej", 2, 1, 1, true},
        {"edtImie1", "Imię pierwsze:", "OS_O_IMIE1", K::Edit, "Pierwsze imię ochrzczonego/ochrzczonej", 2, 3, 1, true},
        {"edtImie2", "Imię drugie:", "OS_O_IMIE2", K::Edit, "Dugie imię ochrzczonego/ochrzczonej", 2, 5, 1, true},
        {"edtAktUrDt", "Data aktu ur.:", "CH_AKTURO_DT", K::Edit, "Data aktu urodzenia", 3, 1, 1, true},
        {"edtAktUrNr", "Nr aktu ur.:", "CH_AKTURO_NR", K::Edit, "Nr aktu urodzenia", 3, 3, 1, true},
        // office names are long; the row has no buttons
        {"edtUsc", "USC:", "USC_NAZWA", K::Edit, "Urząd Stanu Cywilnego, gdzie wystawiono akt urodzenia", 3, 5, 2,
         true},
        {"edtOjciec", "Ojciec:", "clc_ojciec", K::Edit, "Ojciec ochrzczonego/ochrzczonej", 4, 1, 2, true},
        {"edtMatka", "Matka:", "clc_matka", K::Edit, "Matka ochrzczonego/ochrzczonej", 4, 5, 1, true},
        {"edtOjciecCh", "Ojciec chrzestny:", "clc_ojciec_chrzestny", K::Edit, "Ojciec chrzestny", 5, 1, 2, true},
        {"edtMatkaCh", "Matka chrzestna:", "clc_matka_chrzestna", K::Edit, "Matka chrzestna", 5, 5, 1, true},
        {"edtUwagi", "Notatka:", "CH_UWAGI", K::Memo, "Notatka ", 6, 1, 6},
    });
    // Choosing the baptised also copies the birth certificate, empty values included.
    const TLinkKind* person = &LinkKinds::Person;
    AddLinks({
        {"btnOchrzczony", person, "CH_O_ID",
         {{QStringLiteral("O_NAZWISKO"), QStringLiteral("OS_O_NAZWISKO")},
          {QStringLiteral("O_IMIE1"), QStringLiteral("OS_O_IMIE1")},
          {QStringLiteral("O_IMIE2"), QStringLiteral("OS_O_IMIE2")},
          {QStringLiteral("O_AKTURO_DATA"), QStringLiteral("CH_AKTURO_DT")},
          {QStringLiteral("O_AKTURO_NR"), QStringLiteral("CH_AKTURO_NR")},
          {QStringLiteral("USC_NAZWA"), QStringLiteral("USC_NAZWA")},
          {QStringLiteral("O_AKTURO_USC_ID"), QStringLiteral("CH_AKTURO_USC_ID")}},
         2, 6},
        {"btnOjciec", person, "CH_OJCIEC_O_ID", names("OJCIEC"), 4, 3},
        {"btnMatka", person, "CH_MATKA_O_ID", names("MATKA"), 4, 6},
        {"btnOjciecCh", person, "CH_OCH_O_ID", names("OCH"), 5, 3},
        {"btnMatkaCh", person, "CH_MCH_O_ID", names("MCH"), 5, 6},
    });
    // The right-hand fields hold the longest texts (the office, the place, the mother).
    FieldGrid()->setColumnStretch(1, 2);
    FieldGrid()->setColumnStretch(3, 2);
    FieldGrid()->setColumnStretch(5, 3);
    // The margin notes below the fields; each is saved on its own, not by "&Zapisz".
    pnlAdnotacje = new TAdnotacjePanel(pnlClient);
    FieldGrid()->addWidget(pnlAdnotacje, 7, 0, 1, 7);
    btnSwiadectwo = AddCertificateButton(*this, QStringLiteral("Ś&wiadectwo chrztu..."),
                                         QStringLiteral("TprtSwiadectwoChrztu"), QStringLiteral("CH_ID"));
    resize(960, 560);
}

void TKOchrzczonychPoz::BindToDataSet(QObject* module, Dataset* dataset)
{
    TbcKsiegaPozycja::BindToDataSet(module, dataset);
    // The notes of the entry shown; a new entry (not saved yet) has none.
    const auto followEntry = [this, dataset] {
        pnlAdnotacje->SetBaptism(dataset->state() == DatasetState::Insert ? QVariant()
                                                                          : dataset->value(QStringLiteral("CH_ID")));
    };
    followEntry();
    connect(dataset, &Dataset::stateChanged, pnlAdnotacje, [followEntry](DatasetState state) {
        if (state != DatasetState::Edit)
            followEntry();
    });
}

}  // namespace olvex
