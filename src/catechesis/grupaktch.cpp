/*
 * Builds the windows for working with catechesis groups: a picker, the group window with its
 * participants and lessons tabs, and the record dialogs and attendance window opened from there.
 * One constant spec per kind of group supplies the captions and print names, so the same classes
 * serve both kinds. The group window owns a data module, and what it opens works on that module's
 * datasets and their current rows. Lessons, grades and existing participants are edited in one
 * way: the dataset enters insert or edit state, a modal dialog runs over it, anything unsaved is
 * cancelled and the list is read again.
 */
#include "catechesis/grupaktch.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "catechesis/catechesisprints.h"
#include "catechesis/dmktch.h"
#include "core/dataset/dataset.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "dict/lookuplists.h"
#include "forms/childforms.h"
#include "forms/dbcheckbox.h"
#include "forms/dbcomboedit.h"
#include "forms/dbdateedit.h"
#include "forms/dbgrid.h"
#include "forms/dblineedit.h"
#include "forms/dblookupcombo.h"
#include "forms/dbmemo.h"
#include "forms/listactions.h"
#include "forms/modal.h"
#include "forms/recordlink.h"
#include "forms/search.h"
#include "printing/printdlg.h"

namespace olvex {

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// The values are positional and must follow the order of the members of TKtchKindSpec. Two swapped
// strings would still compile and would only show up as a wrong caption or a wrong print.
const TKtchKindSpec kFirstCommunion{
    kKindFirstCommunion,
    "TGkIkLW",
    "Grupy katechetyczne - PRZYGOTOWANIE DO PIERWSZEJ KOMUNII",
    "TGrupaKtchIK",
    "Grupa katechetyczna - PRZYGOTOWANIE DO PIERWSZEJ KOMUNII",
    "&Wydruk listy uczestników",
    "TprtGrpKtchIkLstLekcji",
    "TprtGrpKtchIkListaUczestnikow",
    "TprtGrpKtchIkOcenyFrekw",
};

const TKtchKindSpec kConfirmation{
    kKindConfirmation,
    "TGkBieLW",
    "Grupy katechetyczne - PRZYGOTOWANIE DO BIERZMOWANIA",
    "TGrupaKtchBie",
    "Grupa katechetyczna - PRZYGOTOWANIE DO BIERZMOWANIA",
    "&Wydruk uproszczonej listy uczestników",
    "TprtGrpKtchBieLstLekcji",
    "TprtGrpKtchBieListaUczestnikow",
    "TprtGrpKtchBieOcenyFrekw",
};

// Runs a record dialog over the current record of a dataset (a new one when insert), and
// afterwards reads the list again and finds the record by its key.
void runRecordDialog(TbcRecordDialog* dialog, QObject* module, Dataset* dataset, bool insert, const QString& key)
{
    // Takes ownership at once, so that the early return and an exception both delete the dialog.
    std::unique_ptr<TbcRecordDialog> owned(dialog);
    OpenIfClosed(dataset);
    // Editing needs a current row, while adding works on an empty list too.
    if (!insert && dataset->isEmpty())
        return;
    // The module goes along as the dialog's context; the participant dialog asks for it back when
    // it computes the mean and the attendance rate.
    dialog->BindToDataSet(module, dataset);
    if (insert)
        dataset->append();
    else
        dataset->edit();
    ExecModal(*dialog);
    // A dialog left without saving leaves the dataset in insert or edit state, and here that
    // unsaved row is dropped.
    CancelIfEditing(dataset);
    // The dialog is destroyed before the list is read again, so none of its bound controls is
    // alive while the rows change.
    owned.reset();
    RefreshAndRelocate(dataset, key);
}

QToolButton* printButton(QToolBar* bar, const QString& name, const QString& caption, QMenu* menu)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    // The mark of the keyboard accelerator is taken out for the tooltip: "&Wydruk listy lekcji"
    // becomes "Wydruk listy lekcji". It works on a copy, because remove() changes the string it is
    // called on.
    button->setToolTip(QString(caption).remove(u'&'));
    button->setMenu(menu);
    // This mode splits the button. Its body emits clicked, which the callers connect to the main
    // print, and its arrow opens the menu with the choice of prints.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    return button;
}

}  // namespace

// The result refers to a constant that lives as long as the program, so a window may keep the
// reference.
const TKtchKindSpec& FirstCommunionGroups()
{
    return kFirstCommunion;
}

const TKtchKindSpec& ConfirmationGroups()
{
    return kConfirmation;
}

// ---------------------------------------------------------------------------------------
// The group picker

TbcGkList::TbcGkList(int kind, QWidget* parent) : TbcDictT2(parent)
{
    setObjectName(QStringLiteral("TbcGkList"));
    dmfKtch = new TdmfKtch(this);
    // Has to come before the dataset is opened, because the module binds the kind at that moment.
    // The opening itself waits until FormShow().
    dmfKtch->Kind = kind;
    KeyField = QStringLiteral("GK_ID");
    ActiveFilter = afUntouched;
    CenteredFields = QStringList{QStringLiteral("CLC_F_AKTYWNA")};
    RelocateAfterDialog = true;
    SetColumns({{.field = QStringLiteral("CLC_F_AKTYWNA"), .title = u("Aktywna"), .width = 60,
                 .alignment = Qt::AlignCenter},
                {.field = QStringLiteral("CLC_ROK_ZAL"), .title = u("Rok zał."), .width = 60},
                {.field = QStringLiteral("GK_NAZWA"), .title = u("Nazwa"), .width = 200},
                {.field = QStringLiteral("GK_PROWADZACY"), .title = u("Prowadzący"), .width = 160},
                {.field = QStringLiteral("GK_DT_ZAL"), .title = u("Data założenia"), .width = 100},
                {.field = QStringLiteral("GK_DT_ROZW"), .title = u("Data rozwiązania"), .width = 110},
                {.field = QStringLiteral("GK_ID"), .title = u("Nr sys."), .width = 60}});
    SetDataSet(dmfKtch->qryGk);
    // The item dialog is given this list's own dataset, so it edits the list's current row and
    // needs no query of its own.
    ItemDialog = [this](QWidget* owner) -> QDialog* { return new TbcGkPoz(DataSet(), owner); };
    actAUUsun->setText(QStringLiteral("&Delete"));
}

void TbcGkList::FormShow()
{
    // The groups stay in the order read: newest founding first, then by name.
    GridCenterTitles(grdMain);
    GridCenterColumns(grdMain, CenteredFields);
    // A click on a title would replace the order that comes from the query's ORDER BY.
    grdMain->setSortOnTitleClick(false);
    OpenIfClosed(DataSet());
    DataSet()->first();
}

TbcGkLW::TbcGkLW(const TKtchKindSpec& spec, QWidget* owner)
    : TbcPicker(new TbcGkList(spec.kind), owner)
{
    // The initialiser above created the list as a TbcGkList, which is what makes this unchecked
    // cast valid.
    m_list = static_cast<TbcGkList*>(List());
    setObjectName(QString::fromLatin1(spec.pickerName));
    setWindowTitle(u(spec.pickerCaption));
    m_list->SetCaption(u(spec.pickerCaption));  // the dialog shows the list's caption
    m_list->ActiveFilter = afUntouched;  // the picker's own filter is for dictionaries
    SetActiveToggle(TActiveToggle::Hidden);
    // Choosing on an empty list opens an empty group window.
    m_list->grdMainDblClick = [this] {
        Dataset* ds = DataSet();
        // A double click accepts the picker only on a settled row: not on an empty list, and not
        // while a row is being added or edited.
        if (ds && ds->isActive() && !ds->isEmpty() && ds->state() == DatasetState::Browse)
            done(QDialog::Accepted);
    };
    resize(860, 460);
}

// Returns 0 when there is no row to choose, the same sign for "no group" that
// TdmfGrKtch1::GroupId() uses.
int TbcGkLW::ChosenId() const
{
    Dataset* ds = m_list->DataSet();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return 0;
    return ds->intValue(QStringLiteral("GK_ID"));
}

TbcGkPoz::TbcGkPoz(Dataset* groups, QWidget* owner) : TbcDictItem(owner)
{
    setObjectName(QStringLiteral("TbcGkPoz"));
    setWindowTitle(u("Grupa katechetyczna"));
    SetButtonHints();
    btnAnuluj->setText(u("&Zrezygnuj"));
    using K = TFieldKind;
    // The names matter beyond layout: a control is looked up by this string afterwards, so
    // renaming an entry means changing the lookup too.
    AddFields({
        {.name = "edtNazwa", .caption = "Nazwa:", .field = "GK_NAZWA", .kind = K::Edit, .span = 3},
        {.name = "cbxProwadzacy", .caption = "Prowadzący:", .field = "GK_PROWADZACY", .kind = K::Combo, .row = 1,
         .span = 3, .names = Lists::PriestNames},
        {.name = "chkAktywna", .caption = "Grupa aktywna", .field = "GK_F_AKTYWNA", .kind = K::Check, .row = 2},
        {.name = "edtDataZal", .caption = "Data założenia:", .field = "GK_DT_ZAL", .kind = K::Date, .row = 3},
        {.name = "edtDataRozw", .caption = "Data rozwiązania:", .field = "GK_DT_ROZW", .kind = K::Date, .row = 3,
         .column = 3},
        {.name = "edtNotatka", .caption = "Notatka:", .field = "GK_NOTATKA", .kind = K::Memo, .row = 4, .span = 3},
    });
    // The type asked for has to be the one that the entry's kind, K::Combo, produces.
    cbxProwadzacy = Field<DbComboEdit>("cbxProwadzacy");
    // The context is null because this dialog needs only the fields of the dataset and no method
    // of a data module.
    BindToDataSet(nullptr, groups);
    resize(560, 320);
}

// ---------------------------------------------------------------------------------------
// The group window

TKtchTab::TKtchTab(const QString& menuCaption, QWidget* parent) : TbcListWindow(TListKind::Edit, menuCaption, parent)
{
    grdMain->setRowSelect(true);
}

void TKtchTab::FormShow()
{
    // Sorts by the first column, which is the name on the participants tab and the start on the
    // lessons tab. If the group could not be read, the dataset is not open and the step is
    // skipped.
    if (DataSet() && DataSet()->isActive())
        SearchColumn = GridSortAndSearchBy(grdMain, 0);
}

TbcGrupaKtch::TbcGrupaKtch(const TKtchKindSpec& spec, int groupId, QWidget* parent) : QWidget(parent), m_spec(spec)
{
    setWindowTitle(u(spec.windowCaption));
    // The window is the module's parent, so the datasets live exactly as long as the window whose
    // controls are bound to them.
    dmfGrKtch1 = new TdmfGrKtch1(this);
    Dataset* group = dmfGrKtch1->qryGk1;

    // The group, read only.
    auto* pnlGrupa = new QWidget(this);
    pnlGrupa->setObjectName(QStringLiteral("pnlGrupa"));
    auto* grid = new QGridLayout(pnlGrupa);
    // Hands the widget back, so that it can be created, named, made read only and placed in one
    // expression.
    auto readOnly = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        SetReadOnlyLook(w);
        return w;
    };
    grid->addWidget(new QLabel(u("Nazwa:"), pnlGrupa), 0, 0, Qt::AlignRight);
    grid->addWidget(readOnly(new DbLineEdit(group, QStringLiteral("GK_NAZWA"), pnlGrupa), "edtNazwa"), 0, 1, 1, 3);
    grid->addWidget(new QLabel(u("Prowadzący:"), pnlGrupa), 1, 0, Qt::AlignRight);
    grid->addWidget(readOnly(new DbLineEdit(group, QStringLiteral("GK_PROWADZACY"), pnlGrupa), "edtProwadzacy"), 1, 1,
                    1, 3);
    grid->addWidget(new QLabel(u("Data założenia:"), pnlGrupa), 2, 0, Qt::AlignRight);
    grid->addWidget(readOnly(new DbDateEdit(group, QStringLiteral("GK_DT_ZAL"), pnlGrupa), "edtDataZal"), 2, 1);
    grid->addWidget(new QLabel(u("Data rozwiązania:"), pnlGrupa), 2, 2, Qt::AlignRight);
    grid->addWidget(readOnly(new DbDateEdit(group, QStringLiteral("GK_DT_ROZW"), pnlGrupa), "edtDataRozw"), 2, 3);
    auto* chkAktywna = new DbCheckBox(u("Grupa aktywna"), group, QStringLiteral("GK_F_AKTYWNA"), pnlGrupa);
    chkAktywna->setObjectName(QStringLiteral("chkAktywna"));
    chkAktywna->setReadOnly(true);
    grid->addWidget(chkAktywna, 3, 1);
    grid->addWidget(new QLabel(u("Notatka:"), pnlGrupa), 0, 4, Qt::AlignRight | Qt::AlignTop);
    auto* memo = readOnly(new DbMemo(group, QStringLiteral("GK_NOTATKA"), pnlGrupa), "edtNotatka");
    memo->setMaximumHeight(90);
    grid->addWidget(memo, 0, 5, 4, 1);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 3);

    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));

    // "Uczestnicy"
    tabUczestnicy = new TKtchTab(u("&Uczestnicy"), pgcMain);
    tabUczestnicy->setObjectName(QStringLiteral("tabUczestnicy"));
    // The surname-first name has to stay the first column, because the tab sorts and searches by
    // column 0 when it is shown.
    tabUczestnicy->SetColumns({{.field = QStringLiteral("CLC_UCZESTNIK_I"), .title = u("Uczestnik"), .width = 220},
                               {.field = QStringLiteral("O_DATA_UR"), .title = u("Data ur."), .width = 90},
                               {.field = QStringLiteral("O_MIEJSCE_UR"), .title = u("Miejsce ur."), .width = 150},
                               {.field = QStringLiteral("OWN_OCENA_SLO"), .title = u("Ocena końcowa"), .width = 120},
                               {.field = QStringLiteral("UOGK_FREKWENCJA_PROC"), .title = u("Frekwencja [%]"),
                                .width = 100}});
    tabUczestnicy->SetDataSet(dmfGrKtch1->qryUczest);
    tabUczestnicy->RefreshKeyField = QStringLiteral("UOGK_ID");
    // Adding a participant starts from the list of persons and not from an empty record dialog, so
    // the tab's own add action is redirected.
    tabUczestnicy->actDodajExecute = [this] { DodajUczestnika(); };
    tabUczestnicy->actPoprawExecute = [this] { PoprawUczestnika(); };
    auto* pmnUczestnicy = new QMenu(tabUczestnicy);
    actPrtListaUczestnikow = pmnUczestnicy->addAction(u(spec.participantsPrintCaption));
    actPrtListaUczestnikow->setObjectName(QStringLiteral("actPrtListaUczestnikow"));
    actPrtOcenyFrekwencje = pmnUczestnicy->addAction(u("&Oceny i frekwencje"));
    actPrtOcenyFrekwencje->setObjectName(QStringLiteral("actPrtOcenyFrekwencje"));
    // The lambda runs long after the constructor has returned, so it reads the print's name from
    // the member m_spec and not from the parameter. An exception must not escape from a slot into
    // Qt's event loop, hence RunGuarded around the work.
    connect(actPrtListaUczestnikow, &QAction::triggered, this, [this] { RunGuarded([this] { Print(m_spec.participantsPrint); }); });
    connect(actPrtOcenyFrekwencje, &QAction::triggered, this, [this] { RunGuarded([this] { Print(m_spec.gradesPrint); }); });
    {
        TKtchTab* t = tabUczestnicy;
        TbcListWindow::Lay(t->tlbrMain, {t->DataSetFirst1, t->DataSetPrior1, t->DataSetNext1, t->DataSetLast1, nullptr,
                                         t->actSearch, nullptr, t->actDodaj, t->actPopraw, t->actAUUsun, nullptr,
                                         t->DataSetRefresh1, nullptr});
        btnWydrukUczestnikow = printButton(t->tlbrMain, QStringLiteral("btnWydrukUczestnikow"),
                                           u("&Wydruk listy uczestników"), pmnUczestnicy);
        // The button's body triggers the same action as the first entry of its menu, so there is a
        // single path to this print.
        connect(btnWydrukUczestnikow, &QToolButton::clicked, actPrtListaUczestnikow, &QAction::trigger);
        TbcListWindow::Lay(t->pmnGrid, {t->actDodaj, t->actPopraw, t->actAUUsun, nullptr, t->DataSetRefresh1});
    }
    pgcMain->addTab(tabUczestnicy, u("Uczestnicy"));

    // "Lekcje"
    tabLekcje = new TKtchTab(u("&Lekcje"), pgcMain);
    tabLekcje->setObjectName(QStringLiteral("tabLekcje"));
    // The start comes first because the tab sorts by column 0. It shows the day only; the hours
    // come from the calculated columns beside it.
    tabLekcje->SetColumns({{.field = QStringLiteral("LEK_DT_ROZP"), .title = u("Data"), .width = 90},
                           {.field = QStringLiteral("CLC_CZAS_ROZP"), .title = u("Czas rozp."), .width = 70,
                            .alignment = Qt::AlignCenter},
                           {.field = QStringLiteral("CLC_CZAS_ZAK"), .title = u("Czas zak."), .width = 70,
                            .alignment = Qt::AlignCenter},
                           {.field = QStringLiteral("LEK_TEMAT"), .title = u("Temat"), .width = 260},
                           {.field = QStringLiteral("LEK_NAUCZYCIEL"), .title = u("Prowadzący"), .width = 150},
                           {.field = QStringLiteral("LKTCH_NAZWA"), .title = u("Sala katechetyczna"), .width = 140},
                           {.field = QStringLiteral("CLC_F_PRZEPROW"), .title = u("Przeprowadzono"), .width = 100,
                            .alignment = Qt::AlignCenter},
                           {.field = QStringLiteral("LEK_ID"), .title = u("Nr sys."), .width = 60}});
    tabLekcje->SetDataSet(dmfGrKtch1->qryLekcje);
    tabLekcje->RefreshKeyField = QStringLiteral("LEK_ID");
    tabLekcje->actSearch->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    tabLekcje->actDodajExecute = [this] { DodajLekcje(); };
    tabLekcje->actPoprawExecute = [this] { PoprawLekcje(); };
    // Made before the double click handler, the toolbar and the context menu, which all refer to
    // it.
    actListaObecnosci = tabLekcje->MakeAction(QStringLiteral("actListaObecnosci"), u("Lista obecności"),
                                              u("Lista obecności oraz oceny uczestników lekcji"), {},
                                              [this] { ListaObecnosci(); });
    // A double click on a lesson opens its attendance, not its edit dialog. It goes through the
    // action, as the toolbar and the menu do.
    tabLekcje->grdMainDblClick = [this] { actListaObecnosci->trigger(); };
    auto* pmnLekcje = new QMenu(tabLekcje);
    actPrtListaLekcji = pmnLekcje->addAction(u("&Wydruk listy lekcji"));
    actPrtListaLekcji->setObjectName(QStringLiteral("actPrtListaLekcji"));
    connect(actPrtListaLekcji, &QAction::triggered, this, [this] { RunGuarded([this] { Print(m_spec.lessonsPrint); }); });
    {
        TKtchTab* t = tabLekcje;
        TbcListWindow::Lay(t->tlbrMain, {t->DataSetFirst1, t->DataSetPrior1, t->DataSetNext1, t->DataSetLast1, nullptr,
                                         t->actSearch, nullptr, t->actDodaj, t->actPopraw, t->actAUUsun, nullptr,
                                         t->DataSetRefresh1, nullptr, actListaObecnosci, nullptr});
        btnWydrukLekcji = printButton(t->tlbrMain, QStringLiteral("btnWydrukLekcji"), u("&Wydruk listy lekcji"),
                                      pmnLekcje);
        connect(btnWydrukLekcji, &QToolButton::clicked, actPrtListaLekcji, &QAction::trigger);
        TbcListWindow::Lay(t->pmnGrid, {actListaObecnosci, nullptr, t->actDodaj, t->actPopraw, t->actAUUsun});
    }
    pgcMain->addTab(tabLekcje, u("Lekcje"));
    // The keys belong to the tab shown: its grid takes the focus.
    connect(pgcMain, &QTabWidget::currentChanged, this, [this](int index) {
        // Without a current tab the index is -1 and widget() returns null, which the cast passes
        // on as null. The connection is made after both tabs were added, so building the window
        // does not move the focus.
        if (auto* tab = qobject_cast<TbcListWindow*>(pgcMain->widget(index)))
            tab->grdMain->setFocus();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlGrupa);
    layout->addWidget(pgcMain, 1);

    // The group and its lists are read now; each list is ordered when its tab first shows.
    RunGuarded([&] { dmfGrKtch1->OpenGroup(groupId); });
    pgcMain->setCurrentWidget(tabUczestnicy);
    resize(1000, 600);
}

void TbcGrupaKtch::DodajUczestnika()
{
    Dataset* p = dmfGrKtch1->qryUczest;
    // Without a group the new row would have no UOGK_GK_ID, so nothing is begun at all.
    if (dmfGrKtch1->GroupId() == 0)
        return;
    OpenIfClosed(p);
    // The row is begun before the person is chosen. The insert hook gives it its key and its
    // group, and the choice is then copied into this same row.
    p->append();
    const QVariant chosen = RunModalForm(QStringLiteral("TOsobyLW"), this);
    // Only UOGK_O_ID is a column of the participation's own table. The names and birth data go
    // into joined columns, so that the new row shows them without another read.
    if (!CopyChosen(p, chosen,
                    {{QStringLiteral("O_ID"), QStringLiteral("UOGK_O_ID")},
                     {QStringLiteral("O_NAZWISKO"), QStringLiteral("O_NAZWISKO")},
                     {QStringLiteral("O_IMIE1"), QStringLiteral("O_IMIE1")},
                     {QStringLiteral("O_IMIE2"), QStringLiteral("O_IMIE2")},
                     {QStringLiteral("O_DATA_UR"), QStringLiteral("O_DATA_UR")},
                     {QStringLiteral("O_MIEJSCE_UR"), QStringLiteral("O_MIEJSCE_UR")}})) {
        // Nobody was chosen: the row begun above is withdrawn, so that no participation without a
        // person remains.
        p->cancel();
        return;
    }
    try {
        p->post();
    } catch (...) {
        CancelIfEditing(p);  // nothing was typed: the failure shown, no half-made row stays
        throw;
    }
    CancelIfEditing(p);
}

void TbcGrupaKtch::PoprawUczestnika()
{
    // No test for a group is needed: without one the participant list is empty, and
    // runRecordDialog() returns before it edits anything.
    runRecordDialog(new TUczestnikKtch(this), dmfGrKtch1, dmfGrKtch1->qryUczest, false, QStringLiteral("UOGK_ID"));
}

void TbcGrupaKtch::DodajLekcje()
{
    // When adding, runRecordDialog() accepts an empty list, so the missing group has to be caught
    // here. Otherwise the lesson would be begun with an empty LEK_GK_ID.
    if (dmfGrKtch1->GroupId() == 0)
        return;
    runRecordDialog(new TLekcja(this), dmfGrKtch1, dmfGrKtch1->qryLekcje, true, QStringLiteral("LEK_ID"));
}

void TbcGrupaKtch::PoprawLekcje()
{
    runRecordDialog(new TLekcja(this), dmfGrKtch1, dmfGrKtch1->qryLekcje, false, QStringLiteral("LEK_ID"));
}

void TbcGrupaKtch::ListaObecnosci()
{
    Dataset* l = dmfGrKtch1->qryLekcje;
    // The attendance window works on the current lesson, so there has to be one.
    if (!l->isActive() || l->isEmpty())
        return;
    // The window lives on the stack and shares this window's module. When the method returns, its
    // destructor closes the attendance list, and the next lesson starts with a fresh one.
    TListaObecnosci window(dmfGrKtch1, this);
    ExecModal(window);
}

void TbcGrupaKtch::Print(const char* printName)
{
    const int id = dmfGrKtch1->GroupId();
    if (id == 0)
        return;
    Dataset* g = dmfGrKtch1->qryGk1;
    // The group's identifier, name and leader are read here once and handed over, so the print
    // does not depend on this window's dataset.
    const TIdName group{id, g->text(QStringLiteral("GK_NAZWA"))};
    const QString leader = g->text(QStringLiteral("GK_PROWADZACY"));
    // The lambda gets the print dialog before it is used and gives it the group; the cast passes
    // over a dialog of another class. It captures local variables by reference, so it must have
    // run by the time this method ends.
    ShowPrintForm(QString::fromLatin1(printName), [&](TbcPrintDlg& dialog) {
        if (auto* print = qobject_cast<TprtGrpKtch*>(&dialog))
            print->SetGroup(group, leader);
    });
}

// ---------------------------------------------------------------------------------------
// Lesson, participant and grade dialogs

TLekcja::TLekcja(QWidget* owner) : TbcDbDialogT1(owner)
{
    setObjectName(QStringLiteral("TLekcja"));
    setWindowTitle(u("Lekcja"));
    using K = TFieldKind;
    // The date control and the start time control share the field LEK_DT_ROZP, so together they
    // edit one moment. A change in either sets the end again through the module's hook: moving a
    // 17:00 start to 18:30 makes the end 19:15, whatever was typed there before. An end of one's
    // own therefore has to be entered after the start. The end has a time control only, and its
    // day comes from that hook.
    AddFields({
        {.name = "edtData", .caption = "Data:", .field = "LEK_DT_ROZP", .kind = K::Date, .hint = "Data lekcji"},
        {.name = "edtCzasRozp", .caption = "Czas rozp.:", .field = "LEK_DT_ROZP", .kind = K::Time,
         .hint = "Godzina rozpoczęcia lekcji", .row = 1},
        {.name = "edtCzasZak", .caption = "Czas zak.:", .field = "LEK_DT_ZAK", .kind = K::Time,
         .hint = "Godzina zakończenia lekcji", .row = 1, .column = 3},
        {.name = "cbxSala", .caption = "Sala katechetyczna:", .field = "LEK_LKTCH_ID", .kind = K::Lookup,
         .hint = "Sala, w której odbywa się lekcja", .row = 2, .span = 3, .lookup = &Lists::LokaleKatechetyczne},
        {.name = "edtTemat", .caption = "Temat", .field = "LEK_TEMAT", .kind = K::Edit, .hint = "Temat lekcji",
         .row = 3, .span = 3},
        {.name = "cbxProwadzacy", .caption = "Prowadzący:", .field = "LEK_NAUCZYCIEL", .kind = K::Combo,
         .hint = "Prowadzący lekcję", .row = 4, .span = 3, .names = Lists::PriestNames},
        {.name = "chkPrzeprowadzono", .caption = "Lekcję przeprowadzono", .field = "LEK_F_PRZEPROWADZONO",
         .kind = K::Check, .row = 5, .span = 3},
    });
    resize(520, 260);
}

TUczestnikKtch::TUczestnikKtch(QWidget* owner) : TbcDbDialogT1(owner)
{
    setObjectName(QStringLiteral("TUczestnikKtch"));
    setWindowTitle(u("Uczestnik katechezy"));
    using K = TFieldKind;
    // The display-only fields are calculated or belong to the joined person. They change when
    // another person is picked and cannot be typed over.
    AddFields({
        {.name = "edtUczestnik", .caption = "Uczestnik:", .field = "CLC_UCZESTNIK", .kind = K::Edit, .span = 3,
         .displayOnly = true},
        {.name = "edtDataUr", .caption = "Data i miejsce urodzenia:", .field = "O_DATA_UR", .kind = K::Date, .row = 1,
         .displayOnly = true},
        {.name = "edtMiejsceUr", .caption = "", .field = "O_MIEJSCE_UR", .kind = K::Edit, .row = 1, .column = 2,
         .span = 2, .displayOnly = true},
        {.name = "cbxOcena", .caption = "Ocena końcowa:", .field = "UOGK_OWN_ID", .kind = K::Lookup,
         .hint = "Ocena końcowa uczestnika", .row = 2, .lookup = &Lists::OcenyWynikowNauczania},
        {.name = "edtFrekwencja", .caption = "Frekwencja:", .field = "UOGK_FREKWENCJA_PROC", .kind = K::Edit,
         .hint = "Frekwencja uczestnika w procentach", .row = 3},
        {.name = "edtNotatka", .caption = "Notatka:", .field = "UOGK_NOTATKA", .kind = K::Memo, .row = 4, .span = 4},
    });
    // The extra controls go into the same grid as the fields, so their rows and columns have to
    // agree with the .row and .column values above: row 0 is the person, row 2 the final grade and
    // row 3 the attendance rate. Moving a field means moving its button too.
    QGridLayout* grid = FieldGrid();
    btnUczestnik = new QPushButton(QStringLiteral("..."), pnlClient);
    btnUczestnik->setObjectName(QStringLiteral("btnUczestnik"));
    btnUczestnik->setToolTip(u("Wybierz osobę "));
    // Push buttons in a dialog are auto-default in Qt, so Enter could press this one and open the
    // list of persons. The other two buttons are set the same way for the same reason.
    btnUczestnik->setAutoDefault(false);
    grid->addWidget(btnUczestnik, 0, 4, Qt::AlignLeft);
    btnSrednia = new QPushButton(u("Wylicz średnią arytmetyczną ocen"), pnlClient);
    btnSrednia->setObjectName(QStringLiteral("btnSrednia"));
    btnSrednia->setAutoDefault(false);
    grid->addWidget(btnSrednia, 2, 2);
    edtSrednia = new QLineEdit(pnlClient);
    edtSrednia->setObjectName(QStringLiteral("edtSrednia"));
    SetReadOnlyLook(edtSrednia);
    edtSrednia->setMaximumWidth(70);
    // Stays hidden until WyliczSrednia() has a mean to show, so an empty box is not taken for a
    // result.
    edtSrednia->hide();
    grid->addWidget(edtSrednia, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("%"), pnlClient), 3, 2, Qt::AlignLeft);
    btnFrekwencja = new QPushButton(u("Wylicz frekwencję"), pnlClient);
    btnFrekwencja->setObjectName(QStringLiteral("btnFrekwencja"));
    btnFrekwencja->setAutoDefault(false);
    grid->addWidget(btnFrekwencja, 3, 3);
    connect(btnUczestnik, &QPushButton::clicked, this, [this] { RunGuarded([this] { WybierzOsobe(); }); });
    connect(btnSrednia, &QPushButton::clicked, this, [this] { RunGuarded([this] { WyliczSrednia(); }); });
    connect(btnFrekwencja, &QPushButton::clicked, this, [this] { RunGuarded([this] { WyliczFrekwencje(); }); });
    resize(620, 300);
}

void TUczestnikKtch::WybierzOsobe()
{
    // The person already in the record is passed to the list as startId. The copied fields are the
    // same as in TbcGrupaKtch::DodajUczestnika(), and the two lists have to be kept in step: a
    // field left out here would go on showing the previous person's data.
    PickInto(DataSet(), QStringLiteral("UOGK_O_ID"),
             [this](int startId) { return RunModalForm(QStringLiteral("TOsobyLW"), this, startId); },
             {{QStringLiteral("O_ID"), QStringLiteral("UOGK_O_ID")},
              {QStringLiteral("O_NAZWISKO"), QStringLiteral("O_NAZWISKO")},
              {QStringLiteral("O_IMIE1"), QStringLiteral("O_IMIE1")},
              {QStringLiteral("O_IMIE2"), QStringLiteral("O_IMIE2")},
              {QStringLiteral("O_DATA_UR"), QStringLiteral("O_DATA_UR")},
              {QStringLiteral("O_MIEJSCE_UR"), QStringLiteral("O_MIEJSCE_UR")}});
}

void TUczestnikKtch::WyliczSrednia()
{
    auto* module = qobject_cast<TdmfGrKtch1*>(Context());
    Dataset* d = DataSet();
    // The cast gives null when the dialog was bound without this module, and the button then does
    // nothing.
    if (!module || !d)
        return;
    const double mean = module->LiczSredniaOcene(d->intValue(QStringLiteral("UOGK_GK_ID")),
                                                 d->intValue(QStringLiteral("UOGK_ID")));
    // The mean is only displayed, as a help in choosing the final grade; no field of the record is
    // changed. A participant without grades gets a mean of 0, shown as "0,00".
    edtSrednia->setText(MeanGradeText(mean));
    edtSrednia->show();
}

void TUczestnikKtch::WyliczFrekwencje()
{
    auto* module = qobject_cast<TdmfGrKtch1*>(Context());
    Dataset* d = DataSet();
    if (!module || !d)
        return;
    // Both identifiers come from the record in the dialog: the group and the participation, not
    // the person.
    const std::optional<double> rate = module->LiczFrekwencje(d->intValue(QStringLiteral("UOGK_GK_ID")),
                                                              d->intValue(QStringLiteral("UOGK_ID")));
    if (!rate) {
        // No lesson held yet: there is no rate to give, and the one kept stays.
        ShowInfo(u("Grupa nie ma jeszcze żadnej przeprowadzonej lekcji: frekwencji nie można wyliczyć."));
        return;
    }
    // A value can be set only while the record is being edited. The rate is stored as a plain
    // number, so lessons held later do not change it until it is computed again. It can also be
    // typed by hand in the same field.
    EnsureEdit(d);
    d->setValue(QStringLiteral("UOGK_FREKWENCJA_PROC"), *rate);
}

TOcena::TOcena(QWidget* owner) : TbcDbDialogT1(owner)
{
    setObjectName(QStringLiteral("TOcena"));
    setWindowTitle(u("Ocena"));
    using K = TFieldKind;
    // The numeric value is display only. It is filled by the module's hook on OUL_OWN_ID as soon
    // as a grade is chosen from the list.
    AddFields({
        {.name = "cbxOcena", .caption = "Ocena:", .field = "OUL_OWN_ID", .kind = K::Lookup, .hint = "Ocena słownie",
         .lookup = &Lists::OcenyWynikowNauczania},
        {.name = "edtOcenaLicz", .caption = "", .field = "OWN_OCENA_LICZ", .kind = K::Edit, .hint = "Ocena liczbowo",
         .column = 2, .displayOnly = true},
        {.name = "edtOpis", .caption = "Opis:", .field = "OUL_OPIS", .kind = K::Edit, .hint = "Za co wystawiono ocenę",
         .row = 1, .span = 2},
    });
    resize(420, 140);
}

// ---------------------------------------------------------------------------------------
// The attendance window

TListaObecnosci::TListaObecnosci(TdmfGrKtch1* module, QWidget* owner) : QDialog(owner), m_module(module)
{
    setObjectName(QStringLiteral("TListaObecnosci"));
    setWindowTitle(u("Lista obecności oraz oceny "));

    lstObecnosci = new TbcListWindow(TListKind::Browse, u("Lista obecności"), this);
    lstObecnosci->setObjectName(QStringLiteral("lstObecnosci"));
    // The participant's name stands first because showEvent() sorts and searches by column 0.
    lstObecnosci->SetColumns({{.field = QStringLiteral("CLC_UCZESTNIK_I"), .title = u("Uczestnik"), .width = 240},
                              {.field = QStringLiteral("CLC_F_OBECNY"), .title = u("Obecny"), .width = 60,
                               .alignment = Qt::AlignCenter}});
    lstObecnosci->grdMain->setRowSelect(true);
    lstObecnosci->SetDataSet(module->qryLstObec);
    lstObecnosci->DataSetRefresh1->setShortcut({});  // Ctrl+O marks presence here
    actUstawAktywny = lstObecnosci->MakeAction(QStringLiteral("actUstawAktywny"), u("Obecny"),
                                               u("Ustaw aktywny"), QStringLiteral("Ctrl+O"), [this] { UstawAktywny(); });
    {
        TbcListWindow* t = lstObecnosci;
        TbcListWindow::Lay(t->tlbrMain, {t->DataSetFirst1, t->DataSetPrior1, t->DataSetNext1, t->DataSetLast1, nullptr,
                                         t->actSearch, nullptr, actUstawAktywny});
        // The context menu has an entry of its own with a different caption, which passes its
        // click on to the action of the toolbar.
        auto* item = t->pmnGrid->addAction(u("Ustaw aktywny"));
        connect(item, &QAction::triggered, actUstawAktywny, &QAction::trigger);
        t->grdMainDblClick = [this] { actUstawAktywny->trigger(); };
    }

    lstOceny = new TbcListWindow(TListKind::Edit, u("Oceny"), this);
    lstOceny->setObjectName(QStringLiteral("lstOceny"));
    lstOceny->SetColumns({{.field = QStringLiteral("OWN_OCENA_SLO"), .title = u("Ocena słownie"), .width = 105},
                          {.field = QStringLiteral("OWN_OCENA_LICZ"), .title = u("Ocena liczbowo"), .width = 95},
                          {.field = QStringLiteral("OUL_OPIS"), .title = u("Opis"), .width = 150}});
    lstOceny->grdMain->setRowSelect(true);
    lstOceny->SetDataSet(module->qryOceny);
    lstOceny->actDodaj->setText(u("Dodaj"));
    lstOceny->actPopraw->setText(u("Popraw"));
    lstOceny->actAUUsun->setText(u("Usuń"));
    // Goes through runGradeDialog() and not straight to the record dialog, because the attendance
    // row must be saved before a grade can refer to it.
    lstOceny->actDodajExecute = [this] { runGradeDialog(true); };
    lstOceny->actPoprawExecute = [this] { runGradeDialog(false); };
    {
        TbcListWindow* t = lstOceny;
        TbcListWindow::Lay(t->tlbrMain, {t->DataSetFirst1, t->DataSetPrior1, t->DataSetNext1, t->DataSetLast1, nullptr,
                                         t->actDodaj, t->actPopraw, t->actAUUsun});
    }

    btnZamknij = new QPushButton(u("&Zamknij"), this);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    // Keeps Enter, pressed while working in one of the lists, from closing the window.
    btnZamknij->setAutoDefault(false);
    // QDialog's accept() calls done(), which is overridden below, so this button also saves the
    // row still being edited.
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(new QLabel(u("Oceny:"), right));
    rightLayout->addWidget(lstOceny, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnZamknij);
    rightLayout->addLayout(bottom);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lstObecnosci, 3);
    layout->addWidget(right, 2);
    resize(900, 480);
}

TListaObecnosci::~TListaObecnosci()
{
    if (!m_module)
        return;
    // An exception that leaves a destructor ends the program, so the cleanup is wrapped as a
    // whole.
    try {
        // The grade goes first because it is the detail: its attendance row is still there while
        // it is cancelled. Only then is the attendance row cancelled and the list closed. After a
        // normal close, done() has saved both and there is nothing to cancel.
        CancelIfEditing(m_module->qryOceny);
        CancelIfEditing(m_module->qryLstObec);
        m_module->qryLstObec->close();  // the grades follow
    } catch (const std::exception&) {
        // Nothing is left to tell the user about a window that is gone.
    }
}

void TListaObecnosci::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the window becomes visible again; the list is filled on the
    // first one only.
    if (m_filled || !m_module)
        return;
    // Set before the reading, so that a failed read is not repeated at the next show event.
    m_filled = true;
    RunGuarded([this] {
        // Comes first, because it makes the missing rows and opens the list that the steps below
        // sort and position. Opening the attendance also brings the grades of its current row.
        m_module->OpenAttendance();
        lstObecnosci->Prepare();
        lstObecnosci->SearchColumn = GridSortAndSearchBy(lstObecnosci->grdMain, 0);
        // After sorting, the cursor goes to the top row, so the grades beside the list are those
        // of the first participant shown.
        m_module->qryLstObec->first();
        lstOceny->Prepare();
        // The grades are opened through their master and not by a call here, so they are sorted
        // only if they did open.
        if (m_module->qryOceny->isActive())
            lstOceny->SearchColumn = GridSortAndSearchBy(lstOceny->grdMain, 0);
    });
    lstObecnosci->UpdateActions();
    lstOceny->UpdateActions();
    lstObecnosci->grdMain->setFocus();
}

void TListaObecnosci::UstawAktywny()
{
    Dataset* a = m_module ? m_module->qryLstObec : nullptr;
    if (!a || !a->isActive() || a->isEmpty())
        return;
    EnsureEdit(a);
    // Works as a switch: 0 becomes 1 and any other value becomes 0, so a second Ctrl+O takes the
    // presence back. The change is not posted here; runGradeDialog() and done() save a row that is
    // still being edited.
    a->setValue(QStringLiteral("UOL_F_OBECNY"), a->intValue(QStringLiteral("UOL_F_OBECNY")) == 0 ? 1 : 0);
}

void TListaObecnosci::runGradeDialog(bool insert)
{
    Dataset* a = m_module->qryLstObec;
    // Both adding and editing a grade need a participant's row to be current, so an empty
    // attendance list ends the method here.
    if (!a->isActive() || a->isEmpty())
        return;
    PostIfEditing(a);  // the grade belongs to a saved attendance row
    // Only the grades are read again afterwards; the attendance list keeps its rows and its
    // position, and with it the participant being graded.
    runRecordDialog(new TOcena(this), m_module, m_module->qryOceny, insert, QStringLiteral("OUL_ID"));
}

// The Zamknij button, Escape and the window's close box all arrive here through QDialog, so each
// way of leaving saves the pending row and none discards it.
void TListaObecnosci::done(int result)
{
    if (m_module) {
        // A row that cannot be saved keeps the window open; the dataset has told why.
        try {
            // The attendance row is posted before the grade because it is the master: the grade
            // refers to it by UOL_ID.
            PostIfEditing(m_module->qryLstObec);
            PostIfEditing(m_module->qryOceny);
        } catch (const AbortOperation&) {
            // AbortOperation means that the user has already seen a message, so nothing more is
            // shown. Its handler stands before the general one, which would report the failure a
            // second time.
            return;
        } catch (const std::exception& failure) {
            ShowFailure(failure);
            return;
        }
        // A save can also be refused without an exception reaching this point. A row still in edit
        // state shows it, and the window stays open in that case too.
        if (m_module->qryLstObec->isEditing() || m_module->qryOceny->isEditing())
            return;
    }
    // Reached only when nothing is left unsaved, or when there is no module to save to.
    QDialog::done(result);
}

}  // namespace olvex
