/*
 * Keeps the book of offerings: its data module, list window, entry window and a print for a
 * period. An offering points to a family, a person or an organisation through one of three keys,
 * and the select joins the names of all three. Two calculated fields turn these into one donor
 * name and one locality, which the list and the entry window show. The print uses the same select
 * and the same calculated fields, so a change to either reaches both the screen and the paper.
 */
#include "inventory/ofiary.h"

#include <QGridLayout>
#include <QLabel>

#include "core/dataset/dataset.h"
#include "core/records/records.h"
#include "core/records/registerdecl.h"
#include "core/text/persontext.h"
#include "dict/lookuplists.h"
#include "forms/childforms.h"
#include "forms/dblookupcombo.h"
#include "forms/dbmemo.h"
#include "forms/recordlink.h"

namespace olvex {

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

QString s(const Dataset& d, const char* field)
{
    return d.text(QString::fromLatin1(field));
}

// Passes on whether each of the three keys is null along with the joined names, so an absent donor
// can be told from one whose name is empty. A family's locality comes from MPRF_NAZWA in a joined
// table; a person and an organisation carry theirs in their own row. The dataset must have all
// these columns, which Select provides.
text::DonorText donor(const Dataset& d)
{
    return text::DonorNameAndLocality(d.isNull(QStringLiteral("OFR_R_ID")), s(d, "R_NAZWISKO"), s(d, "MPRF_NAZWA"),
                                      d.isNull(QStringLiteral("OFR_O_ID")), s(d, "O_NAZWISKO"), s(d, "O_IMIE1"),
                                      s(d, "O_IMIE2"), s(d, "O_A_MIEJSCOWOSC"), d.isNull(QStringLiteral("OFR_ORG_ID")),
                                      s(d, "ORG_NAZWA"), s(d, "ORG_A_MIEJSCOWOSC"));
}

// No yearly numbering: a new offering takes its key and today's date.
const TRegisterDecl kOfiary{
    {"g_ofiary", "ofiary", "OFR_ID", "", "", "OFR_DT"},
    {
        {"OFR_ID", "Nr sys.", true},
        {"OFR_DT", "Data ofiary", true},
        {"OFR_COF_ID", "Cel ofiary", true},
        {"OFR_R_ID", "Rodzina"},
        {"OFR_O_ID", "Osoba"},
        {"OFR_ORG_ID", "Organizacja"},
        {"OFR_WARTOSC", "Wartość", true, ",0.00"},
        {"OFR_UWAGI", "Notatka"},
        {"COF_OKRESLENIE", "Cel ofiary"},
    },
    {},
    "Ofiary",
    "Ofiara",
};

}  // namespace

// The joins are outer because an offering normally has only one kind of donor: inner joins would
// drop every row that lacks a family, a person or an organisation. The locality table hangs on the
// family, so it has to follow rodziny. The text ends after the joins so that the print can append
// its WHERE and ORDER BY.
const QStringList& TdmfKOfiarodawcow::Select()
{
    static const QStringList select{
        QStringLiteral("SELECT ofiary.*, cof_okreslenie, r_nazwisko, mprf_nazwa, o_nazwisko, o_imie1, o_imie2,"),
        QStringLiteral("  o_a_miejscowosc, org_nazwa, org_a_miejscowosc"),
        QStringLiteral("FROM ofiary"),
        QStringLiteral("  LEFT OUTER JOIN cele_ofiar ON ofr_cof_id = cof_id"),
        QStringLiteral("  LEFT OUTER JOIN rodziny ON ofr_r_id = r_id"),
        QStringLiteral("  LEFT OUTER JOIN miejscowosci_parafii ON r_a_mprf_id = mprf_id"),
        QStringLiteral("  LEFT OUTER JOIN osoby ON ofr_o_id = o_id"),
        QStringLiteral("  LEFT OUTER JOIN organizacje ON ofr_org_id = org_id")};
    return select;
}

// Both rules work from the fields of the current row alone and call donor separately, one taking
// the name and the other the locality. Any dataset given here must be based on Select.
void TdmfKOfiarodawcow::AddDonorFields(Dataset* q)
{
    q->addCalcField(QStringLiteral("CLC_OFIARODAWCA"), FieldType::String, u("Ofiarodawca"), 128,
                    [](const Dataset& d) -> QVariant { return donor(d).name; });
    q->addCalcField(QStringLiteral("CLC_MIEJSCOWOSC"), FieldType::String, u("Miejscowość"), 64,
                    [](const Dataset& d) -> QVariant { return donor(d).locality; });
}

TdmfKOfiarodawcow::TdmfKOfiarodawcow(QObject* owner) : QObject(owner)
{
    // Without a main connection the dataset is still made, with a null connection, so the module
    // can be built before there is a database.
    qryOfiary = new Dataset(HasMainConnection() ? &cnMain() : nullptr, this);
    Dataset* q = qryOfiary;
    q->setObjectName(QStringLiteral("qryOfiary"));
    q->setSql(Select());
    // Only the offering's own columns are listed for writing; the joined names and the calculated
    // fields are for display and stay out of the update.
    q->setUpdateTable(QStringLiteral("ofiary"),
                      {QStringLiteral("OFR_ID"), QStringLiteral("OFR_DT"), QStringLiteral("OFR_COF_ID"),
                       QStringLiteral("OFR_R_ID"), QStringLiteral("OFR_O_ID"), QStringLiteral("OFR_ORG_ID"),
                       QStringLiteral("OFR_WARTOSC"), QStringLiteral("OFR_UWAGI")},
                      QStringLiteral("OFR_ID"));
    InstallRegister(q, kOfiary);
    // No grouping comma, unlike the ",0.00" in kOfiary, so an amount being edited has no thousands
    // separators to type around.
    q->fieldDef(QStringLiteral("OFR_WARTOSC")).editFormat = QStringLiteral("0.00");
    AddDonorFields(q);
}

// ---------------------------------------------------------------------------------------

TKOfiarodawcow::TKOfiarodawcow(QWidget* parent) : TbcKsiega(parent)
{
    setObjectName(QStringLiteral("TKOfiarodawcow"));
    SetCaption(u("Księga Ofiarodawców"));
    SetMenuCaption(u("&Księga Ofiarodawców"));
    dmfKOfiarodawcow = new TdmfKOfiarodawcow(this);
    SetColumns({{.field = QStringLiteral("OFR_DT"), .width = 80},
                {.field = QStringLiteral("CLC_OFIARODAWCA"), .width = 220},
                {.field = QStringLiteral("CLC_MIEJSCOWOSC"), .width = 140},
                {.field = QStringLiteral("COF_OKRESLENIE"), .width = 160},
                {.field = QStringLiteral("OFR_WARTOSC"), .width = 100},
                {.field = QStringLiteral("OFR_ID"), .width = 50}});
    SetRegister(dmfKOfiarodawcow, dmfKOfiarodawcow->qryOfiary);
    // A new entry window is made on each run, for adding as well as for editing.
    actDodajExecute = [this] { OpenEntryForInsert(new TKOfiarodawcowPoz); };
    actPoprawExecute = [this] { OpenEntryForEdit(new TKOfiarodawcowPoz); };
    actPrtListaOfiar = AddPrintAction(QStringLiteral("actPrtListaOfiar"), u("Ofiary w zadanym okresie"),
                                      [] { ShowPrintForm(QStringLiteral("TprtListaOfiar")); });
    resize(820, 460);
}

// ---------------------------------------------------------------------------------------

TKOfiarodawcowPoz::TKOfiarodawcowPoz(QWidget* owner) : TbcKsiegaPozycja(owner)
{
    setObjectName(QStringLiteral("TKOfiarodawcowPoz"));
    setWindowTitle(u("Pozycja księgi ofiarodawców"));
    using K = TFieldKind;
    // Donor and locality are calculated fields, hence display only; they change through the donor
    // link below, which sets the keys and names they are built from.
    AddFields({
        {.name = "edtData", .caption = "Data ofiary:", .field = "OFR_DT", .kind = K::Date, .hint = "Data ofiary"},
        {.name = "cbxCel", .caption = "Cel:", .field = "OFR_COF_ID", .kind = K::Lookup, .hint = "Cel ofiary", .row = 1,
         .span = 2, .lookup = &Lists::CeleOfiar},
        {.name = "memOfiarodawca", .caption = "Ofiarodawca:", .field = "CLC_OFIARODAWCA", .kind = K::Memo,
         .hint = "Ofiarodawca", .row = 2, .span = 2, .displayOnly = true},
        {.name = "edtMiejscowosc", .caption = "Miejscowość ofiarodawcy:", .field = "CLC_MIEJSCOWOSC", .kind = K::Edit,
         .hint = "Miejscowość ofiarodawcy", .row = 3, .span = 2, .displayOnly = true},
        {.name = "edtWartosc", .caption = "Wartość:", .field = "OFR_WARTOSC", .kind = K::Number,
         .hint = "Wartość ofiary", .row = 4},
        {.name = "memNotatka", .caption = "Notatka:", .field = "OFR_UWAGI", .kind = K::Memo, .hint = "Notatka",
         .row = 5, .span = 3},
    });
    FieldGrid()->addWidget(new QLabel(QStringLiteral("zł"), pnlClient), 4, 2, Qt::AlignLeft | Qt::AlignVCenter);
    // One link of three kinds: a choice of any kind empties what another kind had set.
    auto copies = [](std::initializer_list<const char*> fields) {
        // Source and target field have the same name, so the picker's row must offer these columns
        // under the names the offering's select uses.
        std::vector<TPickerCopy> list;
        for (const char* f : fields)
            list.push_back({QString::fromLatin1(f), QString::fromLatin1(f)});
        return list;
    };
    // Each option names its key field and the fields to copy, which are exactly those donor reads
    // for that kind. If donor is to use a further field, add it to Select and to the copies here,
    // or a newly chosen donor is shown without it.
    lnkOfiarodawca = new TRecordLink(
        {TLinkOption{&LinkKinds::Person, QStringLiteral("OFR_O_ID"),
                     copies({"O_NAZWISKO", "O_IMIE1", "O_IMIE2", "O_A_MIEJSCOWOSC"}), u("&Osoba")},
         TLinkOption{&LinkKinds::Family, QStringLiteral("OFR_R_ID"), copies({"R_NAZWISKO", "MPRF_NAZWA"}),
                     u("&Rodzina")},
         TLinkOption{&LinkKinds::Organisation, QStringLiteral("OFR_ORG_ID"), copies({"ORG_NAZWA", "ORG_A_MIEJSCOWOSC"}),
                     u("Or&ganizacja")}},
        u("Wybierz ofiarodawcę"), u("Usuń dane ofiarodawcy"), pnlClient);
    lnkOfiarodawca->setObjectName(QStringLiteral("btnOfiarodawca"));
    FieldGrid()->addWidget(lnkOfiarodawca, 2, 3, Qt::AlignLeft | Qt::AlignTop);
    Field<QWidget>("memOfiarodawca")->setMaximumHeight(48);
    Field<QWidget>("memNotatka")->setMinimumHeight(70);
    FieldGrid()->setColumnStretch(1, 1);
    FieldGrid()->setColumnStretch(2, 1);
    resize(560, 360);
}

// The constructor has no dataset yet, so the link, which is not among the declared fields, gets it
// here after the base class has bound those.
void TKOfiarodawcowPoz::BindToDataSet(QObject* module, Dataset* dataset)
{
    TbcKsiegaPozycja::BindToDataSet(module, dataset);
    lnkOfiarodawca->Bind(dataset);
}

// ---------------------------------------------------------------------------------------

TprtListaOfiar::TprtListaOfiar()
{
    setWindowTitle(u("Wydruk listy ofiar"));
    UseDateRangeStyle(u("Daty ofiar"), TDefaultRange::CurrentMonth);
    lblData0->setText(u("Daty ofiar w przedziale:"));
    // Adding the lists makes a new one and leaves the shared select as it was. BETWEEN includes
    // both ends: 1 to 31 March takes in offerings of the 1st and of the 31st.
    qryMain->setSql(TdmfKOfiarodawcow::Select() + QStringList{QStringLiteral("WHERE ofr_dt BETWEEN :data0 AND :data1"),
                                           QStringLiteral("ORDER BY ofr_dt")});
    TdmfKOfiarodawcow::AddDonorFields(qryMain);
    LoadTemplate(QStringLiteral(":/inventory/reports/lista_ofiar.xml"));
}

// The names must match the placeholders :data0 and :data1 in the print's SQL.
void TprtListaOfiar::SetParameters(Dataset& query)
{
    // Days compared with days: both ends of the period count whole.
    query.setParam(QStringLiteral("data0"), Data0());
    query.setParam(QStringLiteral("data1"), Data1());
}

void RegisterDonorForms()
{
    // The list's print action opens the print by the name registered below, so the two must stay
    // equal. The list window ignores the argument it is opened with.
    RegisterChildForm(QStringLiteral("TKOfiarodawcow"), [](const QVariant&) -> QWidget* { return new TKOfiarodawcow; });
    RegisterPrintForm(QStringLiteral("TprtListaOfiar"), [] { return new TprtListaOfiar; });
}

}  // namespace olvex
