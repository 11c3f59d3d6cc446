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
    SetColumns({{QStringLiteral("ZAP_ROK"), {}, 48},
                {QStringLiteral("ZAP_LP"), {}, 48},
                {QStringLiteral("ZAP_DT"), {}},
                {QStringLiteral("CLC_NY_I"), {}, 140},
                {QStringLiteral("CLC_NA_I"), {}, 140},
                {QStringLiteral("ZAP_DT_ZAP1"), {}, 69},
                {QStringLiteral("ZAP_DT_ZAP2"), {}, 73},
                {QStringLiteral("ZAP_DT_ZAP3"), {}, 76},
                {QStringLiteral("ZAP_DT_SLUBU"), {}, 69},
                {QStringLiteral("CLC_F_OGLOSZONO"), {}},
                {QStringLiteral("ZAP_ID"), {}, 58}});
    SetRegister(dmfKZapowiedzi, dmfKZapowiedzi->qryZap);
    AddCenteredField(QStringLiteral("clc_f_ogloszono"));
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
    const QString r = QString::fromLatin1(role) + QStringLiteral("_O_");
    const QString s = QString::fromLatin1(stored);
    const QString p = QString::fromLatin1(parish) + QStringLiteral("_P_");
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
    AddFields({
        {"edtRok", "Rok:", "ZAP_ROK", K::Spin, "Rok zapisu w księdze", 0, 1},
        {"edtLp", "Nr:", "ZAP_LP", K::Edit, "Nr kolejny zapisu w księdze w ramach roku", 0, 3, 1, true},
        {"edtDt", "Data wpisu:", "ZAP_DT", K::Date, "Data wpisu do księgi ", 0, 5},
    });
    QGridLayout* groom = frame(QStringLiteral("Narzeczony"), QStringLiteral("grpNarzeczony"), pnlClient);
    QGridLayout* bride = frame(QStringLiteral("Narzeczona"), QStringLiteral("grpNarzeczona"), pnlClient);
    grid->addWidget(groom->parentWidget(), 1, 0, 1, 5);
    grid->addWidget(bride->parentWidget(), 1, 5, 1, 5);
    AddFields({
        {"edtNy", "Nazwisko i imię:", "CLC_NY", K::Edit, "", 0, 1, 2, true},
        {"edtNyStc", "Stan cywilny:", "SCY_STC_NAZWA", K::Edit, "", 1, 1, 2, true},
        {"edtNyDataUr", "Data i miejsce urodzenia:", "Y_O_DATA_UR", K::Edit, "", 2, 1, 1, true},
        {"edtNyMiejsceUr", "", "Y_O_MIEJSCE_UR", K::Edit, "", 2, 2, 1, true},
        {"edtNyParafia", "Miejscowość parafii:", "PY_P_MIEJSCOWOSC", K::Edit, "", 3, 1, 2, true},
        {"edtNyWezwanie", "Wezwanie:", "PY_P_WEZWANIE", K::Memo, "", 4, 1, 3, true},
    }, groom);
    AddFields({
        {"edtNa", "Nazwisko i imię:", "CLC_NA", K::Edit, "", 0, 1, 2, true},
        {"edtNaStc", "Stan cywilny:", "SCA_STC_NAZWA", K::Edit, "", 1, 1, 2, true},
        {"edtNaDataUr", "Data i miejsce urodzenia:", "A_O_DATA_UR", K::Edit, "", 2, 1, 1, true},
        {"edtNaMiejsceUr", "", "A_O_MIEJSCE_UR", K::Edit, "", 2, 2, 1, true},
        {"edtNaParafia", "Miejscowość parafii:", "PA_P_MIEJSCOWOSC", K::Edit, "", 3, 1, 2, true},
        {"edtNaWezwanie", "Wezwanie:", "PA_P_WEZWANIE", K::Memo, "", 4, 1, 3, true},
    }, bride);
    AddLinks({{"btnOny", &LinkKinds::Person, "ZAP_ON_O_ID", party("Y", "ZAP_ON", "SCY", "PY"), 0, 3}}, groom);
    AddLinks({{"btnOna", &LinkKinds::Person, "ZAP_ONA_O_ID", party("A", "ZAP_ONA", "SCA", "PA"), 0, 3}}, bride);
    AddFields({
        {"edtZezwNr", "Nr zezwolenia:", "ZAP_ZEZWUSC_NR", K::Edit, "Nr zezwolenia USC na zawarcie małżeństwa", 2, 1},
        {"edtZezwDt", "Data zezwolenia:", "ZAP_ZEZWUSC_DT", K::Date, "Data wystawienia zezwolenia zawarcia małżństwa ",
         2, 3},
        {"edtUsc", "USC:", "USC_NAZWA", K::Edit, "", 2, 5, 3, true},
        {"edtZap1", "Zapowiedź I:", "ZAP_DT_ZAP1", K::Date, "", 3, 1},
        {"edtZap2", "Zapowiedź II:", "ZAP_DT_ZAP2", K::Date, "", 3, 3},
        {"edtZap3", "Zapowiedź III:", "ZAP_DT_ZAP3", K::Date, "", 3, 5},
        {"edtSlub", "Ślub:", "ZAP_DT_SLUBU", K::Date, "", 3, 7},
        {"chkOgloszono", "Ogłoszono", "ZAP_F_OGLOSZONO", K::Check, "Wszystkie zapowiedzi zostału już ogłoszone", 3, 8},
        {"edtUwagi", "Notatka:", "ZAP_UWAGI", K::Memo, "", 4, 1, 9},
    });
    // The permission's office: the picker opens at its first office; the clear button
    // empties the office (name and key) like the other clear buttons.
    AddLinks({{"btnUsc", &LinkKinds::RegistryOffice, "ZAP_ZEZWUSC_USC_ID",
               {{QStringLiteral("USC_NAZWA"), QStringLiteral("USC_NAZWA")}}, 2, 8}});
    auto* office = Field<TRecordLink>("btnUsc");
    office->StartIdField.clear();
    office->btnPick->setToolTip(QStringLiteral("Wybierz miejscowość Urzędu Stanu Cywilnego"));
    office->btnClear->setToolTip(QStringLiteral("Usuń dane USC "));
    // The dedications are two lines high.
    for (const char* name : {"edtNyWezwanie", "edtNaWezwanie"}) {
        auto* memo = Field<DbMemo>(name);
        memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 2 + 10);
    }
    grid->setRowStretch(4, 1);
    resize(960, 480);
}

}  // namespace olvex
