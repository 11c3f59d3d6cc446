/*
 * Runs a list window that sorts, searches and edits the entries of whatever dataset it is handed,
 * and sets up the dialog for a single entry. SetRegister attaches the dataset and its field names
 * before the window is shown; FormShow then orders, opens and positions it. Title clicks go
 * through SortByColumn to OrderBy, which keeps the sorted field in SortField and reads the
 * direction back from the dataset's own sort. Both entry commands meet in RunEntry, which puts the
 * dataset into insert or edit state, runs the dialog and cleans up after it.
 */
#include "forms/register.h"

#include <QAction>
#include <QHeaderView>
#include <QLayout>
#include <QMenu>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/msg/messages.h"
#include "core/records/records.h"
#include "core/records/registerdecl.h"
#include "forms/dbgrid.h"
#include "forms/exportcsv.h"
#include "forms/listactions.h"
#include "forms/modal.h"

namespace olvex {

namespace {

bool sameName(const QString& a, const QString& b)
{
    // An empty name matches nothing, not even another empty one, so an unset SortField never
    // passes for the clicked column.
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The list window

TbcKsiega::TbcKsiega(QWidget* parent) : TbcListWindow(TListKind::Edit, QStringLiteral("&Księga"), parent)
{
    setWindowTitle(QStringLiteral("Księga"));
    mnuKsiega = m_windowMenu;
    mnuKsiega->setObjectName(QStringLiteral("mnuKsiega"));
    grdMain->setRowSelect(true);
    grdMain->setEditable(false);
    // Title clicks are sorted by TitleClicked and OrderBy instead, which know the year and number
    // pairs and the mapped sort fields.
    grdMain->setSortOnTitleClick(false);

    pmnPrint = new QMenu(this);
    pmnPrint->setObjectName(QStringLiteral("pmnPrint"));
    btnPrint = new QToolButton(tlbrMain);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setToolTip(QStringLiteral("Wydruki z Księgi"));
    btnPrint->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btnPrint->setIconSize(QSize(24, 24));
    btnPrint->setMenu(pmnPrint);
    btnPrint->setPopupMode(QToolButton::InstantPopup);

    Lay(tlbrMain, {DataSetFirst1, DataSetPrior1, DataSetNext1, DataSetLast1, nullptr, actSearch, nullptr, actDodaj,
                   actPopraw, actAUUsun, nullptr, DataSetRefresh1, nullptr});
    // Inside a toolbar a widget is shown or hidden through the action that addWidget returns, not
    // by its own setVisible. The object name lets AddPrintAction find that action again.
    QAction* printButton = tlbrMain->addWidget(btnPrint);
    printButton->setObjectName(QStringLiteral("actPrintButton"));
    printButton->setVisible(false);
    btnPrint->setEnabled(false);
    Lay(mnuKsiega, {DataSetFirst1, DataSetPrior1, DataSetNext1, DataSetLast1, nullptr, actSearch, nullptr, actDodaj,
                    actPopraw, DataSetRefresh1});
    AddExportCommand(this, grdMain, mnuKsiega);
    Lay(pmnGrid, {actPopraw, nullptr, actAUUsun});
    // Until a dataset is attached this leaves the entry commands disabled.
    UpdateActions();
}

void TbcKsiega::SetRegister(QObject* module, Dataset* query)
{
    m_module = module;
    SetDataSet(query);
    // The year, number and key fields are those the register was declared with.
    if (const TRegisterNumbering* numbering = InstalledNumbering(query)) {
        // Without an installed numbering this block is skipped and the names the window was given
        // beforehand stay in force.
        YearField = QString::fromLatin1(numbering->yearField);
        NumberField = QString::fromLatin1(numbering->numberField);
        KeyField = QString::fromLatin1(numbering->keyField);
    }
}

void TbcKsiega::AddCenteredField(const QString& field)
{
    for (const QString& f : m_centered)
        if (sameName(f, field))
            return;
    m_centered << field;
    m_centered.sort(Qt::CaseInsensitive);
}

QAction* TbcKsiega::AddPrintAction(const QString& name, const QString& caption, std::function<void()> handler)
{
    QAction* act = MakeAction(name, caption, {}, {}, std::move(handler));
    pmnPrint->addAction(act);
    if (QAction* button = Action(QStringLiteral("actPrintButton")))
        button->setVisible(true);
    btnPrint->setEnabled(true);
    return act;
}

void TbcKsiega::UpdateActions()
{
    // The base class goes first, so that the states set below are the ones that last.
    TbcListWindow::UpdateActions();
    Dataset* d = DataSet();
    const bool open = d && d->isActive();
    const bool modifiable = open && !d->isReadOnly();
    actDodaj->setEnabled(modifiable);
    DataSetRefresh1->setEnabled(modifiable);
    // Stays enabled on an empty dataset, unlike deletion, because RunEntry turns a change into a
    // new entry there.
    actPopraw->setEnabled(modifiable && !d->isEditing());
    actAUUsun->setEnabled(modifiable && !d->isEmpty());
}

void TbcKsiega::TitleClicked(int column)
{
    SortByColumn(column);
    TbcListWindow::TitleClicked(column);
}

void TbcKsiega::FormShow()
{
    Dataset* d = DataSet();
    if (!d)
        return;
    GridCenterTitles(grdMain);
    GridCenterColumns(grdMain, m_centered);
    if (d->isActive()) {
        SortByColumn(0);
    } else {
        // The order is given before the register is read, so that the rows arrive sorted.
        OrderBy(0);
        d->open();
    }
    WidenToTitles();
    // The search starts on the same column the list is first ordered by.
    SearchColumn = SearchDataOfColumn(grdMain, 0);
    d->first();
    UpdateActions();
}

void TbcKsiega::WidenToTitles()
{
    // The registers give their widths in pixels of a smaller screen font than ours: a column
    // narrower than its title gets the room of the title, so that no title is cut.
    QHeaderView* header = grdMain->horizontalHeader();
    // Columns only grow: with a title needing 62 pixels, a width of 40 becomes 62 and a width of
    // 120 stays. Hidden columns are left alone.
    for (int c = 0; c < header->count(); ++c)
        if (!grdMain->isColumnHidden(c))
            grdMain->setColumnWidth(c, std::max(grdMain->columnWidth(c), header->sectionSizeHint(c)));
}

void TbcKsiega::SetSortFields(const QString& column, const QStringList& fields)
{
    m_sortFields.insert(column.toUpper(), fields);
}

// Fields set with SetSortFields win over the year and number pairing, and a field with neither
// sorts by itself. All keys share one direction: a descending click on the year gives year
// descending, then number descending.
std::vector<SortKey> TbcKsiega::SortKeysFor(const QString& field, bool descending) const
{
    if (const auto mapped = m_sortFields.constFind(field.toUpper()); mapped != m_sortFields.cend()) {
        std::vector<SortKey> keys;
        for (const QString& f : *mapped)
            keys.push_back({f.toUpper(), descending});
        return keys;
    }
    if (sameName(field, YearField) && !NumberField.isEmpty())
        return {{YearField.toUpper(), descending}, {NumberField.toUpper(), descending}};
    if (sameName(field, NumberField) && !YearField.isEmpty())
        return {{NumberField.toUpper(), descending}, {YearField.toUpper(), descending}};
    return {{field.toUpper(), descending}};
}

void TbcKsiega::SortByColumn(int column)
{
    Dataset* d = DataSet();
    // A row being edited or inserted blocks the sort, so the click leaves the order and SortField
    // as they were.
    if (!d || d->state() != DatasetState::Browse)
        return;
    // The rows already fetched are put in the new order, as the title click of every other
    // list does; reading 20,000 entries with their eight joins again would take the server
    // several times longer than the sort. "&Refresh" and a closed entry window read anew.
    OrderBy(column);
}

// Needs a dataset, which both callers have checked, and a valid column. The first call finds no
// sort and orders column 0 ascending; a second click on it gives descending; a click on another
// column then keeps descending, since only a repeated column flips the direction.
void TbcKsiega::OrderBy(int column)
{
    Dataset* d = DataSet();
    const QString field = grdMain->gridModel()->column(column).field;
    // The first sort key speaks for all of them, because SortKeysFor gives them the same
    // direction.
    const bool descending = !d->sort().empty() && d->sort().front().descending;
    if (!sameName(field, SortField)) {
        SortField = field;
        d->setSort(SortKeysFor(field, descending));
        GridMarkSortColumn(grdMain, column);
    } else {
        d->setSort(SortKeysFor(field, !descending));
    }
}

void TbcKsiega::OpenEntryForInsert(TbcKsiegaPozycja* entry)
{
    RunEntry(entry, true);
}

void TbcKsiega::OpenEntryForEdit(TbcKsiegaPozycja* entry)
{
    RunEntry(entry, false);
}

void TbcKsiega::RunEntry(TbcKsiegaPozycja* entry, bool insert)
{
    // Takes ownership before the checks, so the entry window is destroyed on the early return and
    // on an exception too.
    std::unique_ptr<TbcKsiegaPozycja> owned(entry);
    Dataset* d = DataSet();
    if (!d || !entry)
        return;
    // The window is bound before the dataset changes state, so it is already attached when append
    // or edit begins.
    entry->BindToDataSet(m_module, d);
    OpenIfClosed(d);
    if (insert || d->isEmpty())
        d->append();
    else
        d->edit();
    ExecModal(*entry);
    // A dialog closed without saving can leave the dataset in insert or edit state; that is
    // dropped before the record is read again.
    CancelIfEditing(d);
    // The bound window must be gone before the refresh, so that its fields do not follow the
    // record being reread.
    owned.reset();
    RefreshRecord(d, KeyField);
    UpdateActions();
}

// ---------------------------------------------------------------------------------------
// The entry window

TbcKsiegaPozycja::TbcKsiegaPozycja(QWidget* owner) : TbcRecordDialog(owner)
{
    setWindowTitle(QStringLiteral("Pozycja księgi"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    SetButtonHints();
    // The fields keep a margin from the window's edges, as in every register's form.
    layout()->setContentsMargins(9, 9, 9, 0);
}

}  // namespace olvex
