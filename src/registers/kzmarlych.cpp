#include "registers/kzmarlych.h"

#include <QGridLayout>
#include <QMenu>
#include <QToolBar>

#include "core/dataset/dataset.h"
#include "core/records/records.h"
#include "forms/childforms.h"
#include "dict/lookuplists.h"
#include "forms/dbdatetimeedit.h"
#include "forms/dblookupcombo.h"
#include "printing/printdlg.h"
#include "registers/certificateprints.h"
#include "registers/dmzgony.h"

namespace olvex {

TKZmarlych::TKZmarlych(QWidget* parent) : TbcKsiega(parent)
{
    SetCaption(QStringLiteral("Księga Zmarłych"));
    SetMenuCaption(QStringLiteral("Księga &Zmarłych"));
    dmfKZmarlych = new TdmfKZmarlych(this);
    SetColumns({{QStringLiteral("ZGN_ROK"), {}, 48},
                {QStringLiteral("ZGN_LP"), {}, 48},
                {QStringLiteral("clc_zmarly"), {}, 181},
                {QStringLiteral("ZGN_DT"), {}},
                {QStringLiteral("ZGN_MIEJSCE"), {}, 100},
                {QStringLiteral("ZGN_POGRZEB_DT"), {}, 98},
                {QStringLiteral("MPZ_OKRESLENIE"), {}, 203},
                {QStringLiteral("ZGN_ID"), {}, 47}});
    SetRegister(dmfKZmarlych, dmfKZmarlych->qryZgony);
    actDodajExecute = [this] { OpenEntryForInsert(new TKZmarlychPoz); };
    actPoprawExecute = [this] { OpenEntryForEdit(new TKZmarlychPoz); };
    actSkrWykAktow = AddPrintAction(QStringLiteral("actSkrWykAktow"), QStringLiteral("&Skrócony wyciąg z Księgi Zmarłych"),
                                    [] { ShowPrintForm(QStringLiteral("TprtWyciagZKsZm")); });
    actRocznikKsZm = AddPrintAction(QStringLiteral("actRocznikKsZm"), QStringLiteral("&Rocznik Księgi Zmarłych"), [this] {
        const int year = DataSet()->intValue(QStringLiteral("ZGN_ROK"));
        ShowPrintForm(QStringLiteral("TprtRocznikKsZm"), [year](TbcPrintDlg& window) { window.SetYear(year); });
    });
    actGrob = MakeAction(QStringLiteral("actGrob"), QStringLiteral("Gró&b…"),
                         QStringLiteral("Grób zmarłego na cmentarzu parafialnym i jego pochówek"), {}, [this] {
                             Dataset* d = DataSet();
                             if (d && d->isActive() && !d->isEmpty() && !d->isEditing())
                                 RunModalForm(QStringLiteral("TGrobZgonu"), this, d->value(QStringLiteral("ZGN_ID")));
                         });
    Lay(tlbrMain, {nullptr, actGrob});
    Lay(mnuKsiega, {nullptr, actGrob});
    AddCertificateAction(*this, QStringLiteral("actSwiadectwo"), QStringLiteral("&Zaświadczenie o pogrzebie..."),
                         QStringLiteral("TprtZaswiadczenieOPogrzebie"));
    resize(900, 480);
}

void TKZmarlych::UpdateActions()
{
    TbcKsiega::UpdateActions();
    if (!actGrob)
        return;
    Dataset* d = DataSet();
    actGrob->setEnabled(IsModalFormRegistered(QStringLiteral("TGrobZgonu")) && d && d->isActive() && !d->isEmpty() &&
                        !d->isEditing() && !d->isNull(QStringLiteral("ZGN_POGRZEB_MPZ_ID")));
}

// ---------------------------------------------------------------------------------------

namespace {

// The office of the death certificate, chosen among the active offices; the picker opens
// at its first record.
const TLinkKind kCertificateOffice{"TUrzedyScLW", "USC_ID", "Wybierz miejscowość Urzędu Stanu Cywilnego",
                                   "Usuń dane USC "};

}  // namespace

TKZmarlychPoz::TKZmarlychPoz(QWidget* owner) : TbcKsiegaPozycja(owner)
{
    setObjectName(QStringLiteral("TKZmarlychPoz"));
    setWindowTitle(QStringLiteral("Pozycja Księgi Zmarłych"));
    using K = TFieldKind;
    AddFields({
        {"edtRok", "Rok:", "ZGN_ROK", K::Edit, "Rok zapisu w księdze", 0, 1},
        {"edtLp", "Nr:", "ZGN_LP", K::Edit, "Nr kolejny zapisu w księdze w ramach roku", 0, 3, 1, true},
        {"edtZmarly", "Zmarły:", "clc_zmarly", K::Edit, "", 1, 1, 3, true},
        {"edtDataZgonu", "Data zgonu:", "ZGN_DT", K::Date, "Data zgonu", 2, 1},
        {"edtMiejsce", "Miejce zgonu:", "ZGN_MIEJSCE", K::Edit, "Miejsce zgonu ", 2, 3, 2},
        {"edtAktDt", "Data aktu zg.:", "ZGN_AKTUSC_DT", K::Date, "", 3, 1},
        {"edtAktNr", "Nr aktu zg.:", "ZGN_AKTUSC_NR", K::Edit, "Nr aktu zgonu", 3, 3},
        {"edtUsc", "USC:", "USC_NAZWA", K::Edit, "Urząd Stanu Cywilnego, gdzie wystawiono akt zgonu", 4, 1, 3, true},
        {"dtpkrPogrzeb", "Data i czas pogrzebu:", "ZGN_POGRZEB_DT", K::DateTime, "Data pogrzebu", 5, 1},
        {"cbxMiejsceSpocz", "Miejsce spoczynku:", "ZGN_POGRZEB_MPZ_ID", K::Lookup, "Miejsce spoczynku zmarłego", 5, 3,
         2, false, &Lists::MiejscaSpoczynku},
        {"cbxKaplan", "Szafarz:", "ZGN_KAP_ID", K::Lookup, "Szafarz", 6, 1, 1, false, &Lists::KaplaniParafii},
        {"edtUwagi", "Notatka:", "ZGN_UWAGI", K::Memo, "Notatka ", 7, 1, 4},
    });
    // Choosing the deceased copies the names only: the certificate is typed here.
    AddLinks({
        {"btnZmarly", &LinkKinds::Person, "ZGN_O_ID",
         {{QStringLiteral("O_NAZWISKO"), QStringLiteral("O_NAZWISKO")},
          {QStringLiteral("O_IMIE1"), QStringLiteral("O_IMIE1")},
          {QStringLiteral("O_IMIE2"), QStringLiteral("O_IMIE2")}},
         1, 4},
        {"btnAktZgnUsc", &kCertificateOffice, "ZGN_AKTUSC_USC_ID",
         {{QStringLiteral("USC_NAZWA"), QStringLiteral("USC_NAZWA")}}, 4, 4},
    });
    Field<TRecordLink>("btnAktZgnUsc")->StartIdField.clear();
    // The hour picker of the funeral, by the name the register's windows give it.
    if (auto* funeral = Field<DbDateTimeEdit>("dtpkrPogrzeb"))
        funeral->edtTime->setObjectName(QStringLiteral("dtpkrPogrzebCzas"));
    FieldGrid()->setColumnStretch(1, 2);
    FieldGrid()->setColumnStretch(3, 3);
    AddCertificateButton(*this, QStringLiteral("&Zaświadczenie o pogrzebie..."), QStringLiteral("TprtZaswiadczenieOPogrzebie"),
                         QStringLiteral("ZGN_ID"));
    resize(820, 400);
}


}  // namespace olvex
