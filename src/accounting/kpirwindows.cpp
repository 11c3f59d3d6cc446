/*
 * Keeps the books, their reporting years and their balances. TKsiegiWLatach lists the book-years
 * from its own TdmfKPiR and hands that module to TKPiRwRoku, so the dialog edits the very row the
 * list stands on. The dialog works out balances in whole grosze and converts them back when
 * writing to the row; closing a year recalculates the closing balance just before the base class
 * finishes the dialog. ShowObrotyISaldo serves both this list and the entries window with the same
 * turnover figures.
 */
#include "accounting/kpirwindows.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/text/money.h"
#include "core/msg/messages.h"
#include "core/records/currentuser.h"
#include "core/records/records.h"
#include "dict/catalogue.h"
#include "dict/dictwindows.h"
#include "dict/dmdict.h"
#include "forms/dbcheckbox.h"
#include "forms/dbgrid.h"
#include "forms/dblineedit.h"
#include "forms/dblookupcombo.h"
#include "forms/dbmemo.h"
#include "forms/dbnumedit.h"
#include "forms/modal.h"

namespace olvex {

namespace {

// Same purpose as in the entries window: the captions are UTF-8 and must be decoded as such.
QString u(const char* text) { return QString::fromUtf8(text); }

// Only the text and the hint are decoded as UTF-8; the object name has to stay plain ASCII or
// Latin-1. The parent given here owns the button.
QToolButton* toolButton(const char* name, const char* text, const char* hint, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(u(text));
    b->setToolTip(u(hint));
    return b;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Books

TKsiegiPiR::TKsiegiPiR(QWidget* parent) : TbcDictT1(parent)
{
    // The dictionary catalogue must hold an entry under exactly this name, as the list is
    // configured from it and it is dereferenced right below.
    const TDictEntry* entry = FindDictEntry(QStringLiteral("TKsiegiPiR"));
    Q_ASSERT(entry);
    ConfigureDictList(*this, *entry, DictModule().NewQuery(*entry, this));
    // The grid only shows and selects; changes are typed into the panel's fields, which are bound
    // to the same dataset and so follow the current row.
    SetGridReadOnly(true);
    Dataset* ds = DataSet();

    // The details of the current book beside the grid.
    QWidget* panel = AddDetailsPanel();

    edtNazwa = new DbLineEdit(ds, QStringLiteral("KPIR_NAZWA"), panel);
    edtNazwa->setObjectName(QStringLiteral("edtNazwa"));
    chkAktualna = new DbCheckBox(QStringLiteral("Aktualna"), ds, QStringLiteral("KPIR_F_AKTUALNY"), panel);
    chkAktualna->setObjectName(QStringLiteral("chkAktualna"));
    memOpis = new DbMemo(ds, QStringLiteral("KPIR_OPIS"), panel);
    memOpis->setObjectName(QStringLiteral("memOpis"));
    // Creating the layout with the panel as its parent installs it there, and the rows added below
    // become the panel's children.
    auto* form = new QFormLayout(panel);
    form->addRow(QStringLiteral("Nazwa:"), edtNazwa);
    form->addRow(QString(), chkAktualna);
    form->addRow(QStringLiteral("Opis:"), memOpis);
    EditInPanel(edtNazwa);
    resize(900, 400);
}

// ---------------------------------------------------------------------------------------
// Books in years

TKsiegiWLatach::TKsiegiWLatach(QWidget* parent) : TbcDictT2(parent)
{
    setObjectName(QStringLiteral("TKsiegiWLatach"));
    // The module belongs to this window, so its datasets, sorting and current row are not shared
    // with an open entries window.
    dmfKPiR = new TdmfKPiR(this);
    SetCaption(u("Księgi Przychodów i Rozchodów w latach sprawozdawczych"));
    SetMenuCaption(u("&KPiR"));
    KeyField = QStringLiteral("BOZ_ID");
    ActiveFilter = afUntouched;
    CenteredFields = QStringList{QStringLiteral("CLC_F_ZAMKNIETY")};
    SetActiveToggleAllowed(false);
    actUstawAktywny->setVisible(false);
    SetColumns({{.field = QStringLiteral("CLC_F_ZAMKNIETY"), .title = u("Zamknięty"), .width = 70},
                {.field = QStringLiteral("BOZ_ROK_ID"), .title = u("Rok"), .width = 50},
                {.field = QStringLiteral("KPIR_NAZWA"), .title = u("Nazwa"), .width = 220},
                {.field = QStringLiteral("BOZ_BO"), .title = u("Bilans otwarcia"), .width = 110},
                {.field = QStringLiteral("BOZ_BZ"), .title = u("Bilans zamknięcia"), .width = 110},
                {.field = QStringLiteral("CLC_SALDO"), .title = u("Saldo"), .width = 110}});
    SetDataSet(dmfKPiR->qryBilanse);
    RelocateAfterDialog = true;
    // The dialog receives the list's own module rather than a new one; with another instance it
    // would edit a different qryBilanse, and the grid would not stand on the edited row.
    ItemDialog = [this](QWidget* owner) -> QDialog* { return new TKPiRwRoku(dmfKPiR, owner); };

    // Deleting is the administrator's.
    QObject::disconnect(actAUUsun, &QAction::triggered, nullptr, nullptr);
    // The disconnect above drops every handler already attached to the action. Were one left, it
    // would run beside this one and bypass the administrator check. UpdateActions stands outside
    // the guarded call, so the commands are also refreshed after a refused deletion.
    connect(actAUUsun, &QAction::triggered, this, [this] {
        RunGuarded([this] { actUsunExecute(); });
        UpdateActions();
    });
    actObrotyISaldo = MakeAction(QStringLiteral("actObrotyISaldo"), u("Wylicz obroty i saldo"),
                                 u("Wylicz obroty i saldo"), {}, [this] { actObrotyISaldoExecute(); });
    actObrotyISaldo->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    AddOwnAction(actObrotyISaldo, true, true);
    resize(760, 420);
}

// The rows are ordered by year and then by book name before the position is chosen, so first()
// means the top row of that order. It is the fallback when StartId matches no row.
void TKsiegiWLatach::FormShow()
{
    TbcDictT2::FormShow();
    Dataset* ds = DataSet();
    ds->setSort({{QStringLiteral("BOZ_ROK_ID"), true}, {QStringLiteral("KPIR_NAZWA"), true}});
    if (!LocateById(StartId))
        ds->first();
}

// An empty list ends silently. The administrator check precedes DeleteWithConfirm, so other users
// get the explanation and are never asked to confirm.
void TKsiegiWLatach::actUsunExecute()
{
    Dataset* ds = DataSet();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    if (!IsAdministrator()) {
        ShowInfo(u("Tylko administrator aplikacji może usunąć Księgę Przychodów i Rozchodów."));
        return;
    }
    DeleteWithConfirm(ds);
}

// Year, book and opening balance all come from the current row, so the window describes the
// selected book-year; the turnover itself is calculated by ShowObrotyISaldo.
void TKsiegiWLatach::actObrotyISaldoExecute()
{
    Dataset* ds = DataSet();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    ShowObrotyISaldo(this, *dmfKPiR, ds->intValue(QStringLiteral("BOZ_ROK_ID")), ds->intValue(QStringLiteral("BOZ_KPIR_ID")),
                     ds->text(QStringLiteral("KPIR_NAZWA")), ToGrosze(ds->value(QStringLiteral("BOZ_BO"))));
}

// Wraps the same list of book-years in a picker. The fields of the chosen row are what CreateKPiR1
// reads, so columns dropped or renamed in qryBilanse affect opening the entries as well.
TbcPicker* CreateKpirLW(QWidget* owner)
{
    auto* picker = new TbcPicker(new TKsiegiWLatach, owner);
    picker->setObjectName(QStringLiteral("TKpirLW"));
    picker->setWindowTitle(u("Księgi Przychodów i Rozchodów w latach sprawozdawczych"));
    picker->SetActiveToggle(TActiveToggle::Hidden);
    return picker;
}

// ---------------------------------------------------------------------------------------
// A book in a year

TKPiRwRoku::TKPiRwRoku(TdmfKPiR* module, QWidget* owner) : TbcDictItem(owner), m_module(module)
{
    setObjectName(QStringLiteral("TKPiRwRoku"));
    setWindowTitle(u("Rok sprawozdaczy KPiR"));
    Dataset* ds = module->qryBilanse;
    // The current row of the caller's dataset is what gets edited; the dialog holds no copy of it.
    SetDataSet(ds);
    btnAnuluj->setText(u("&Zrezygnuj"));

    // The years come from the dictionary module, not from this dialog, and are opened only when
    // they are still closed.
    Dataset* years = DictModule().qryLataSpr;
    OpenIfClosed(years);
    years->setSort({{QStringLiteral("ROK_ID"), true}});
    cbxRok = new DbLookupCombo(pnlClient);
    cbxRok->setObjectName(QStringLiteral("cbxRok"));
    // The year number is its own key, so the same column serves as the stored value and as the
    // displayed text.
    cbxRok->setLookup(years, QStringLiteral("ROK_ID"), QStringLiteral("ROK_ID"));
    cbxRok->setDataField(ds, QStringLiteral("BOZ_ROK_ID"));
    btnNowyRok = toolButton("btnNowyRok", "+", "Dodaj nowy rok sprawozdawczy", pnlClient);

    Dataset* books = DictModule().Query(QStringLiteral("qryKsiegiPiR"));
    OpenActiveOnly(books, QStringLiteral("kpir_nazwa"));
    cbxKsiega = new DbLookupCombo(pnlClient);
    cbxKsiega->setObjectName(QStringLiteral("cbxKsiega"));
    cbxKsiega->setLookup(books, QStringLiteral("KPIR_ID"), QStringLiteral("KPIR_NAZWA"));
    cbxKsiega->setDataField(ds, QStringLiteral("BOZ_KPIR_ID"));

    edtBO = new DbNumEdit(ds, QStringLiteral("BOZ_BO"), pnlClient);
    edtBO->setObjectName(QStringLiteral("edtBO"));
    btnPrzeniesBZ = toolButton("btnPrzeniesBZ", "<<",
                               "Przenieś bilans zamknięcia z poprzedniego roku jako bilans otwarcia tego roku", pnlClient);
    edtBZ = new DbNumEdit(ds, QStringLiteral("BOZ_BZ"), pnlClient);
    edtBZ->setObjectName(QStringLiteral("edtBZ"));
    btnWyliczBZ = toolButton("btnWyliczBZ", "=",
                             "Wylicz bilans zamknięcia na podstawie zapisów w księdze w danym roku", pnlClient);
    chkZamkniety = new DbCheckBox(u("Rok zamknięty"), ds, QStringLiteral("BOZ_F_ROK_ZAMKNIETY"), pnlClient);
    chkZamkniety->setObjectName(QStringLiteral("chkZamkniety"));
    // Ticked has to be stored as 1, since both the closed mode below and the closing test in
    // done() compare the flag with 1.
    chkZamkniety->setValues(1, 0);

    // The field takes all the spare width and the button keeps its natural size.
    auto withButton = [](QWidget* field, QWidget* button) {
        auto* row = new QHBoxLayout;
        row->addWidget(field, 1);
        row->addWidget(button);
        return row;
    };
    auto* form = new QFormLayout(pnlClient);
    form->addRow(u("Rok:"), withButton(cbxRok, btnNowyRok));
    form->addRow(u("Księga:"), cbxKsiega);
    form->addRow(u("Bilans otwarcia:"), withButton(edtBO, btnPrzeniesBZ));
    form->addRow(u("Bilans zamknięcia:"), withButton(edtBZ, btnWyliczBZ));
    form->addRow(QString(), chkZamkniety);

    connect(btnNowyRok, &QToolButton::clicked, this, [this] { RunGuarded([this] { btnNowyRokClick(); }); });
    // This handler and the next one are also called directly by done(), which wraps them in a
    // guard of its own.
    connect(btnPrzeniesBZ, &QToolButton::clicked, this, [this] { RunGuarded([this] { btnPrzeniesBZClick(); }); });
    connect(btnWyliczBZ, &QToolButton::clicked, this, [this] { RunGuarded([this] { btnWyliczBZClick(); }); });

    // Closed as read: the amounts, the book and the year stay; the flag alone may change.
    m_closedMode = ds->state() == DatasetState::Edit && ds->oldValue(QStringLiteral("BOZ_F_ROK_ZAMKNIETY")).toInt() == 1;
    // Decided once, from the old value, so unticking the box does not unfreeze the amounts: a year
    // stored as closed must first be saved as open and then edited again. A newly inserted row is
    // not in the Edit state and never starts frozen.
    if (m_closedMode) {
        for (DataAware* frozen : std::initializer_list<DataAware*>{cbxRok, cbxKsiega, edtBO, edtBZ})
            frozen->setReadOnly(true);
        // A second pass is needed because the data binding and the look are handled through
        // different base classes, DataAware and QWidget. The checkbox is left out of both lists,
        // so that the year can be reopened.
        for (QWidget* w : std::initializer_list<QWidget*>{cbxRok, cbxKsiega, edtBO, edtBZ})
            SetReadOnlyLook(w);
        for (QToolButton* b : {btnNowyRok, btnPrzeniesBZ, btnWyliczBZ})
            b->setEnabled(false);
    }
    resize(420, 220);
}

// Adds a reporting year and selects it in the book-year being edited. The number is not set here
// but read from the posted row.
void TKPiRwRoku::btnNowyRokClick()
{
    Dataset* years = DictModule().qryLataSpr;
    OpenIfClosed(years);
    years->append();
    if (!years->post()) {
        // A failed post must not leave the shared list of years in the middle of an insert; the
        // book-year keeps the year it had.
        CancelIfEditing(years);
        return;
    }
    // Read before the refresh, which may leave the dataset on another row.
    const QVariant year = years->value(QStringLiteral("ROK_ID"));
    years->refresh();
    Dataset* ds = DataSet();
    EnsureEdit(ds);
    ds->setValue(QStringLiteral("BOZ_ROK_ID"), year);
}

// Takes the closing balance stored for the book's nearest earlier year, which need not be the year
// directly before. With rows for 2021 and 2023, the opening balance of 2023 comes from 2021;
// nothing requires that year to be closed.
void TKPiRwRoku::btnPrzeniesBZClick()
{
    Dataset* ds = DataSet();
    EnsureEdit(ds);
    // Has to come before the reads below, so that a year or book just chosen in the dialog is the
    // one looked up.
    ds->updateRecord();
    const int ksiega = ds->intValue(QStringLiteral("BOZ_KPIR_ID"));
    const int previous = m_module->PoprzedniRok(ds->intValue(QStringLiteral("BOZ_ROK_ID")), ksiega);
    // A result of 0 from PoprzedniRok means that the book has no earlier year, and the book then
    // starts from zero.
    const qint64 bo = previous == 0 ? 0 : m_module->CzytajBilans(previous, ksiega).second;
    ds->setValue(QStringLiteral("BOZ_BO"), FromGrosze(bo));
}

void TKPiRwRoku::btnWyliczBZClick()
{
    Dataset* ds = DataSet();
    EnsureEdit(ds);
    ds->updateRecord();
    // The opening balance being saved, not the one stored: a closing balance is never
    // made from a figure the user has just corrected.
    const TObroty o = m_module->LiczObroty(ds->intValue(QStringLiteral("BOZ_ROK_ID")), ds->intValue(QStringLiteral("BOZ_KPIR_ID")));
    // Saldo from LiczObroty is income less expenses without any opening balance, so that is added
    // here. Opening 1000.00, income 500.00 and expenses 200.00 give 100000 + 30000 = 130000
    // grosze, written as 1300.00.
    ds->setValue(QStringLiteral("BOZ_BZ"), FromGrosze(ToGrosze(ds->value(QStringLiteral("BOZ_BO"))) + o.Saldo));
}

// Completes the row before the base class takes over an accepted dialog. Cancelling, or accepting
// with no edit pending, goes straight to the base.
void TKPiRwRoku::done(int result)
{
    Dataset* ds = DataSet();
    if (result == QDialog::Accepted && ds && ds->isEditing()) {
        bool ready = false;
        RunGuarded([&] {
            if (!ds->updateRecord())
                return;
            // Read after updateRecord, so a box ticked just now already counts as closing. A year
            // that was closed when the dialog opened keeps its stored closing balance instead of
            // having it recalculated.
            const bool closing = ds->intValue(QStringLiteral("BOZ_F_ROK_ZAMKNIETY")) == 1;
            if (!closing && ds->isNull(QStringLiteral("BOZ_BO")))
                btnPrzeniesBZClick();
            // Closing the year freezes the closing balance as the entries give it now.
            if (closing && !m_closedMode)
                btnWyliczBZClick();
            // Reached only when every step above has finished; an early return or an exception
            // leaves it false.
            ready = true;
        });
        // Leaving without calling the base keeps the dialog open with the user's input still in
        // it.
        if (!ready)
            return;
    }
    TbcDictItem::done(result);
}

// ---------------------------------------------------------------------------------------
// Turnover and balance

TObrotyISaldo::TObrotyISaldo(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TObrotyISaldo"));
    setWindowTitle(QStringLiteral("Obroty i salda"));
    // The fields are plain line edits with no dataset behind them; Pokaz fills them once. Amounts
    // are aligned to the right, so that their digits line up.
    auto field = [this](const char* name, bool money) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        if (money)
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetReadOnlyLook(e);
        return e;
    };
    edtRok = field("edtRok", false);
    edtKsiega = field("edtKsiega", false);
    edtBO = field("edtBO", true);
    edtPrzychody = field("edtPrzychody", true);
    edtRozchody = field("edtRozchody", true);
    edtSaldo1 = field("edtSaldo1", true);
    edtSaldo1->setToolTip(QStringLiteral("Saldo = Przychody - Rozchody"));
    edtSaldo2 = field("edtSaldo2", true);
    edtSaldo2->setToolTip(QStringLiteral("Saldo = BO + Przychody - Rozchody"));
    auto* grid = new QGridLayout;
    int row = 0;
    // The row counter is captured by reference and advanced by each call, so the order of the
    // calls below is the order on screen.
    auto add = [&](const char* label, QLineEdit* e, bool zl) {
        grid->addWidget(new QLabel(u(label), this), row, 0);
        grid->addWidget(e, row, 1);
        if (zl)
            grid->addWidget(new QLabel(u("zł"), this), row, 2);
        ++row;
    };
    add("Rok:", edtRok, false);
    add("Księga:", edtKsiega, false);
    add("Bilans otwarcia:", edtBO, true);
    add("Suma przychodów:", edtPrzychody, true);
    add("Suma rozchodów:", edtRozchody, true);
    add("Saldo 1:", edtSaldo1, true);
    add("Saldo 2:", edtSaldo2, true);
    auto* btnZamknij = new QPushButton(u("&Zamknij"), this);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    auto* outer = new QVBoxLayout(this);
    // The grid was created without a parent; adding it here hands it over to the window's layout.
    outer->addLayout(grid);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnZamknij);
    outer->addLayout(bottom);
    // Must come after all the rows are in place, as the size is taken from the finished layout;
    // the width is at least 380.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
}

// The five amounts, all in grosze, come in the reverse of their order on screen. They share one
// type, so the compiler will not notice two of them swapped.
void TObrotyISaldo::Pokaz(int rok, const QString& ksiega, qint64 saldo2, qint64 saldo1, qint64 rozchody,
                          qint64 przychody, qint64 bo)
{
    edtRok->setText(QString::number(rok));
    edtKsiega->setText(ksiega);
    edtBO->setText(MoneyText(bo));
    edtPrzychody->setText(MoneyText(przychody));
    edtRozchody->setText(MoneyText(rozchody));
    edtSaldo1->setText(MoneyText(saldo1));
    edtSaldo2->setText(MoneyText(saldo2));
}

// The caller supplies the opening balance and only the turnover is calculated here. With bo
// 100000, income 50000 and expenses 80000, the first balance is -30000 and the second 70000, shown
// as zlotys. Nothing is written to the book-year.
void ShowObrotyISaldo(QWidget* owner, const TdmfKPiR& module, int rok, int ksiega, const QString& nazwa, qint64 bo)
{
    const TObroty o = module.LiczObroty(rok, ksiega);
    TObrotyISaldo window(owner);
    window.Pokaz(rok, nazwa, bo + o.Saldo, o.Saldo, o.Rozchody, o.Przychody, bo);
    ExecModal(window);
}

}  // namespace olvex
