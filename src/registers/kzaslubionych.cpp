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
    SetColumns({{QStringLiteral("SLB_ROK"), {}, 48},
                {QStringLiteral("SLB_LP"), {}, 55},
                {QStringLiteral("SLB_DATA"), {}},
                {QStringLiteral("clc_maz"), {}, 150},
                {QStringLiteral("clc_zona"), {}, 150},
                {QStringLiteral("clc_swiadek1"), {}, 100},
                {QStringLiteral("clc_swiadek2"), {}, 100},
                {QStringLiteral("KAP_NAZWA"), {}, 100},
                {QStringLiteral("KP_NAZWA"), {}, 150},
                {QStringLiteral("clc_lic_wystaw"), {}},
                {QStringLiteral("clc_prot_wystaw"), {}, 64},
                {QStringLiteral("clc_notem_wystaw"), {}, 55},
                {QStringLiteral("SLB_ID"), {}, 51}});
    SetRegister(dmfKZaslubionych, dmfKZaslubionych->qrySluby);
    for (const char* field : {"clc_lic_wystaw", "clc_prot_wystaw", "clc_notem_wystaw"})
        AddCenteredField(QString::fromLatin1(field));
    actDodajExecute = [this] { OpenEntryForInsert(new TKZaslubionychPoz); };
    actPoprawExecute = [this] { OpenEntryForEdit(new TKZaslubionychPoz); };
    actSkrWykazAktow = AddPrintAction(QStringLiteral("actSkrWykazAktow"), QStringLiteral("&Skrócony wykaz aktów"),
                                      [] { ShowPrintForm(QStringLiteral("TprtSkrWykazAktSlubu")); });
    actRocznikKsiegiZasl =
        AddPrintAction(QStringLiteral("actRocznikKsiegiZasl"), QStringLiteral("&Rocznik Księgi Zaślubionych"), [this] {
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
        {"edtRok", "Rok:", "SLB_ROK", K::Edit, "Rok zapisu w księdze", 0, 1},
        {"edtLp", "Nr:", "SLB_LP", K::Edit, "Nr kolejny zapisu w księdze w ramach roku", 0, 3, 1, true},
        {"edtData", "Data ślubu:", "SLB_DATA", K::Date, "Data ślubu", 0, 5},
        {"cbxKaplan", "Pobłogosławił:", "SLB_KAP_ID", K::Lookup, "Pobłogosławił ", 1, 1, 3, false, &Lists::KaplaniParafii},
        {"cbxKosciol", "Kościół:", "SLB_KP_ID", K::Lookup, "Kościół, gdzie odbył się ślub", 1, 5, 2, false, &Lists::KosciolyParafii},
        {"edtMaz", "Mąż:", "clc_maz", K::Edit, "Mąż", 2, 1, 2, true},
        {"edtZona", "Żona:", "clc_zona", K::Edit, "Żona", 2, 5, 1, true},
        {"edtSwiadek1", "Świadek pierwszy:", "clc_swiadek1", K::Edit, "Świadek pierwszy", 3, 1, 2, true},
        {"edtSwiadek2", "Świadek drugi:", "clc_swiadek2", K::Edit, "Świadek drugi", 3, 5, 1, true},
        {"chbLicencja", "Licencja", "SLB_LIC_WYSTAW", K::Check, "Wystawiono licencję", 4, 1},
        {"edtLicDt", "", "SLB_LIC_DT", K::Date, "Data wystawienia licencji", 5, 1},
        {"chbProtokol", "Protokół", "SLB_PROT_WYSTAW", K::Check, "Wystawiono protokół", 4, 2, 2},
        {"edtProtNr", "", "SLB_PROT_NR", K::Edit, "Nr protokołu", 5, 2, 2},
        {"chbNoTemare", "No temare", "SLB_NOTEM_WYSTAW", K::Check, "Wystawiono No temare", 4, 5},
        {"edtNoTemDt", "", "SLB_NOTEM_DT", K::Date, "Data wystawienia No temare", 5, 5},
        {"edtDelegNr", "Nr delegacji:", "SLB_DELEG_NR", K::Edit,
         "Nr delegacji (pisma) do asystowania przy zawieraniu mażeństawa", 6, 1},
        {"edtUwagi", "Notatka:", "SLB_UWAGI", K::Memo, "Notatka ", 7, 1, 6},
    });
    const TLinkKind* person = &LinkKinds::Person;
    AddLinks({
        {"btnMaz", person, "SLB_MAZ_O_ID", names("MAZ", true), 2, 3},
        {"btnZona", person, "SLB_ZONA_O_ID", names("ZONA", true), 2, 6},
        {"btnSwiadek1", person, "SLB_SWIADEK1_O_ID", names("SW1", false), 3, 3},
        {"btnSwiadek2", person, "SLB_SWIADEK2_O_ID", names("SW2", false), 3, 6},
    });
    FieldGrid()->setColumnStretch(1, 2);
    FieldGrid()->setColumnStretch(3, 2);
    FieldGrid()->setColumnStretch(5, 3);
    AddCertificateButton(*this, QStringLiteral("Ś&wiadectwo ślubu..."), QStringLiteral("TprtSwiadectwoSlubu"),
                         QStringLiteral("SLB_ID"));
    resize(960, 400);
}


void TKZaslubionychPoz::done(int result)
{
    Dataset* entry = DataSet();
    // Told once, when the entry is new or given other persons, not at every later change.
    const bool saving = result == QDialog::Accepted && entry && entry->isEditing() &&
                        (entry->state() == DatasetState::Insert ||
                                  entry->value(QStringLiteral("SLB_MAZ_O_ID")) != entry->oldValue(QStringLiteral("SLB_MAZ_O_ID")) ||
                                  entry->value(QStringLiteral("SLB_ZONA_O_ID")) != entry->oldValue(QStringLiteral("SLB_ZONA_O_ID")));
    const QVariant key = entry ? entry->value(QStringLiteral("SLB_ID")) : QVariant();
    TbcKsiegaPozycja::done(result);
    if (saving && !entry->isEditing())
        WarnOfMissingNotices(QStringLiteral("slb_id"), key);
}

}  // namespace olvex
