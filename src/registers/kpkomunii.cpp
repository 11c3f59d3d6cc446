/*
 * Builds the window that lists the children of the First Communion register and the form that
 * edits one child's entry. The window adds three yearly lists made by one local helper, each
 * opened with the year of the current entry. In the form, picking the child copies the personal,
 * birth and baptism data into the entry. The key of the baptism parish copied with them decides
 * whether the certificate box can be ticked, and that rule is run again whenever the data set
 * reports a change of value, record or state.
 */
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
    // Has to come before SetRegister, which is given the module and its qryKPK. The window owns
    // it.
    dmfKPKomunii = new TdmfKPKomunii(this);
    SetColumns({{.field = QStringLiteral("PKM_ROK"), .width = 40},
                {.field = QStringLiteral("PKM_LP"), .width = 40},
                {.field = QStringLiteral("CLC_KOMUNISTA_I"), .width = 189},
                {.field = QStringLiteral("CLC_F_PARAFIANIN"), .width = 57},
                {.field = QStringLiteral("CLC_F_PRZYJAL"), .width = 72},
                {.field = QStringLiteral("PKM_DT")},  // the view's width: a whole date is wider than 65
                {.field = QStringLiteral("KAP_NAZWA"), .width = 152},
                {.field = QStringLiteral("SZK_NAZWA"), .width = 198},
                {.field = QStringLiteral("PKM_KLASA"), .width = 33},
                {.field = QStringLiteral("CLC_F_METRYKA"), .width = 85},
                {.field = QStringLiteral("CLC_F_PRZYG"), .width = 77},
                {.field = QStringLiteral("PKM_ID")}});
    SetRegister(dmfKPKomunii, dmfKPKomunii->qryKPK);
    // These columns also stand in the list above, where their widths are set; here they are only
    // centred.
    for (const char* field : {"clc_f_metryka", "clc_f_przyg", "clc_f_przyjal", "clc_f_parafianin", "pkm_klasa"})
        AddCenteredField(QString::fromLatin1(field));
    // The form is created inside the lambda, so each new entry starts with fresh widgets and a
    // disabled certificate box.
    actDodajExecute = [this] { OpenEntryForInsert(new TKPKomuniiPoz); };
    actPoprawExecute = [this] { OpenEntryForEdit(new TKPKomuniiPoz); };
    // Each list opens with the year of the current entry.
    auto list = [this](const char* name, const char* caption, const char* print) {
        // Turned into a QString here so that the action's lambda can keep its own copy. The helper
        // itself is gone when the constructor ends, while the actions live on, so that lambda must
        // not capture anything of the helper by reference.
        const QString printName = QString::fromLatin1(print);
        // The caption is read as UTF-8 because it holds Polish letters; the action and print names
        // are plain ASCII.
        return AddPrintAction(QString::fromLatin1(name), QString::fromUtf8(caption), [this, printName] {
            // Evaluated each time the action is triggered. If the current entry has PKM_ROK 2021,
            // the window opens with 2021; after moving to an entry of 2022, the next call gives
            // 2022.
            const int year = DataSet()->intValue(QStringLiteral("PKM_ROK"));
            ShowPrintForm(printName, [year](TbcPrintDlg& window) { window.SetYear(year); });
        });
    };
    // The three lists differ only in action name, caption and print form. Their marked letters (s,
    // g and K) and the Z of the certificate action below are all different, which keeps the
    // shortcuts distinct.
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
    // Three sorts of field are mixed here. Those of the entry itself (PKM_) can be edited, except
    // the number; the birth and baptism data come from the person and are display-only; the school
    // and the priest are lookups storing a key. The parish box has no displayOnly mark and gets
    // its read-only look separately after the links. Fields are found again by name further down,
    // so renaming chkParafianin, chkMetryka or edtWezwanie means changing those places too.
    AddFields({
        {.name = "edtRok", .caption = "Rok:", .field = "PKM_ROK", .kind = K::Spin, .hint = "Rok zapisu w księdze"},
        {.name = "edtLp", .caption = "Nr:", .field = "PKM_LP", .kind = K::Edit,
         .hint = "Nr kolejny zapisu w księdze w ramach roku", .column = 3, .displayOnly = true},
        {.name = "edtDtWpisu", .caption = "Data wpisu:", .field = "PKM_DT_WPISU", .kind = K::Date,
         .hint = "Data wpisu do księgi ", .column = 5},
        {.name = "chkPrzyjal", .caption = "Przjął/przyjęła", .field = "PKM_F_PRZYJAL", .kind = K::Check,
         .hint = "Dziecko przyjęło Pierwszą Komunię świętą", .row = 1},
        {.name = "edtDt", .caption = "Data I K.:", .field = "PKM_DT", .kind = K::Date,
         .hint = "Data przyjęcia pierwszej komunii", .row = 1, .column = 3},
        {.name = "cbxKaplan", .caption = "Komunii udzielił:", .field = "PKM_KAP_ID", .kind = K::Lookup,
         .hint = "Kapłan, który udzilił Pierwszej Komunii świętej", .row = 1, .column = 5, .span = 2,
         .lookup = &Lists::KaplaniParafii},
        {.name = "edtDziecko", .caption = "Dziecko:", .field = "CLC_KOMUNISTA", .kind = K::Edit,
         .hint = "Dziecko pierwszo komunijne", .row = 2, .span = 3, .displayOnly = true},
        {.name = "chkParafianin", .caption = "Prafianin", .field = "O_W_PARAFII", .kind = K::Check,
         .hint = "Dziecko żyje w naszej prafii", .row = 2, .column = 6},
        {.name = "edtDataUr", .caption = "Data i miejsce urodzenia:", .field = "O_DATA_UR", .kind = K::Edit,
         .hint = "Data urodzenia dziecka", .row = 3, .displayOnly = true},
        {.name = "edtMiejsceUr", .caption = "", .field = "O_MIEJSCE_UR", .kind = K::Edit,
         .hint = "Miejsce urodzenia  dziecka", .row = 3, .column = 2, .span = 2, .displayOnly = true},
        {.name = "edtChrzestNr", .caption = "Nr aktu chrztu:", .field = "O_CHRZEST_NR", .kind = K::Edit,
         .hint = "Nr aktu chrztu dziecka", .row = 4, .displayOnly = true},
        {.name = "edtChrzestData", .caption = "Data chrztu:", .field = "O_CHRZEST_DATA", .kind = K::Edit,
         .hint = "Data chrztu  dziecka", .row = 4, .column = 3, .displayOnly = true},
        {.name = "edtParafiaChrztu", .caption = "Miejscowość parafii chrztu:", .field = "PCH_P_MIEJSCOWOSC",
         .kind = K::Edit, .hint = "Miejscowość parafii chrztu  dziecka", .row = 4, .column = 5, .span = 2,
         .displayOnly = true},
        {.name = "edtWezwanie", .caption = "Wezwanie:", .field = "PCH_P_WEZWANIE", .kind = K::Memo,
         .hint = "Wezwanie parafii chrztu  dziecka", .row = 5, .span = 6, .displayOnly = true},
        {.name = "cbxSzkola", .caption = "Szkoła:", .field = "PKM_SZK_ID", .kind = K::Lookup,
         .hint = "Szkoła, do której uczęszcza dziecko", .row = 6, .span = 3, .lookup = &Lists::Szkoly},
        {.name = "edtKlasa", .caption = "Klasa:", .field = "PKM_KLASA", .kind = K::Edit, .row = 6, .column = 5},
        {.name = "chkMetryka", .caption = "Dostarczono metrykę chrztu", .field = "PKM_F_METRYKA_CHR", .kind = K::Check,
         .hint = "Czy dziecko dostarczyło metrykę chrztu, jeśli prafia chrztu jest inna niż nasza", .row = 7,
         .span = 3},
        {.name = "chkPrzygotowany", .caption = "Przygotowany do przyjęcia I Komunii św.", .field = "PKM_F_PRZYGOTOWANY",
         .kind = K::Check, .hint = "Czy dziecko jest przygotowane do przyjęcia I Komunii św.", .row = 7, .column = 5,
         .span = 2},
        {.name = "edtUwagi", .caption = "Notatka:", .field = "PKM_NOTATKA", .kind = K::Memo, .hint = "Notatka ",
         .row = 8, .span = 6},
    });
    // Most targets bear the same name as the source; only the baptism parish changes its prefix,
    // from CHR_P_ to PCH_P_. O_CHRZEST_P_ID has no field on the form but must stay in the list:
    // dsMainDataChange reads it to decide about the certificate, and without the copy it would
    // judge a newly picked child by the previous one's parish.
    AddLinks({{.name = "btnOsoba", .kind = &LinkKinds::Person, .linkField = "PKM_O_ID",
               .copies = {{QStringLiteral("O_W_PARAFII"), QStringLiteral("O_W_PARAFII")},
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
               .row = 2, .column = 4}});
    // Whether the child lives in the parish is the person's, shown only.
    SetReadOnlyLook(Field<DbCheckBox>("chkParafianin"));
    // Starts disabled, and stays so until the rule has found an active data set and a child to
    // judge.
    Field<DbCheckBox>("chkMetryka")->setEnabled(false);
    auto* dedication = Field<DbMemo>("edtWezwanie");
    // Two lines of the memo's own font plus 10 pixels, so the height follows the font size.
    dedication->setFixedHeight(dedication->fontMetrics().lineSpacing() * 2 + 10);
    // Columns 2 and 5 take equal shares of the free width.
    FieldGrid()->setColumnStretch(2, 2);
    FieldGrid()->setColumnStretch(5, 2);
    // The note is in row 8 and takes the spare height.
    FieldGrid()->setRowStretch(8, 1);
    AddCertificateButton(*this, QStringLiteral("&Zaświadczenie o Pierwszej Komunii..."), QStringLiteral("TprtZaswiadczeniePKomunii"),
                         QStringLiteral("PKM_ID"));
    resize(900, 440);
}

// Besides binding the fields, ties the certificate rule to the data set, so the box follows both
// typing and the picking of a child.
void TKPKomuniiPoz::BindToDataSet(QObject* module, Dataset* dataset)
{
    // Comes first because the rule below works through DataSet() and Module(), not through the
    // arguments of this call.
    TbcKsiegaPozycja::BindToDataSet(module, dataset);
    if (dataset) {
        // Picking a child changes several fields one after another, and the rule may run in
        // between with only part of them copied. That does no harm, since it runs again after the
        // later changes and the last run sees the full set.
        connect(dataset, &Dataset::fieldValueChanged, this, [this] { dsMainDataChange(); });
        // Needed as well as the value signal, because another record can have another child
        // without any field being edited.
        connect(dataset, &Dataset::currentChanged, this, [this] { dsMainDataChange(); });
        connect(dataset, &Dataset::stateChanged, this, [this] { dsMainDataChange(); });
    }
    // Run once directly, since the signals tell only of later changes. It is also reached without
    // a data set, which the rule's first test handles.
    dsMainDataChange();
}

// Works the state out afresh from the current record each time and remembers nothing between
// calls. It must not write to a field, because fieldValueChanged would then call it again.
void TKPKomuniiPoz::dsMainDataChange()
{
    Dataset* d = DataSet();
    // The cast gives null for a missing module or one of another type.
    auto* module = qobject_cast<TdmfKPKomunii*>(Module());
    // The order matters, as isActive can be asked only of an existing data set. Leaving here keeps
    // the box as it was last set.
    if (!d || !module || !d->isActive())
        return;
    // Disabling leaves the stored flag as it is.
    const bool child = !d->isNull(QStringLiteral("PKM_O_ID"));
    // Without a child the test stops at the first part, the module is not asked and the box is
    // disabled. With a child, the answer of CertificateApplies for the baptism parish's key
    // decides alone.
    Field<DbCheckBox>("chkMetryka")
        ->setEnabled(child && module->CertificateApplies(d->value(QStringLiteral("O_CHRZEST_P_ID"))));
}

}  // namespace olvex
