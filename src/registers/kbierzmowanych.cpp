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
    dmfKBierzmowanych = new TdmfKBierzmowanych(this);
    SetColumns({{QStringLiteral("BIE_ROK"), {}, 40},
                {QStringLiteral("BIE_LP"), {}, 40},
                {QStringLiteral("CLC_BIERZMOWANY_I"), {}, 213},
                {QStringLiteral("BIE_SZAFARZ"), {}, 191},
                {QStringLiteral("BIE_DT"), {}},
                {QStringLiteral("BIE_MIEJSCE"), {}, 117},
                {QStringLiteral("CLC_SWIADEK_I"), {}, 132},
                {QStringLiteral("BIE_ID"), {}, 51}});
    SetRegister(dmfKBierzmowanych, dmfKBierzmowanych->qryBie);
    actDodajExecute = [this] { OpenEntryForInsert(new TKBierzmowanychPoz); };
    actPoprawExecute = [this] { OpenEntryForEdit(new TKBierzmowanychPoz); };
    actSkrWykAktow = AddPrintAction(QStringLiteral("actSkrWykAktow"), QStringLiteral("&Skrócony wykaz aktów"),
                                    [] { ShowPrintForm(QStringLiteral("TprtSkrWykazAktowBie")); });
    actWybranyRocznik = AddPrintAction(QStringLiteral("actWybranyRocznik"), QStringLiteral("Wybrany &rocznik"), [this] {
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
    AddFields({
        {"edtRok", "Rok:", "BIE_ROK", K::Spin, "Rok zapisu w księdze", 0, 1},
        {"edtLp", "Nr:", "BIE_LP", K::Edit, "Nr kolejny zapisu w księdze w ramach roku", 0, 3, 1, true},
        {"edtDtWpisu", "Data wpisu:", "BIE_DT_WPISU", K::Date, "Data wpisu do księgi ", 0, 5},
        {"edtDt", "Data i miejsce bierzmowania:", "BIE_DT", K::Date, "Data bierzmowania", 1, 1},
        {"edtMiejsce", "", "BIE_MIEJSCE", K::Edit, "Miejsce bierzmowania", 1, 2, 2},
        {"cbxSzafarz", "Szafarz:", "BIE_SZAFARZ", K::Combo, "Szafarz bierzmowania", 1, 5, 2, false, nullptr, Lists::PriestNames},
        {"edtBierzmowany", "Bierzmowany:", "CLC_BIERZMOWANY", K::Edit, "", 2, 1, 2, true},
        {"edtImie", "Imię z bierzmowania:", "BIE_IMIE", K::Edit, "Imię przyjęte na bierzmowaniu", 2, 5, 2},
        {"edtDataUr", "Data i miejsce urodzenia:", "B_O_DATA_UR", K::Edit, "Data urodzenia bierzmowanego", 3, 1, 1,
         true},
        {"edtMiejsceUr", "", "B_O_MIEJSCE_UR", K::Edit, "Miejsce urodzenia bierzmowanego", 3, 2, 2, true},
        {"edtChrzestNr", "Nr aktu chrztu:", "B_O_CHRZEST_NR", K::Edit, "Nr aktu chrztu bierzmowanego", 4, 1, 1, true},
        {"edtChrzestData", "Data chrztu:", "B_O_CHRZEST_DATA", K::Edit, "Data chrztu bierzmowanego", 4, 3, 1, true},
        {"edtParafiaChrztu", "Miejscowość parafii chrztu:", "PCH_P_MIEJSCOWOSC", K::Edit,
         "Miejscowość parafii chrztu bierzmowanego", 4, 5, 2, true},
        {"edtWezwanie", "Wezwanie:", "PCH_P_WEZWANIE", K::Memo, "Wezwanie parafii chrztu bierzmowanego", 5, 1, 6,
         true},
        {"edtSwiadek", "Świadek:", "CLC_SWIADEK", K::Edit, "Świadek bierzmowania", 6, 1, 2, true},
        {"edtUwagi", "Notatka:", "BIE_UWAGI", K::Memo, "", 7, 1, 6},
    });
    // Choosing the confirmed shows the birth and baptism of the person's record at once.
    AddLinks({
        {"btnBierzmowany", &LinkKinds::Person, "BIE_O_ID",
         {{QStringLiteral("O_NAZWISKO"), QStringLiteral("B_O_NAZWISKO")},
          {QStringLiteral("O_IMIE1"), QStringLiteral("B_O_IMIE1")},
          {QStringLiteral("O_IMIE2"), QStringLiteral("B_O_IMIE2")},
          {QStringLiteral("O_DATA_UR"), QStringLiteral("B_O_DATA_UR")},
          {QStringLiteral("O_MIEJSCE_UR"), QStringLiteral("B_O_MIEJSCE_UR")},
          {QStringLiteral("O_CHRZEST_NR"), QStringLiteral("B_O_CHRZEST_NR")},
          {QStringLiteral("O_CHRZEST_DATA"), QStringLiteral("B_O_CHRZEST_DATA")},
          {QStringLiteral("O_CHRZEST_P_ID"), QStringLiteral("B_O_CHRZEST_P_ID")},
          {QStringLiteral("CHR_P_MIEJSCOWOSC"), QStringLiteral("PCH_P_MIEJSCOWOSC")},
          {QStringLiteral("CHR_P_WEZWANIE"), QStringLiteral("PCH_P_WEZWANIE")}},
         2, 3},
        {"btnSwiadek", &LinkKinds::Person, "BIE_SWIADEK_O_ID",
         {{QStringLiteral("O_NAZWISKO"), QStringLiteral("S_O_NAZWISKO")},
          {QStringLiteral("O_IMIE1"), QStringLiteral("S_O_IMIE1")},
          {QStringLiteral("O_IMIE2"), QStringLiteral("S_O_IMIE2")}},
         6, 3},
    });
    auto* dedication = Field<DbMemo>("edtWezwanie");
    dedication->setFixedHeight(dedication->fontMetrics().lineSpacing() * 2 + 10);
    // The right-hand column holds the minister, the confirmation name and the parish.
    FieldGrid()->setColumnStretch(1, 2);
    FieldGrid()->setColumnStretch(2, 2);
    FieldGrid()->setColumnStretch(5, 3);
    FieldGrid()->setRowStretch(7, 1);
    AddCertificateButton(*this, QStringLiteral("Ś&wiadectwo bierzmowania..."), QStringLiteral("TprtSwiadectwoBierzmowania"),
                         QStringLiteral("BIE_ID"));
    resize(960, 400);
}


void TKBierzmowanychPoz::done(int result)
{
    Dataset* entry = DataSet();
    // Told once, when the entry is new or given other persons, not at every later change.
    const bool saving = result == QDialog::Accepted && entry && entry->isEditing() &&
                        (entry->state() == DatasetState::Insert ||
                                  entry->value(QStringLiteral("BIE_O_ID")) != entry->oldValue(QStringLiteral("BIE_O_ID")));
    const QVariant key = entry ? entry->value(QStringLiteral("BIE_ID")) : QVariant();
    TbcKsiegaPozycja::done(result);
    if (saving && !entry->isEditing())
        WarnOfMissingNotices(QStringLiteral("bie_id"), key);
}

}  // namespace olvex
