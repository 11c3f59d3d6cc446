/*
 * Assembles a list window from a tool bar, a grid, two menus and the standard commands, and keeps
 * the navigation, search, refresh and history commands in step with one dataset. A command made by
 * MakeAction runs its handler through RunGuarded and then calls UpdateActions, and the dataset's
 * signals lead to the same method, so the enabled states are worked out in one place. SetDataSet
 * and SetColumns may be called in either order, because the columns are remembered. Prepare,
 * normally reached from the first show, runs FormShow once and then completes the menus. The
 * destructor closes the dataset if it still exists.
 */
#include "forms/listwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QShowEvent>
#include <QToolBar>
#include <QStyle>
#include <QLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "core/msg/messages.h"
#include "core/records/records.h"
#include "forms/dbgrid.h"
#include "forms/listactions.h"
#include "forms/rowhistory.h"

namespace olvex {

TbcListWindow::TbcListWindow(TListKind kind, const QString& menuCaption, QWidget* parent) : QWidget(parent)
{
    tlbrMain = new QToolBar(this);
    tlbrMain->setObjectName(QStringLiteral("tlbrMain"));
    tlbrMain->setIconSize(QSize(24, 24));
    grdMain = new DbGrid(this);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    m_windowMenu = new QMenu(menuCaption, this);
    pmnGrid = new QMenu(this);
    pmnGrid->setObjectName(QStringLiteral("pmnGrid"));

    // Turns a Dataset method into a handler. The dataset is looked up when the command runs, not
    // captured, so the commands made here in the constructor work with whatever SetDataSet
    // installs later.
    auto onDataset = [this](void (Dataset::*step)()) {
        return [this, step] {
            if (m_dataset)
                (m_dataset.data()->*step)();
        };
    };
    using namespace ListCommands;
    DataSetFirst1 = MakeAction(First, onDataset(&Dataset::first));
    DataSetPrior1 = MakeAction(Prior, onDataset(&Dataset::prior));
    DataSetNext1 = MakeAction(Next, onDataset(&Dataset::next));
    DataSetLast1 = MakeAction(Last, onDataset(&Dataset::last));
    actSearch = MakeAction(Search, [this] {
        if (m_dataset && m_dataset->isActive())
            ShowSearchDialog(this, m_dataset, SearchColumn);
    });
    // Other kinds do not get these three actions, so code that uses them has to test the pointer
    // first, as the double-click handler below does.
    if (kind == TListKind::Edit) {
        // The member is read at the moment of the click, so a window may assign or replace
        // actDodajExecute after construction.
        actDodaj = MakeAction(Add, [this] { RunIfSet(actDodajExecute); });
        actPopraw = MakeAction(Change, [this] { RunIfSet(actPoprawExecute); });
        actAUUsun = MakeAction(Delete, [this] {
            if (m_dataset && m_dataset->isActive() && !m_dataset->isEmpty())
                DeleteWithConfirm(m_dataset);
        });
    }
    DataSetRefresh1 = MakeAction(Refresh, [this] {
        if (!m_dataset)
            return;
        // A plain refresh when no key field is set; otherwise the key goes along so that the
        // current row can be found again.
        if (RefreshKeyField.isEmpty())
            m_dataset->refresh();
        else
            RefreshAndRelocate(m_dataset, RefreshKeyField);
    });
    actHistoriaZmian = MakeAction(QString::fromLatin1(kRowHistoryAction), QString::fromUtf8(kRowHistoryCaption),
                                  QString::fromUtf8(kRowHistoryHint), {}, [this] { ShowRowHistory(this, m_dataset); });
    // The default reaction to a double click, replaceable by assignment. Going through the action
    // rather than calling actPoprawExecute means a disabled or hidden command stays out of reach
    // here too, and the action states are updated afterwards.
    grdMainDblClick = [this] {
        if (actPopraw && actPopraw->isEnabled() && actPopraw->isVisible())
            actPopraw->trigger();
    };

    grdMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdMain, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // For a scroll area such as the grid, Qt gives the position in viewport coordinates;
        // mapping from the grid itself would shift the menu by the headers.
        if (!pmnGrid->isEmpty())
            pmnGrid->popup(grdMain->viewport()->mapToGlobal(at));
    });
    connect(grdMain, &DbGrid::titleClicked, this, [this](int column) { RunGuarded([&] { TitleClicked(column); }); });
    connect(grdMain, &QAbstractItemView::doubleClicked, this, [this] { DoDblClick(); });

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(tlbrMain);
    m_layout->addWidget(grdMain, 1);
    // Must come after all the MakeAction calls, as UpdateActions uses its actions without testing
    // for null. With no dataset yet, it disables them.
    UpdateActions();
}

TbcListWindow::~TbcListWindow()
{
    // Before the closing below, so that the dataset's signals no longer call UpdateActions on a
    // window being destroyed.
    disconnectDataset();
    if (m_dataset) {
        // A destructor is noexcept by default, so an exception leaving it would end the program.
        try {
            CloseIfActive(m_dataset);
        } catch (const std::exception&) {
            // Nothing is left to tell the user about a window that is gone.
        }
    }
}

void TbcListWindow::disconnectDataset()
{
    for (const auto& connection : m_datasetConnections)
        disconnect(connection);
    // The list describes the current dataset only; SetDataSet fills it again.
    m_datasetConnections.clear();
}

// Null is accepted: the grid is emptied of its dataset and the commands are disabled. The previous
// dataset is only disconnected, not closed.
void TbcListWindow::SetDataSet(Dataset* dataset)
{
    disconnectDataset();
    m_dataset = dataset;
    grdMain->setDataset(dataset, m_columns);
    if (dataset) {
        // A long list shows its first rows while the rest arrive (see Dataset::setReadInSlices).
        dataset->setReadInSlices(true);
        auto update = [this] { UpdateActions(); };
        // The handles are kept because a lambda slot cannot be named in a later disconnect.
        // Without them a replaced dataset would go on updating this window.
        m_datasetConnections = {connect(dataset, &Dataset::opened, this, update),
                                connect(dataset, &Dataset::closed, this, update),
                                connect(dataset, &Dataset::currentChanged, this, update),
                                connect(dataset, &Dataset::stateChanged, this, update),
                                connect(dataset, &Dataset::rowInserted, this, update),
                                connect(dataset, &Dataset::rowRemoved, this, update),
                                connect(dataset, &Dataset::readFinished, this, update)};
    }
    UpdateActions();
}

void TbcListWindow::SetColumns(std::vector<GridColumn> columns)
{
    // Copied before the move below, since sizeHint and a later SetDataSet still need the columns.
    m_columns = columns;
    grdMain->setColumns(std::move(columns));
}

void TbcListWindow::SetMenuCaption(const QString& caption)
{
    m_windowMenu->setTitle(caption);
}

QAction* TbcListWindow::Action(const QString& name) const
{
    // Also the actions of the tool bar's own widgets (a register's print button).
    return findChild<QAction*>(name);
}

QAction* TbcListWindow::MakeAction(const QString& name, const QString& caption, const QString& hint,
                                   const QString& shortcut, std::function<void()> handler)
{
    return connectAction(AddWindowAction(this, name, caption, hint, shortcut), std::move(handler));
}

QAction* TbcListWindow::MakeAction(const TListCommand& command, std::function<void()> handler, const QString& name)
{
    return connectAction(AddWindowAction(this, command, name), std::move(handler));
}

// An empty handler leaves the action unconnected, for the caller to connect. A handler must not
// delete the window directly, because UpdateActions runs on it afterwards.
QAction* TbcListWindow::connectAction(QAction* act, std::function<void()> handler)
{
    if (handler)
        connect(act, &QAction::triggered, this, [this, handler] {
            RunGuarded(handler);
            UpdateActions();
        });
    return act;
}

QWidget* TbcListWindow::AddDetailsPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlDetails"));
    panel->setMinimumWidth(280);
    // The grid moves from the vertical layout into a row of its own with the panel, so this is
    // meant to be called once. Its stretch of 1 gives spare width to the grid, while the panel
    // keeps at least 280 pixels. The caller fills the returned panel.
    m_layout->removeWidget(grdMain);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(grdMain, 1);
    row->addWidget(panel);
    m_layout->addLayout(row, 1);
    return panel;
}

// A null entry means a separator: {DataSetFirst1, nullptr, actSearch} gives two commands with a
// line between them. A holder that is neither a menu nor a tool bar skips the null entries.
void TbcListWindow::Lay(QWidget* holder, std::initializer_list<QAction*> actions)
{
    auto* menu = qobject_cast<QMenu*>(holder);
    auto* bar = qobject_cast<QToolBar*>(holder);
    for (QAction* act : actions) {
        if (act)
            holder->addAction(act);
        else if (menu)
            menu->addSeparator();
        else if (bar)
            bar->addSeparator();
    }
}

void TbcListWindow::DoDblClick()
{
    if (grdMainDblClick)
        RunGuarded(grdMainDblClick);
}

void TbcListWindow::UpdateActions()
{
    Dataset* ds = m_dataset;
    // Every call on ds below stands behind this flag, so a null or closed dataset simply disables
    // the commands. On the first of several rows, with bof() true and eof() false, First and Prior
    // are off while Next and Last are on.
    const bool open = ds && ds->isActive();
    DataSetFirst1->setEnabled(open && !ds->bof());
    DataSetPrior1->setEnabled(open && !ds->bof());
    DataSetNext1->setEnabled(open && !ds->eof());
    DataSetLast1->setEnabled(open && !ds->eof());
    actSearch->setEnabled(open);
    DataSetRefresh1->setEnabled(open);
    // Offered only in the Browse state, so not while a record is being edited. The Add, Change and
    // Delete actions are not touched by this method.
    actHistoriaZmian->setEnabled(open && ds->state() == DatasetState::Browse && CanShowRowHistory(ds));
}

void TbcListWindow::TitleClicked(int column)
{
    // The grid sorts by itself while the dataset is browsing; the searched column follows
    // the click in any case.
    SearchColumn = SearchDataOfColumn(grdMain, column);
}

void TbcListWindow::Prepare()
{
    if (m_prepared)
        return;
    // Set before FormShow, so that a nested call returns at once and a failed FormShow is not
    // repeated at the next show.
    m_prepared = true;
    RunGuarded([this] { FormShow(); });
    // After the kind's own commands, in whatever order it laid them out.
    for (QMenu* menu : {m_windowMenu, pmnGrid})
        if (!menu->actions().contains(actHistoriaZmian)) {
            // Reached only if the menu lacks the history command; a window that placed it itself
            // keeps its place. The separator is left out of an empty menu, where it would divide
            // nothing.
            if (!menu->isEmpty())
                menu->addSeparator();
            menu->addAction(actHistoriaZmian);
        }
    UpdateActions();
}

// Wide enough for the visible columns without scrolling sideways, and never narrower than the tool
// bar. For example, a row header of 20, a frame of 1 and a scroll bar of 16 give 38; columns of
// 120 and 0, with a default section of 100, bring it to 258. The height is at least 380.
QSize TbcListWindow::sizeHint() const
{
    int columns = grdMain->verticalHeader()->width() + 2 * grdMain->frameWidth() +
                  grdMain->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (const GridColumn& column : m_columns)
        if (column.visible)
            columns += column.width > 0 ? column.width : grdMain->horizontalHeader()->defaultSectionSize();
    const QMargins around = layout() ? layout()->contentsMargins() : QMargins();
    const int width = std::max(tlbrMain->sizeHint().width(), columns) + around.left() + around.right();
    return QSize(width, std::max(QWidget::sizeHint().height(), 380));
}

void TbcListWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events also come when a hidden window returns; the focus is set only the first time, so
    // later shows leave it where the user had it.
    if (!m_prepared) {
        Prepare();
        grdMain->setFocus();
    }
}

void TbcListWindow::closeEvent(QCloseEvent* event)
{
    if (!CanClose()) {
        // An ignored close event keeps the window open. The base handler is skipped because it
        // would accept the event.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace olvex
