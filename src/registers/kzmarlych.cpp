/*
 * Builds the register window for deaths and the entry window for one death. The register lists its
 * data module's query, opens the entry window for adding and editing, and offers printouts and an
 * action for the grave of the current death. UpdateActions decides when that action is enabled,
 * and its handler looks at the dataset again when it runs. The entry window sets the deceased and
 * the certificate's office through link buttons; the other details are entered in the fields
 * themselves.
 */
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
    SetColumns({{.field = QStringLiteral("ZGN_ROK"), .width = 48},
                {.field = QStringLiteral("ZGN_LP"), .width = 48},
                {.field = QStringLiteral("clc_zmarly"), .width = 181},
                {.field = QStringLiteral("ZGN_DT")},
                {.field = QStringLiteral("ZGN_MIEJSCE"), .width = 100},
                {.field = QStringLiteral("ZGN_POGRZEB_DT"), .width = 98},
                {.field = QStringLiteral("MPZ_OKRESLENIE"), .width = 203},
                {.field = QStringLiteral("ZGN_ID"), .width = 47}});
    SetRegister(dmfKZmarlych, dmfKZmarlych->qryZgony);
    actDodajExecute = [this] { OpenEntryForInsert(new TKZmarlychPoz); };
    actPoprawExecute = [this] { OpenEntryForEdit(new TKZmarlychPoz); };
    actSkrWykAktow = AddPrintAction(QStringLiteral("actSkrWykAktow"), QStringLiteral("&Skrócony wyciąg z Księgi Zmarłych"),
                                    [] { ShowPrintForm(QStringLiteral("TprtWyciagZKsZm")); });
    actRocznikKsZm = AddPrintAction(QStringLiteral("actRocznikKsZm"), QStringLiteral("&Rocznik Księgi Zmarłych"), [this] {
        // The year of the current row is copied into the inner lambda, so the print window does
        // not depend on where the list stands later.
        const int year = DataSet()->intValue(QStringLiteral("ZGN_ROK"));
        ShowPrintForm(QStringLiteral("TprtRocznikKsZm"), [year](TbcPrintDlg& window) { window.SetYear(year); });
    });
    // The grave window is asked for by name and is handed the key of the current death. The
    // handler does nothing when the dataset is missing, closed, empty or being edited, since there
    // would be no key to pass or the entry would still have unsaved changes.
    actGrob = MakeAction(QStringLiteral("actGrob"), QStringLiteral("Gró&b…"),
                         QStringLiteral("Grób zmarłego na cmentarzu parafialnym i jego pochówek"), {}, [this] {
                             Dataset* d = DataSet();
                             if (d && d->isActive() && !d->isEmpty() && !d->isEditing())
                                 RunModalForm(QStringLiteral("TGrobZgonu"), this, d->value(QStringLiteral("ZGN_ID")));
                         });
    // Toolbar and menu share one action object, so a single setEnabled call changes both.
    Lay(tlbrMain, {nullptr, actGrob});
    Lay(mnuKsiega, {nullptr, actGrob});
    AddCertificateAction(*this, QStringLiteral("actSwiadectwo"), QStringLiteral("&Zaświadczenie o pogrzebie..."),
                         QStringLiteral("TprtZaswiadczenieOPogrzebie"));
    resize(900, 480);
}

void TKZmarlych::UpdateActions()
{
    TbcKsiega::UpdateActions();
    // The header sets actGrob to null and the constructor makes it only after SetRegister, so a
    // call that arrives before that point has to end here.
    if (!actGrob)
        return;
    Dataset* d = DataSet();
    // The conditions are evaluated from left to right, so d is known to be open and on a row
    // before isNull reads from it. An entry whose ZGN_POGRZEB_MPZ_ID is NULL names no resting
    // place and leaves the action disabled, as does a program where TGrobZgonu is not registered.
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
    // edtZmarly and edtUsc are display only because each shows the text of a key chosen by a
    // button, btnZmarly or btnAktZgnUsc. Both span columns 1 to 3, and the buttons take column 4
    // of the same rows.
    AddFields({
        {.name = "edtRok", .caption = "Rok:", .field = "ZGN_ROK", .kind = K::Edit, .hint = "Rok zapisu w księdze"},
        {.name = "edtLp", .caption = "Nr:", .field = "ZGN_LP", .kind = K::Edit,
         .hint = "Nr kolejny zapisu w księdze w ramach roku", .column = 3, .displayOnly = true},
        {.name = "edtZmarly", .caption = "Zmarły:", .field = "clc_zmarly", .kind = K::Edit, .row = 1, .span = 3,
         .displayOnly = true},
        {.name = "edtDataZgonu", .caption = "Data zgonu:", .field = "ZGN_DT", .kind = K::Date, .hint = "Data zgonu",
         .row = 2},
        {.name = "edtMiejsce", .caption = "Miejce zgonu:", .field = "ZGN_MIEJSCE", .kind = K::Edit,
         .hint = "Miejsce zgonu ", .row = 2, .column = 3, .span = 2},
        {.name = "edtAktDt", .caption = "Data aktu zg.:", .field = "ZGN_AKTUSC_DT", .kind = K::Date, .row = 3},
        {.name = "edtAktNr", .caption = "Nr aktu zg.:", .field = "ZGN_AKTUSC_NR", .kind = K::Edit,
         .hint = "Nr aktu zgonu", .row = 3, .column = 3},
        {.name = "edtUsc", .caption = "USC:", .field = "USC_NAZWA", .kind = K::Edit,
         .hint = "Urząd Stanu Cywilnego, gdzie wystawiono akt zgonu", .row = 4, .span = 3, .displayOnly = true},
        {.name = "dtpkrPogrzeb", .caption = "Data i czas pogrzebu:", .field = "ZGN_POGRZEB_DT", .kind = K::DateTime,
         .hint = "Data pogrzebu", .row = 5},
        {.name = "cbxMiejsceSpocz", .caption = "Miejsce spoczynku:", .field = "ZGN_POGRZEB_MPZ_ID", .kind = K::Lookup,
         .hint = "Miejsce spoczynku zmarłego", .row = 5, .column = 3, .span = 2, .lookup = &Lists::MiejscaSpoczynku},
        {.name = "cbxKaplan", .caption = "Szafarz:", .field = "ZGN_KAP_ID", .kind = K::Lookup, .hint = "Szafarz",
         .row = 6, .lookup = &Lists::KaplaniParafii},
        {.name = "edtUwagi", .caption = "Notatka:", .field = "ZGN_UWAGI", .kind = K::Memo, .hint = "Notatka ", .row = 7,
         .span = 4},
    });
    // Choosing the deceased copies the names only: the certificate is typed here.
    AddLinks({
        {.name = "btnZmarly", .kind = &LinkKinds::Person, .linkField = "ZGN_O_ID",
         .copies = {{QStringLiteral("O_NAZWISKO"), QStringLiteral("O_NAZWISKO")},
                    {QStringLiteral("O_IMIE1"), QStringLiteral("O_IMIE1")},
                    {QStringLiteral("O_IMIE2"), QStringLiteral("O_IMIE2")}},
         .row = 1, .column = 4},
        {.name = "btnAktZgnUsc", .kind = &kCertificateOffice, .linkField = "ZGN_AKTUSC_USC_ID",
         .copies = {{QStringLiteral("USC_NAZWA"), QStringLiteral("USC_NAZWA")}}, .row = 4, .column = 4},
    });
    // Has to follow AddLinks, which makes the link. Only this link's start field is emptied; the
    // constant kCertificateOffice stays as it is.
    Field<TRecordLink>("btnAktZgnUsc")->StartIdField.clear();
    // The hour picker of the funeral, by the name the register's windows give it.
    if (auto* funeral = Field<DbDateTimeEdit>("dtpkrPogrzeb"))
        funeral->edtTime->setObjectName(QStringLiteral("dtpkrPogrzebCzas"));
    // Columns 1 and 3 share the spare width at about 2 : 3, so the places of death and of rest get
    // more room than the dates on their left.
    FieldGrid()->setColumnStretch(1, 2);
    FieldGrid()->setColumnStretch(3, 3);
    AddCertificateButton(*this, QStringLiteral("&Zaświadczenie o pogrzebie..."), QStringLiteral("TprtZaswiadczenieOPogrzebie"),
                         QStringLiteral("ZGN_ID"));
    resize(820, 400);
}


}  // namespace olvex
