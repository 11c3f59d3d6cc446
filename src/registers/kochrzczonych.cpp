#include "registers/kochrzczonych.h"

#include <QGridLayout>
#include <QLabel>

#include "core/dataset/dataset.h"
#include "core/records/records.h"
#include "dict/dmdict.h"
#include "forms/dbdateedit.h"
#include "forms/dblineedit.h"
#include "forms/dblookupcombo.h"
#include "forms/dbmemo.h"
#include "printing/printdlg.h"
#include "registers/dmchrzty.h"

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
                {QStringLiteral("CH_ID"), {}, 48}});
    SetRegister(dmfKOchrzczonych, dmfKOchrzczonych->qryChrzty);
    YearField = QStringLiteral("ch_rok");
    NumberField = QStringLiteral("ch_lp");
    KeyField = QStringLiteral("ch_id");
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
    resize(900, 480);
}

// ---------------------------------------------------------------------------------------

namespace {

DbLineEdit* lineEdit(QWidget* parent, const char* name, const QString& hint, bool displayOnly)
{
    auto* edit = new DbLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setToolTip(hint);
    if (displayOnly)
        TbcKsiegaPozycja::SetReadOnlyLook(edit);
    return edit;
}

}  // namespace

TKOchrzczonychPoz::TKOchrzczonychPoz(QWidget* owner) : TbcKsiegaPozycja(owner)
{
    setObjectName(QStringLiteral("TKOchrzczonychPoz"));
    setWindowTitle(QStringLiteral("Pozycja Księgi Ochrzczonych"));
    QWidget* p = pnlClient;
    m_grid = new QGridLayout(p);
    edtRok = lineEdit(p, "edtRok", QStringLiteral("Rok zapisu w księdze"), false);
    edtLp = lineEdit(p, "edtLp", QStringLiteral("Nr kolejny zapisu w księdze w ramach roku"), true);
    edtData = new DbDateEdit(p);
    edtData->setObjectName(QStringLiteral("edtData"));
    cbxKaplan = new DbLookupCombo(p);
    cbxKaplan->setObjectName(QStringLiteral("cbxKaplan"));
    cbxKaplan->setToolTip(QStringLiteral("Szafarz chrztu"));
    cbxMiejsce = new DbLookupCombo(p);
    cbxMiejsce->setObjectName(QStringLiteral("cbxMiejsce"));
    cbxMiejsce->setToolTip(QStringLiteral("Miejsce chrztu"));

    edtNazwisko = lineEdit(p, "edtNazwisko", QStringLiteral("Nazwisko ochrzczonego/ochrzczonej"), true);
    edtImie1 = lineEdit(p, "edtImie1", QStringLiteral("Pierwsze imię ochrzczonego/ochrzczonej"), true);
    edtImie2 = lineEdit(p, "edtImie2", QStringLiteral("Dugie imię ochrzczonego/ochrzczonej"), true);

    edtAktUrDt = lineEdit(p, "edtAktUrDt", QStringLiteral("Data aktu urodzenia"), true);
    edtAktUrNr = lineEdit(p, "edtAktUrNr", QStringLiteral("Nr aktu urodzenia"), true);
    edtUsc = lineEdit(p, "edtUsc", QStringLiteral("Urząd Stanu Cywilnego, gdzie wystawiono akt urodzenia"), true);

    edtOjciec = lineEdit(p, "edtOjciec", QStringLiteral("Ojciec ochrzczonego/ochrzczonej"), true);
    edtMatka = lineEdit(p, "edtMatka", QStringLiteral("Matka ochrzczonego/ochrzczonej"), true);
    edtOjciecCh = lineEdit(p, "edtOjciecCh", QStringLiteral("Ojciec chrzestny"), true);
    edtMatkaCh = lineEdit(p, "edtMatkaCh", QStringLiteral("Matka chrzestna"), true);

    edtUwagi = new DbMemo(p);
    edtUwagi->setObjectName(QStringLiteral("edtUwagi"));
    edtUwagi->setToolTip(QStringLiteral("Notatka "));
    AddGridFields(m_grid, {
                              {"Rok:", edtRok, 0, 1},
                              {"Nr:", edtLp, 0, 3},
                              {"Data chrztu:", edtData, 0, 5},
                              {"Szafarz chrztu:", cbxKaplan, 1, 1, 3},
                              {"Miejsce chrztu:", cbxMiejsce, 1, 5, 2},
                              {"Nazwisko:", edtNazwisko, 2, 1},
                              {"Imię pierwsze:", edtImie1, 2, 3},
                              {"Imię drugie:", edtImie2, 2, 5},
                              {"Data aktu ur.:", edtAktUrDt, 3, 1},
                              {"Nr aktu ur.:", edtAktUrNr, 3, 3},
                              // office names are long; the row has no buttons
                              {"USC:", edtUsc, 3, 5, 2},
                              {"Ojciec:", edtOjciec, 4, 1, 2},
                              {"Matka:", edtMatka, 4, 5},
                              {"Ojciec chrzestny:", edtOjciecCh, 5, 1, 2},
                              {"Matka chrzestna:", edtMatkaCh, 5, 5},
                              {"Notatka:", edtUwagi, 6, 1, 6},
                          });
    // The right-hand fields hold the longest texts (the office, the place, the mother).
    m_grid->setColumnStretch(1, 2);
    m_grid->setColumnStretch(3, 2);
    m_grid->setColumnStretch(5, 3);
    resize(960, 360);
}

void TKOchrzczonychPoz::BindDataSet(QObject* module, Dataset* dataset)
{
    TbcKsiegaPozycja::BindDataSet(module, dataset);
    Dataset* kaplani = DictModule().Query(QStringLiteral("qryKaplaniParafii"));
    Dataset* miejsca = DictModule().Query(QStringLiteral("qryMiejscaChrztu"));
    OpenActiveOnly(kaplani, QStringLiteral("kap_lp"));
    OpenActiveOnly(miejsca, QStringLiteral("mch_lp"));
    cbxKaplan->setLookup(kaplani, QStringLiteral("KAP_ID"), QStringLiteral("KAP_NAZWA"));
    cbxMiejsce->setLookup(miejsca, QStringLiteral("MCH_ID"), QStringLiteral("MCH_OKRESLENIE"));

    const std::pair<DataAware*, const char*> bindings[] = {
        {edtRok, "CH_ROK"},          {edtLp, "CH_LP"},
        {edtData, "CH_DATA"},        {cbxKaplan, "CH_KAP_ID"},
        {cbxMiejsce, "CH_MCH_ID"},   {edtNazwisko, "OS_O_NAZWISKO"},
        {edtImie1, "OS_O_IMIE1"},    {edtImie2, "OS_O_IMIE2"},
        {edtAktUrDt, "CH_AKTURO_DT"}, {edtAktUrNr, "CH_AKTURO_NR"},
        {edtUsc, "USC_NAZWA"},       {edtOjciec, "clc_ojciec"},
        {edtMatka, "clc_matka"},     {edtOjciecCh, "clc_ojciec_chrzestny"},
        {edtMatkaCh, "clc_matka_chrzestna"}, {edtUwagi, "CH_UWAGI"}};
    for (const auto& [control, field] : bindings)
        control->setDataField(dataset, QString::fromLatin1(field));

    auto link = [&](const char* name, const char* linkField, std::vector<TPickerCopy> copies, int row, int column) {
        auto* l = new TPersonLink(dataset, QString::fromLatin1(linkField), std::move(copies), pnlClient);
        l->setObjectName(QString::fromLatin1(name));
        // The two buttons stay together beside the name, however wide their column.
        m_grid->addWidget(l, row, column, Qt::AlignLeft | Qt::AlignVCenter);
        return l;
    };
    auto pair = [](const char* prefix) {
        const QString p = QString::fromLatin1(prefix);
        return std::vector<TPickerCopy>{{QStringLiteral("O_NAZWISKO"), p + QStringLiteral("_O_NAZWISKO")},
                                        {QStringLiteral("O_IMIE1"), p + QStringLiteral("_O_IMIE1")}};
    };
    btnOchrzczony = link("btnOchrzczony", "CH_O_ID",
                         {{QStringLiteral("O_NAZWISKO"), QStringLiteral("OS_O_NAZWISKO")},
                          {QStringLiteral("O_IMIE1"), QStringLiteral("OS_O_IMIE1")},
                          {QStringLiteral("O_IMIE2"), QStringLiteral("OS_O_IMIE2")},
                          {QStringLiteral("O_AKTURO_DATA"), QStringLiteral("CH_AKTURO_DT")},
                          {QStringLiteral("O_AKTURO_NR"), QStringLiteral("CH_AKTURO_NR")},
                          {QStringLiteral("USC_NAZWA"), QStringLiteral("USC_NAZWA")},
                          {QStringLiteral("O_AKTURO_USC_ID"), QStringLiteral("CH_AKTURO_USC_ID")}},
                         2, 6);
    btnOjciec = link("btnOjciec", "CH_OJCIEC_O_ID", pair("OJCIEC"), 4, 3);
    btnMatka = link("btnMatka", "CH_MATKA_O_ID", pair("MATKA"), 4, 6);
    btnOjciecCh = link("btnOjciecCh", "CH_OCH_O_ID", pair("OCH"), 5, 3);
    btnMatkaCh = link("btnMatkaCh", "CH_MCH_O_ID", pair("MCH"), 5, 6);
}

}  // namespace olvex
