#include "registers/kpkomunii.h"

#include <QGridLayout>

#include "core/dataset/dataset.h"
#include "core/records/records.h"
#include "dict/lookuplists.h"
#include "forms/dbcheckbox.h"
#include "forms/dblookupcombo.h"
#include "forms/dbmemo.h"
#include "printing/printdlg.h"
#include "registers/certificateprints.h"
#include "registers/dmpkomunii.h"

namespace olvex {

TKPKomunii::TKPKomunii(QWidget* parent) : TbcKsiega(parent)
{
    SetCaption(QStringLiteral("Księga Pierwszych Komunii"));
    SetMenuCaption(QStringLiteral("&Księga Pierwszych Komunii"));
    dmfKPKomunii = new TdmfKPKomunii(this);
    SetColumns({{QStringLiteral("PKM_ROK"), {}, 40},
                {QStringLiteral("PKM_LP"), {}, 40},
                {QStringLiteral("CLC_KOMUNISTA_I"), {}, 189},
                {QStringLiteral("CLC_F_PARAFIANIN"), {}, 57},
                {QStringLiteral("CLC_F_PRZYJAL"), {}, 72},
                {QStringLiteral("PKM_DT"), {}},  // the view's width: a whole date is wider than 65
                {QStringLiteral("KAP_NAZWA"), {}, 152},
                {QStringLiteral("SZK_NAZWA"), {}, 198},
                {QStringLiteral("PKM_KLASA"), {}, 33},
                {QStringLiteral("CLC_F_METRYKA"), {}, 85},
                {QStringLiteral("CLC_F_PRZYG"), {}, 77},
                {QStringLiteral("PKM_ID"), {}}});
    SetRegister(dmfKPKomunii, dmfKPKomunii->qryKPK);
    for (const char* field : {"clc_f_metryka", "clc_f_przyg", "clc_f_przyjal", "clc_f_parafianin", "pkm_klasa"})
        AddCenteredField(QString::fromLatin1(field));
    actDodajExecute = [this] { OpenEntryForInsert(new TKPKomuniiPoz); };
    actPoprawExecute = [this] { OpenEntryForEdit(new TKPKomuniiPoz); };
    // Each list opens with the year of the current entry.
    auto list = [this](const char* name, const char* caption, const char* print) {
        const QString printName = QString::fromLatin1(print);
        return AddPrintAction(QString::fromLatin1(name), QString::fromUtf8(caption), [this, printName] {
            const int year = DataSet()->intValue(QStringLiteral("PKM_ROK"));
            ShowPrintForm(printName, [year](TbcPrintDlg& window) { window.SetYear(year); });
        });
    };
    actWydLstPrzystepujacych = list("actWydLstPrzystepujacych", "Lista dzieci przy&stępujących do I Komunii św.",
                                    "TprtRocznikPKomPrzystepujacy");
    actWydLstPrzygotowanych = list("actWydLstPrzygotowanych", "Lista dzieci przy&gotowanych do I Komunii św.",
                                   "TprtRocznikPKomPrzygotowani");
    actWydLstDzIK =
        list("actWydLstDzIK", "Lista dzieci, które przystąpiły do I &Komunii św.", "TprtRocznikPKomPrzyjely");
    AddCertificateAction(*this, QStringLiteral("actSwiadectwo"), QStringLiteral("&Zaświadczenie o Pierwszej Komunii..."),
                         QStringLiteral("TprtZaswiadczeniePKomunii"));
    resize(900, 480);
}

// ---------------------------------------------------------------------------------------

TKPKomuniiPoz::TKPKomuniiPoz(QWidget* owner) : TbcKsiegaPozycja(owner)
{
    setObjectName(QStringLiteral("TKPKomuniiPoz"));
    setWindowTitle(QStringLiteral("Pozycja Księgi Pierwszych Komunii"));
    using K = TFieldKind;
    AddFields({
        {"edtRok", "Rok:", "PKM_ROK", K::Spin, "Rok zapisu w księdze", 0, 1},
        {"edtLp", "Nr:", "PKM_LP", K::Edit, "Nr kolejny zapisu w księdze w ramach roku", 0, 3, 1, true},
        {"edtDtWpisu", "Data wpisu:", "PKM_DT_WPISU", K::Date, "Data wpisu do księgi ", 0, 5},
        {"chkPrzyjal", "Przjął/przyjęła", "PKM_F_PRZYJAL", K::Check, "Dziecko przyjęło Pierwszą Komunię świętą", 1,
         1},
        {"edtDt", "Data I K.:", "PKM_DT", K::Date, "Data przyjęcia pierwszej komunii", 1, 3},
        {"cbxKaplan", "Komunii udzielił:", "PKM_KAP_ID", K::Lookup, "Kapłan, który udzilił Pierwszej Komunii świętej",
         1, 5, 2, false, &Lists::KaplaniParafii},
        {"edtDziecko", "Dziecko:", "CLC_KOMUNISTA", K::Edit, "Dziecko pierwszo komunijne", 2, 1, 3, true},
        {"chkParafianin", "Prafianin", "O_W_PARAFII", K::Check, "Dziecko żyje w naszej prafii", 2, 6},
        {"edtDataUr", "Data i miejsce urodzenia:", "O_DATA_UR", K::Edit, "Data urodzenia dziecka", 3, 1, 1, true},
        {"edtMiejsceUr", "", "O_MIEJSCE_UR", K::Edit, "Miejsce urodzenia  dziecka", 3, 2, 2, true},
        {"edtChrzestNr", "Nr aktu chrztu:", "O_CHRZEST_NR", K::Edit, "Nr aktu chrztu dziecka", 4, 1, 1, true},
        {"edtChrzestData", "Data chrztu:", "O_CHRZEST_DATA", K::Edit, "Data chrztu  dziecka", 4, 3, 1, true},
        {"edtParafiaChrztu", "Miejscowość parafii chrztu:", "PCH_P_MIEJSCOWOSC", K::Edit,
         "Miejscowość parafii chrztu  dziecka", 4, 5, 2, true},
        {"edtWezwanie", "Wezwanie:", "PCH_P_WEZWANIE", K::Memo, "Wezwanie parafii chrztu  dziecka", 5, 1, 6, true},
        {"cbxSzkola", "Szkoła:", "PKM_SZK_ID", K::Lookup, "Szkoła, do której uczęszcza dziecko", 6, 1, 3, false, &Lists::Szkoly},
        {"edtKlasa", "Klasa:", "PKM_KLASA", K::Edit, "", 6, 5},
        {"chkMetryka", "Dostarczono metrykę chrztu", "PKM_F_METRYKA_CHR", K::Check,
         "Czy dziecko dostarczyło metrykę chrztu, jeśli prafia chrztu jest inna niż nasza", 7, 1, 3},
        {"chkPrzygotowany", "Przygotowany do przyjęcia I Komunii św.", "PKM_F_PRZYGOTOWANY", K::Check,
         "Czy dziecko jest przygotowane do przyjęcia I Komunii św.", 7, 5, 2},
        {"edtUwagi", "Notatka:", "PKM_NOTATKA", K::Memo, "Notatka ", 8, 1, 6},
    });
    AddLinks({{"btnOsoba", &LinkKinds::Person, "PKM_O_ID",
               {{QStringLiteral("O_W_PARAFII"), QStringLiteral("O_W_PARAFII")},
                {QStringLiteral("O_NAZWISKO"), QStringLiteral("O_NAZWISKO")},
                {QStringLiteral("O_IMIE1"), QStringLiteral("O_IMIE1")},
                {QStringLiteral("O_IMIE2"), QStringLiteral("O_IMIE2")},
                {QStringLiteral("O_DATA_UR"), QStringLiteral("O_DATA_UR")},
                {QStringLiteral("O_MIEJSCE_UR"), QStringLiteral("O_MIEJSCE_UR")},
                {QStringLiteral("O_CHRZEST_NR"), QStringLiteral("O_CHRZEST_NR")},
                {QStringLiteral("O_CHRZEST_DATA"), QStringLiteral("O_CHRZEST_DATA")},
                {QStringLiteral("O_CHRZEST_P_ID"), QStringLiteral("O_CHRZEST_P_ID")},
                {QStringLiteral("CHR_P_MIEJSCOWOSC"), QStringLiteral("PCH_P_MIEJSCOWOSC")},
                {QStringLiteral("CHR_P_WEZWANIE"), QStringLiteral("PCH_P_WEZWANIE")}},
               2, 4}});
    // Whether the child lives in the parish is the person's, shown only.
    SetReadOnlyLook(Field<DbCheckBox>("chkParafianin"));
    Field<DbCheckBox>("chkMetryka")->setEnabled(false);
    auto* dedication = Field<DbMemo>("edtWezwanie");
    dedication->setFixedHeight(dedication->fontMetrics().lineSpacing() * 2 + 10);
    FieldGrid()->setColumnStretch(2, 2);
    FieldGrid()->setColumnStretch(5, 2);
    FieldGrid()->setRowStretch(8, 1);
    AddCertificateButton(*this, QStringLiteral("&Zaświadczenie o Pierwszej Komunii..."), QStringLiteral("TprtZaswiadczeniePKomunii"),
                         QStringLiteral("PKM_ID"));
    resize(900, 440);
}

void TKPKomuniiPoz::BindToDataSet(QObject* module, Dataset* dataset)
{
    TbcKsiegaPozycja::BindToDataSet(module, dataset);
    if (dataset) {
        connect(dataset, &Dataset::fieldValueChanged, this, [this] { dsMainDataChange(); });
        connect(dataset, &Dataset::currentChanged, this, [this] { dsMainDataChange(); });
        connect(dataset, &Dataset::stateChanged, this, [this] { dsMainDataChange(); });
    }
    dsMainDataChange();
}

void TKPKomuniiPoz::dsMainDataChange()
{
    Dataset* d = DataSet();
    auto* module = qobject_cast<TdmfKPKomunii*>(Module());
    if (!d || !module || !d->isActive())
        return;
    // Disabling leaves the stored flag as it is.
    const bool child = !d->isNull(QStringLiteral("PKM_O_ID"));
    Field<DbCheckBox>("chkMetryka")
        ->setEnabled(child && module->CertificateApplies(d->value(QStringLiteral("O_CHRZEST_P_ID"))));
}

}  // namespace olvex
