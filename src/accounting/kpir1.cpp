/*
 * Shows the entries of one book in one year and opens the income or expense dialog over them.
 * CreateKPiR1 turns a picked row into a TrRokSpr; the window copies it and passes its book and
 * year to its own TdmfKPiR, whose qryPiR feeds the grid. The commands choose kind 1 (income) or 2
 * (expense), and TKPiRPozycja picks its captions, columns and lookup lists by that number. The
 * closed flag in the copied RokSpr decides which commands are offered and what a double click
 * does.
 */
#include "accounting/kpir1.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "accounting/kpirwindows.h"
#include "forms/listactions.h"
#include "core/text/money.h"
#include "accounting/prtwydanalitkpir.h"
#include "core/records/records.h"
#include "dict/lookuplists.h"
#include "forms/dblookupcombo.h"
#include "forms/modal.h"

namespace olvex {

namespace {

// The captions hold Polish letters as UTF-8 bytes, which a Latin-1 conversion would garble.
QString u(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// Keeps a copy of the book-year, so a balance or closed flag changed elsewhere while the window is
// open does not reach it.
TKPiR1::TKPiR1(const TrRokSpr& rokSpr, QWidget* parent) : TbcKsiega(parent), RokSpr(rokSpr)
{
    setObjectName(QStringLiteral("TKPiR1"));
    SetCaption(u("Rok: ") + QString::number(rokSpr.Rok) + u(", KPiR: ") + rokSpr.Ksiega.Name);
    SetMenuCaption(u("&KPiR"));
    dmfKPiR = new TdmfKPiR(this);
    // The same book and year go into the module's fields and into the parameters of qryPiR; the
    // two pairs have to agree, as the fields tell which entries the query holds.
    dmfKPiR->Ksiega = rokSpr.Ksiega.Id;
    dmfKPiR->Rok = rokSpr.Rok;
    dmfKPiR->qryPiR->setParam(QStringLiteral("kpir_id"), rokSpr.Ksiega.Id);
    dmfKPiR->qryPiR->setParam(QStringLiteral("rok_id"), rokSpr.Rok);
    // Income and expense share one amount column, CLC_KWOTA, with the P or R of
    // CLC_PRZYCHOD_ROZCHOD telling them apart. The date of writing starts hidden.
    SetColumns({{.field = QStringLiteral("PLR_ROK_ID"), .title = u("Rok"), .width = 40},
                {.field = QStringLiteral("PLR_LP"), .title = u("Nr"), .width = 50},
                {.field = QStringLiteral("PLR_DT_OG"), .title = u("Data operacji"), .width = 85},
                {.field = QStringLiteral("CLC_PRZYCHOD_ROZCHOD"), .title = u("Typ op."), .width = 50},
                {.field = QStringLiteral("CLC_KWOTA"), .title = u("Kwota"), .width = 95},
                {.field = QStringLiteral("PLR_TRESC"), .title = u("Treści"), .width = 220},
                {.field = QStringLiteral("CLC_OG_RODZ_PLR"), .title = u("Rodzaj ogólny"), .width = 130},
                {.field = QStringLiteral("PLR_NR_DOWODU"), .title = u("Nr dowodu"), .width = 80},
                {.field = QStringLiteral("CLC_SZ_RODZ_PLR"), .title = u("Rodzaj szczegółowy"), .width = 150},
                {.field = QStringLiteral("CLC_PODMIOT_GOSP"), .title = u("Podmiot gosp."), .width = 150},
                {.field = QStringLiteral("PLR_ID"), .title = u("Nr sys."), .width = 55},
                {.field = QStringLiteral("PLR_DT"), .title = u("Data zapisu"), .width = 85, .visible = false}});
    AddCenteredField(QStringLiteral("CLC_PRZYCHOD_ROZCHOD"));
    // Amounts and the kinds order by what they show: the amount of either column.
    SetRegister(dmfKPiR, dmfKPiR->qryPiR);
    YearField = QStringLiteral("plr_rok_id");
    NumberField = QStringLiteral("plr_lp");
    KeyField = QStringLiteral("plr_id");
    RefreshKeyField = QStringLiteral("PLR_ID");

    actDodaj->setText(u("&Dodaj przychód"));
    actDodaj->setToolTip(u("Dodaj przychód"));
    // The inherited add command serves income, so only the expense needs an action of its own.
    actDodajExecute = [this] { OpenEntryForInsert(new TKPiRPozycja(1)); };
    actPoprawExecute = [this] { actPoprawClick(); };
    actDodajRozchod = MakeAction(QStringLiteral("actDodajRozchod"), u("&Dodaj rozchód"), u("Dodaj rozchód"),
                                 QStringLiteral("Ctrl+R"), [this] { OpenEntryForInsert(new TKPiRPozycja(2)); });
    actDodajRozchod->setIcon(RemovePicture());  // an expense: the minus beside the income's plus
    // insertAction puts its second argument before the first, so the expense lands just ahead of
    // the edit command.
    tlbrMain->insertAction(actPopraw, actDodajRozchod);
    actPrzegladaj = MakeAction(QStringLiteral("actPrzegladaj"), u("Przeglądaj"), u("Przeglądaj"), QStringLiteral("Ctrl+V"),
                               [this] { actPrzegladajClick(); });
    actPrzegladaj->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    tlbrMain->insertAction(actDodaj, actPrzegladaj);
    actObrotyISalda = MakeAction(QStringLiteral("actObrotyISalda"), u("Wylicz obroty i salda"), u("Wylicz obroty i salda"),
                                 {}, [this] { actObrotyISaldaClick(); });
    actObrotyISalda->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    // Both this action and actPrzegladaj are inserted before actDodaj, which gives the order
    // browse, balances, add.
    tlbrMain->insertAction(actDodaj, actObrotyISalda);
    actWydrSzczeg = AddPrintAction(QStringLiteral("actWydrSzczeg"), u("Wydruk &szczegółowy z KPiR"),
                                   [this] { actWydrSzczegClick(); });

    if (RokSpr.Zamkniety)
        for (QAction* a : {actDodaj, actDodajRozchod, actPopraw, actAUUsun})
            a->setVisible(false);
    // Double click goes through the actions, so it follows the same path as the toolbar: browsing
    // in a closed year, otherwise editing when that is enabled at the moment.
    grdMainDblClick = [this] {
        if (RokSpr.Zamkniety)
            actPrzegladaj->trigger();
        else if (actPopraw->isEnabled())
            actPopraw->trigger();
    };
    resize(1100, 520);
}

// The base class sets its commands first and the closed year is applied last, so whatever the base
// has enabled for adding, editing or deleting is switched off again. The null tests cover a call
// made before the constructor has created the two actions.
void TKPiR1::UpdateActions()
{
    TbcKsiega::UpdateActions();
    Dataset* d = DataSet();
    const bool browsing = d && d->isActive() && !d->isEditing();
    if (actDodajRozchod)
        actDodajRozchod->setEnabled(browsing && !RokSpr.Zamkniety);
    // Browsing needs a row but not an open year; adding an expense needs an open year but no row.
    if (actPrzegladaj)
        actPrzegladaj->setEnabled(browsing && !d->isEmpty());
    if (RokSpr.Zamkniety)
        for (QAction* a : {actDodaj, actPopraw, actAUUsun})
            a->setEnabled(false);
}

// The dialog's kind comes from the row itself: P opens income, R opens expense, and any other text
// opens nothing.
void TKPiR1::actPoprawClick()
{
    Dataset* d = DataSet();
    if (RokSpr.Zamkniety || !d || !d->isActive() || d->isEmpty())
        return;
    const QString type = d->text(QStringLiteral("CLC_PRZYCHOD_ROZCHOD"));
    if (type == QLatin1String("P"))
        OpenEntryForEdit(new TKPiRPozycja(1));
    else if (type == QLatin1String("R"))
        OpenEntryForEdit(new TKPiRPozycja(2));
}

// Unlike editing, any type other than R is shown as income, so every row opens a dialog. The
// dialog lives on the stack and ends with this call.
void TKPiR1::actPrzegladajClick()
{
    Dataset* d = DataSet();
    if (!d || !d->isActive() || d->isEmpty())
        return;
    const int kind = d->text(QStringLiteral("CLC_PRZYCHOD_ROZCHOD")) == QLatin1String("R") ? 2 : 1;
    TKPiRPozycja entry(kind, this);
    // Binding also sets the module's RodzajPozycji to this kind, even though the entry is only
    // viewed.
    entry.BindToDataSet(dmfKPiR, d);
    entry.MakeReadOnly();
    ExecModal(entry);
}

void TKPiR1::actObrotyISaldaClick()
{
    // The opening balance as read when the window was opened; the sums as they are now.
    ShowObrotyISaldo(this, *dmfKPiR, RokSpr.Rok, RokSpr.Ksiega.Id, RokSpr.Ksiega.Name, RokSpr.BO);
}

// The turnover is calculated anew on each click, while the balances in RokSpr stay as they were
// when the window was opened.
void TKPiR1::actWydrSzczegClick()
{
    TprtWydAnalitKPiR print(RokSpr, dmfKPiR->LiczObroty(RokSpr.Rok, RokSpr.Ksiega.Id), this);
    print.ShowModal();
}

// An empty variant gives an empty map, whose BOZ_ID is null, so the result is null. The field
// names read here must match the columns of the picked row.
QWidget* CreateKPiR1(const QVariant& chosen)
{
    const QVariantMap row = chosen.toMap();
    if (row.value(QStringLiteral("BOZ_ID")).isNull())
        return nullptr;
    TrRokSpr r;
    r.Rok = row.value(QStringLiteral("BOZ_ROK_ID")).toInt();
    // Amounts are carried as whole grosze: 150.25 zł becomes 15025.
    r.BO = ToGrosze(row.value(QStringLiteral("BOZ_BO")));
    r.BZ = ToGrosze(row.value(QStringLiteral("BOZ_BZ")));
    // Only the value 1 means closed; an empty flag converts to 0 and leaves the year open.
    r.Zamkniety = row.value(QStringLiteral("BOZ_F_ROK_ZAMKNIETY")).toInt() == 1;
    r.Ksiega = {row.value(QStringLiteral("BOZ_KPIR_ID")).toInt(), row.value(QStringLiteral("KPIR_NAZWA")).toString()};
    // The window is created without a parent, so the caller has to take care of its lifetime.
    return new TKPiR1(r);
}

// ---------------------------------------------------------------------------------------

TKPiRPozycja::TKPiRPozycja(int kind, QWidget* owner) : TbcKsiegaPozycja(owner), m_kind(kind)
{
    // Any kind other than 1 builds the expense form.
    const bool income = kind == 1;
    setObjectName(income ? QStringLiteral("TPrzychod") : QStringLiteral("TRozchod"));
    setWindowTitle(income ? u("Przychód") : u("Rozchód"));
    using K = TFieldKind;
    // Amount and kinds are bound to the PLR_P_ columns for income and the PLR_R_ columns for
    // expense, so a dialog does not touch the other side's fields. Row 6 is left free for the
    // counterparty added below.
    AddFields({
        {.name = "edtRok", .caption = "Rok:", .field = "PLR_ROK_ID", .kind = K::Edit, .displayOnly = true},
        {.name = "edtLp", .caption = "Nr:", .field = "PLR_LP", .kind = K::Edit, .column = 3, .displayOnly = true},
        {.name = "edtDataWpisu", .caption = "Data wpisu:", .field = "PLR_DT", .kind = K::Date, .row = 1},
        {.name = "edtDataOperacji", .caption = "Data operacji:", .field = "PLR_DT_OG", .kind = K::Date, .row = 1,
         .column = 3},
        {.name = "edtNrDowodu", .caption = "Nr dowodu:", .field = "PLR_NR_DOWODU", .kind = K::Edit, .row = 2},
        {.name = "edtKwota", .caption = "Kwota:", .field = income ? "PLR_P_KWOTA" : "PLR_R_KWOTA", .kind = K::Number,
         .row = 2, .column = 3},
        {.name = "edtTresc", .caption = "Treść operacji:", .field = "PLR_TRESC", .kind = K::Edit, .row = 3, .span = 4},
        {.name = "cbxOgolny", .caption = income ? "Ogólny rodzaj przychodu:" : "Ogólny rodzaj:",
         .field = income ? "PLR_P_ORP_ID" : "PLR_R_ORR_ID", .kind = K::Lookup, .row = 4, .span = 4,
         .lookup = income ? &Lists::OgolneRodzajePrzychodow : &Lists::OgolneRodzajeRozchodow},
        {.name = "cbxSzczegolowy", .caption = income ? "Szczegółowy rodzaj przychodu:" : "Szczegółowy rodzaj:",
         .field = income ? "PLR_P_SRP_ID" : "PLR_R_SRR_ID", .kind = K::Lookup, .row = 5, .span = 4,
         .lookup = income ? &Lists::SzczegRodzajePrzychodow : &Lists::SzczegRodzajeRozchodow},
        {.name = "edtNotatka", .caption = "Notatka:", .field = "PLR_UWAGI", .kind = K::Memo, .row = 7, .span = 4},
    });
    // Stands in row 2 right after the amount, which is placed in column 3.
    FieldGrid()->addWidget(new QLabel(u("zł"), pnlClient), 2, 4, Qt::AlignLeft | Qt::AlignVCenter);
    // The counterparty: an organisation or a person, at most one of them.
    pckPodmiot = new TRecordLink(
        {TLinkOption{&LinkKinds::Organisation, QStringLiteral("PLR_ORG_ID"),
                     {{QStringLiteral("ORG_SKROT"), QStringLiteral("ORG_SKROT")},
                      {QStringLiteral("ORG_NAZWA"), QStringLiteral("ORG_NAZWA")}},
                     u("Or&ganizacja")},
         TLinkOption{&LinkKinds::Person, QStringLiteral("PLR_O_ID"),
                     {{QStringLiteral("O_NAZWISKO"), QStringLiteral("O_NAZWISKO")},
                      {QStringLiteral("O_IMIE1"), QStringLiteral("O_IMIE1")},
                      {QStringLiteral("O_IMIE2"), QStringLiteral("O_IMIE2")}},
                     u("&Osoba")}},
        u("Wybierz podmiot gospodarczy"), u("Usuń dane podmiotu gospodarczego z dokumentu"), pnlClient);
    pckPodmiot->setObjectName(QStringLiteral("pckPodmiot"));
    FieldGrid()->addWidget(new QLabel(u("Podmiot gospodarczy:"), pnlClient), 6, 0);
    FieldGrid()->addWidget(pckPodmiot, 6, 1, 1, 4);
    // Equal stretch on columns 1 and 3 shares the extra width between the two field columns, while
    // the labels keep their size.
    FieldGrid()->setColumnStretch(1, 2);
    FieldGrid()->setColumnStretch(3, 2);
    resize(720, 420);
}

void TKPiRPozycja::BindToDataSet(QObject* module, Dataset* dataset)
{
    TbcKsiegaPozycja::BindToDataSet(module, dataset);
    // A module of another type gives a null cast, and the kind is then simply not recorded.
    if (auto* kpir = qobject_cast<TdmfKPiR*>(module))
        kpir->RodzajPozycji = m_kind;
    pckPodmiot->Bind(dataset);
    pckPodmiot->ShowFields({{QStringLiteral("CLC_PODMIOT_GOSP_LONG"), 1}});
}

// The counterparty link is not among the AddFields entries, so its pick and clear buttons are
// switched off here separately.
void TKPiRPozycja::SetViewOnly()
{
    TbcKsiegaPozycja::SetViewOnly();
    pckPodmiot->btnPick->setEnabled(false);
    pckPodmiot->btnClear->setEnabled(false);
}

}  // namespace olvex
