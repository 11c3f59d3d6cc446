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
#include "forms/dbgrid.h"
#include "forms/exportcsv.h"
#include "forms/listactions.h"
#include "forms/modal.h"

namespace olvex {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

void guarded(const std::function<void()>& body)
{
    try {
        body();
    } catch (const AbortOperation&) {
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The list window

TbcKsiega::TbcKsiega(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Księga"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tlbrMain = new QToolBar(this);
    tlbrMain->setObjectName(QStringLiteral("tlbrMain"));
    tlbrMain->setIconSize(QSize(24, 24));
    grdMain = new DbGrid(this);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    grdMain->setRowSelect(true);
    grdMain->setEditable(false);
    grdMain->setSortOnTitleClick(false);
    layout->addWidget(tlbrMain);
    layout->addWidget(grdMain, 1);

    auto* st = style();
    using namespace ListCommands;
    DataSetFirst1 = MakeAction(First, [this] { m_dataset->first(); });
    DataSetPrior1 = MakeAction(Prior, [this] { m_dataset->prior(); });
    DataSetNext1 = MakeAction(Next, [this] { m_dataset->next(); });
    DataSetLast1 = MakeAction(Last, [this] { m_dataset->last(); });
    actSearch = MakeAction(Search, [this] { ShowSearchDialog(this, m_dataset, SearchColumn); });
    actDodaj = MakeAction(Add, [this] { RunIfSet(actDodajExecute); });
    actPopraw = MakeAction(Change, [this] { RunIfSet(actPoprawExecute); });
    actAUUsun = MakeAction(Delete, [this] { DeleteWithConfirm(m_dataset); });
    DataSetRefresh1 = MakeAction(Refresh, [this] { m_dataset->refresh(); });

    tlbrMain->addAction(DataSetFirst1);
    tlbrMain->addAction(DataSetPrior1);
    tlbrMain->addAction(DataSetNext1);
    tlbrMain->addAction(DataSetLast1);
    tlbrMain->addSeparator();
    tlbrMain->addAction(actSearch);
    tlbrMain->addSeparator();
    tlbrMain->addAction(actDodaj);
    tlbrMain->addAction(actPopraw);
    tlbrMain->addAction(actAUUsun);
    tlbrMain->addSeparator();
    tlbrMain->addAction(DataSetRefresh1);
    tlbrMain->addSeparator();
    pmnPrint = new QMenu(this);
    pmnPrint->setObjectName(QStringLiteral("pmnPrint"));
    btnPrint = new QToolButton(tlbrMain);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setToolTip(QStringLiteral("Wydruki z Księgi"));
    btnPrint->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    btnPrint->setIconSize(QSize(24, 24));
    btnPrint->setMenu(pmnPrint);
    btnPrint->setPopupMode(QToolButton::InstantPopup);
    QAction* printButton = tlbrMain->addWidget(btnPrint);
    printButton->setObjectName(QStringLiteral("actPrintButton"));
    printButton->setVisible(false);
    btnPrint->setEnabled(false);

    mnuKsiega = new QMenu(QStringLiteral("&Księga"), this);
    mnuKsiega->setObjectName(QStringLiteral("mnuKsiega"));
    mnuKsiega->addAction(DataSetFirst1);
    mnuKsiega->addAction(DataSetPrior1);
    mnuKsiega->addAction(DataSetNext1);
    mnuKsiega->addAction(DataSetLast1);
    mnuKsiega->addSeparator();
    mnuKsiega->addAction(actSearch);
    mnuKsiega->addSeparator();
    mnuKsiega->addAction(actDodaj);
    mnuKsiega->addAction(actPopraw);
    mnuKsiega->addAction(DataSetRefresh1);
    AddExportCommand(this, grdMain, mnuKsiega);

    pmnGrid = new QMenu(this);
    pmnGrid->addAction(actPopraw);
    pmnGrid->addSeparator();
    pmnGrid->addAction(actAUUsun);
    grdMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdMain, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmnGrid->popup(grdMain->viewport()->mapToGlobal(at)); });
    connect(grdMain, &QAbstractItemView::doubleClicked, this, [this] {
        if (actPopraw->isEnabled())
            actPopraw->trigger();
    });
    connect(grdMain, &DbGrid::titleClicked, this, [this](int column) {
        guarded([&] {
            SortByColumn(column);
            SearchColumn = SearchDataOfColumn(grdMain, column);
        });
    });
    UpdateActions();
}

TbcKsiega::~TbcKsiega()
{
    for (const auto& c : m_connections)
        disconnect(c);
    if (m_dataset)
        CloseIfActive(m_dataset);
}

QAction* TbcKsiega::MakeAction(const TListCommand& command, std::function<void()> handler)
{
    return connectAction(AddWindowAction(this, command), std::move(handler));
}

QAction* TbcKsiega::connectAction(QAction* act, std::function<void()> handler)
{
    connect(act, &QAction::triggered, this, [this, handler] {
        if (m_dataset)
            guarded(handler);
        UpdateActions();
    });
    return act;
}

QAction* TbcKsiega::Action(const QString& name) const
{
    // The print button's action belongs to the tool bar.
    return findChild<QAction*>(name);
}

void TbcKsiega::SetRegister(QObject* module, Dataset* query)
{
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_module = module;
    m_dataset = query;
    grdMain->setDataset(query, m_columns);
    if (query) {
        auto update = [this] { UpdateActions(); };
        m_connections.push_back(connect(query, &Dataset::opened, this, update));
        m_connections.push_back(connect(query, &Dataset::closed, this, update));
        m_connections.push_back(connect(query, &Dataset::stateChanged, this, update));
        m_connections.push_back(connect(query, &Dataset::currentChanged, this, update));
    }
    UpdateActions();
}

void TbcKsiega::AddCenteredField(const QString& field)
{
    for (const QString& f : m_centered)
        if (sameName(f, field))
            return;
    m_centered << field;
    m_centered.sort(Qt::CaseInsensitive);
}

void TbcKsiega::SetColumns(std::vector<GridColumn> columns)
{
    m_columns = std::move(columns);
    grdMain->setColumns(m_columns);
}

void TbcKsiega::SetMenuCaption(const QString& caption)
{
    mnuKsiega->setTitle(caption);
}

QAction* TbcKsiega::AddPrintAction(const QString& name, const QString& caption, std::function<void()> handler)
{
    QAction* act = connectAction(AddWindowAction(this, name, caption), std::move(handler));
    pmnPrint->addAction(act);
    if (QAction* button = Action(QStringLiteral("actPrintButton")))
        button->setVisible(true);
    btnPrint->setEnabled(true);
    return act;
}

void TbcKsiega::UpdateActions()
{
    Dataset* d = m_dataset;
    const bool open = d && d->isActive();
    const bool modifiable = open && !d->isReadOnly();
    DataSetFirst1->setEnabled(open && !d->bof());
    DataSetPrior1->setEnabled(open && !d->bof());
    DataSetNext1->setEnabled(open && !d->eof());
    DataSetLast1->setEnabled(open && !d->eof());
    actSearch->setEnabled(open);
    actDodaj->setEnabled(modifiable);
    DataSetRefresh1->setEnabled(modifiable);
    actPopraw->setEnabled(modifiable && !d->isEditing());
    actAUUsun->setEnabled(modifiable && !d->isEmpty());
}

void TbcKsiega::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    guarded([this] { FormShow(); });
}

void TbcKsiega::FormShow()
{
    if (!m_dataset)
        return;
    GridCenterTitles(grdMain);
    GridCenterColumns(grdMain, m_centered);
    if (m_dataset->isActive()) {
        SortByColumn(0);
    } else {
        // The order is given before the register is read, so that the rows arrive sorted.
        OrderBy(0);
        m_dataset->open();
    }
    WidenToTitles();
    SearchColumn = SearchDataOfColumn(grdMain, 0);
    m_dataset->first();
    UpdateActions();
}

void TbcKsiega::WidenToTitles()
{
    // The registers give their widths in pixels of a smaller screen font than ours: a column
    // narrower than its title gets the room of the title, so that no title is cut.
    QHeaderView* header = grdMain->horizontalHeader();
    for (int c = 0; c < header->count(); ++c)
        if (!grdMain->isColumnHidden(c))
            grdMain->setColumnWidth(c, std::max(grdMain->columnWidth(c), header->sectionSizeHint(c)));
}

std::vector<SortKey> TbcKsiega::SortKeysFor(const QString& field, bool descending) const
{
    if (sameName(field, YearField) && !NumberField.isEmpty())
        return {{YearField.toUpper(), descending}, {NumberField.toUpper(), descending}};
    if (sameName(field, NumberField) && !YearField.isEmpty())
        return {{NumberField.toUpper(), descending}, {YearField.toUpper(), descending}};
    return {{field.toUpper(), descending}};
}

void TbcKsiega::SortByColumn(int column)
{
    Dataset* d = m_dataset;
    if (!d || d->state() != DatasetState::Browse)
        return;
    // The rows already fetched are put in the new order, as the title click of every other
    // list does; reading 20,000 entries with their eight joins again would take the server
    // several times longer than the sort. "&Refresh" and a closed entry window read anew.
    OrderBy(column);
}

void TbcKsiega::OrderBy(int column)
{
    Dataset* d = m_dataset;
    const QString field = grdMain->gridModel()->column(column).field;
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
    std::unique_ptr<TbcKsiegaPozycja> owned(entry);
    if (!m_dataset || !entry)
        return;
    entry->BindToDataSet(m_module, m_dataset);
    OpenIfClosed(m_dataset);
    if (insert || m_dataset->isEmpty())
        m_dataset->append();
    else
        m_dataset->edit();
    ExecModal(*entry);
    CancelIfEditing(m_dataset);
    owned.reset();
    RefreshRecord(m_dataset, KeyField);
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
