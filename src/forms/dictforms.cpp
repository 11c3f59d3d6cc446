#include "dictforms.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

#include "core/msg/messages.h"
#include "core/records/records.h"
#include "forms/dbgrid.h"
#include "forms/exportcsv.h"
#include "forms/listactions.h"
#include "forms/modal.h"

namespace olvex {

// ---------------------------------------------------------------------------------------
// TbcDictList

TbcDictList::TbcDictList(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TbcDictList"));
    setWindowTitle(QStringLiteral("Słownik"));

    tlbrMain = new QToolBar(this);
    tlbrMain->setObjectName(QStringLiteral("tlbrMain"));
    tlbrMain->setIconSize(QSize(24, 24));
    grdMain = new DbGrid(this);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    mnuSlownik = new QMenu(QStringLiteral("&Słownik"), this);
    mnuSlownik->setObjectName(QStringLiteral("mnuSlownik"));
    pmnGrid = new QMenu(this);
    pmnGrid->setObjectName(QStringLiteral("pmnGrid"));

    actDodajExecute = [this] { DoDodaj(); };
    actPoprawExecute = [this] { DoPopraw(); };
    grdMainDblClick = [this] { DoDblClick(); };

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
    actSearch = MakeAction(Search, [this] { actSearchExecute(); });
    actDodaj = MakeAction(Add, [this] { RunIfSet(actDodajExecute); });
    actPopraw = MakeAction(Change, [this] { RunIfSet(actPoprawExecute); });
    actUstawAktywny = MakeAction(QStringLiteral("actUstawAktywny"), QStringLiteral("Ustaw aktywny"),
                                 QStringLiteral("Ustaw pozycję słownika na aktywną/nieaktywną"),
                                 QStringLiteral("Ctrl+Alt+A"), [this] { actUstawAktywnyExecute(); });
    actUstawAktywny->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    actAUUsun = MakeAction(Delete, [this] { actAUUsunExecute(); });
    DataSetRefresh1 = MakeAction(Refresh, onDataset(&Dataset::refresh));
    DataSetPost1 = MakeAction(Post, [this] {
        if (m_hasSaveCancel)
            PostIfEditing(m_dataset);
    });
    DataSetCancel1 = MakeAction(Cancel, [this] {
        if (m_hasSaveCancel)
            CancelIfEditing(m_dataset);
    });

    // Window menu: navigation, search, then the editing commands (deleting is on the tool
    // bar and the pop-up menu only).
    for (QAction* a : {DataSetFirst1, DataSetPrior1, DataSetNext1, DataSetLast1})
        mnuSlownik->addAction(a);
    mnuSlownik->addSeparator();
    mnuSlownik->addAction(actSearch);
    mnuSlownik->addSeparator();
    for (QAction* a : {actDodaj, actPopraw, DataSetPost1, DataSetCancel1, DataSetRefresh1})
        mnuSlownik->addAction(a);
    AddExportCommand(this, grdMain, mnuSlownik);

    // Tool bar: the in-grid list adds saving and cancelling at its end.
    for (QAction* a : {DataSetFirst1, DataSetPrior1, DataSetNext1, DataSetLast1})
        tlbrMain->addAction(a);
    tlbrMain->addSeparator();
    tlbrMain->addAction(actSearch);
    tlbrMain->addSeparator();
    for (QAction* a : {actDodaj, actPopraw, actUstawAktywny, actAUUsun, DataSetRefresh1})
        tlbrMain->addAction(a);

    pmnGrid->addAction(actPopraw);
    pmnGrid->addAction(actUstawAktywny);
    pmnGrid->addSeparator();
    pmnGrid->addAction(actAUUsun);
    grdMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdMain, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmnGrid->popup(grdMain->viewport()->mapToGlobal(at)); });

    connect(grdMain, &DbGrid::titleClicked, this, &TbcDictList::onTitleClicked);
    connect(grdMain, &QAbstractItemView::doubleClicked, this, [this] {
        if (grdMainDblClick)
            Guarded(grdMainDblClick);
    });

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(tlbrMain);
    m_layout->addWidget(grdMain, 1);
    resize(560, 380);
    UpdateActions();
}

TbcDictList::~TbcDictList()
{
    // The window's dataset is closed with it; the next window opens it again.
    for (const auto& connection : m_datasetConnections)
        disconnect(connection);
    if (m_dataset) {
        try {
            CloseIfActive(m_dataset);
        } catch (const std::exception&) {
            // Nothing is left to tell the user about a window that is gone.
        }
    }
}

void TbcDictList::SetDataSet(Dataset* dataset)
{
    for (const auto& connection : m_datasetConnections)
        disconnect(connection);
    m_datasetConnections.clear();
    m_dataset = dataset;
    grdMain->setDataset(dataset, m_columns);
    if (dataset) {
        for (auto signal : {&Dataset::opened, &Dataset::closed})
            m_datasetConnections.push_back(connect(dataset, signal, this, &TbcDictList::UpdateActions));
        m_datasetConnections.push_back(connect(dataset, &Dataset::currentChanged, this, &TbcDictList::UpdateActions));
        m_datasetConnections.push_back(connect(dataset, &Dataset::stateChanged, this, &TbcDictList::UpdateActions));
        m_datasetConnections.push_back(connect(dataset, &Dataset::rowInserted, this, &TbcDictList::UpdateActions));
        m_datasetConnections.push_back(connect(dataset, &Dataset::rowRemoved, this, &TbcDictList::UpdateActions));
    }
    UpdateActions();
}

void TbcDictList::SetColumns(std::vector<GridColumn> columns)
{
    m_columns = columns;
    grdMain->setColumns(std::move(columns));
}

void TbcDictList::SetMenuCaption(const QString& caption)
{
    mnuSlownik->setTitle(caption);
}

QAction* TbcDictList::Action(const QString& name) const
{
    return FindWindowAction(this, name);
}

QAction* TbcDictList::MakeAction(const QString& name, const QString& caption, const QString& hint,
                                 const QString& shortcut, std::function<void()> handler)
{
    return connectAction(AddWindowAction(this, name, caption, hint, shortcut), std::move(handler));
}

QAction* TbcDictList::MakeAction(const TListCommand& command, std::function<void()> handler)
{
    return connectAction(AddWindowAction(this, command), std::move(handler));
}

QAction* TbcDictList::connectAction(QAction* act, std::function<void()> handler)
{
    if (handler)
        connect(act, &QAction::triggered, this, [this, handler] {
            Guarded(handler);
            UpdateActions();
        });
    return act;
}

void TbcDictList::Guarded(const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
}

void TbcDictList::AddOwnAction(QAction* action, bool separator, bool inMenu)
{
    if (separator)
        tlbrMain->addSeparator();
    tlbrMain->addAction(action);
    if (inMenu) {
        if (separator)
            mnuSlownik->addSeparator();
        mnuSlownik->addAction(action);
    }
}

void TbcDictList::SetActiveToggleAllowed(bool allowed)
{
    m_activeToggleAllowed = allowed;
    UpdateActions();
}

void TbcDictList::HideEditActions()
{
    m_editActionsHidden = true;
    for (QAction* a : {actDodaj, actPopraw, actUstawAktywny, actAUUsun, DataSetPost1, DataSetCancel1})
        a->setVisible(false);
    // No separator is left standing at an end or beside another.
    for (QWidget* holder : {static_cast<QWidget*>(tlbrMain), static_cast<QWidget*>(mnuSlownik)}) {
        QAction* previous = nullptr;
        for (QAction* a : holder->actions()) {
            if (!a->isVisible() && !a->isSeparator())
                continue;
            if (a->isSeparator())
                a->setVisible(previous && !previous->isSeparator());
            if (a->isVisible())
                previous = a;
        }
        if (previous && previous->isSeparator())
            previous->setVisible(false);
    }
    UpdateActions();
}

void TbcDictList::UpdateActions()
{
    Dataset* ds = m_dataset;
    const bool open = ds && ds->isActive();
    const bool current = open && !ds->isEmpty();
    const bool editing = open && ds->isEditing();
    const bool edits = !m_editActionsHidden;
    DataSetFirst1->setEnabled(open && !ds->bof());
    DataSetPrior1->setEnabled(open && !ds->bof());
    DataSetNext1->setEnabled(open && !ds->eof());
    DataSetLast1->setEnabled(open && !ds->eof());
    actDodaj->setEnabled(edits && open && !ds->isReadOnly());
    actPopraw->setEnabled(edits && current);
    actAUUsun->setEnabled(edits && current);
    actUstawAktywny->setEnabled(edits && m_activeToggleAllowed);
    DataSetPost1->setEnabled(m_hasSaveCancel && editing);
    DataSetCancel1->setEnabled(m_hasSaveCancel && editing);
    DataSetRefresh1->setEnabled(open);
}

void TbcDictList::DoDblClick()
{
    if (actPoprawExecute && actPopraw->isEnabled() && actPopraw->isVisible())
        actPoprawExecute();
}

void TbcDictList::actUstawAktywnyExecute()
{
    Dataset* ds = m_dataset;
    if (ActiveFlagField.trimmed().isEmpty() || !ds)
        return;
    OpenIfClosed(ds);
    if (ds->isEmpty())
        return;
    EnsureEdit(ds);
    const QVariant flag = ds->value(ActiveFlagField);
    ds->setValue(ActiveFlagField, !flag.isNull() && flag.toInt() != 0 ? 0 : 1);
    if (m_savesActiveAtOnce)
        ds->post();
}

void TbcDictList::actAUUsunExecute()
{
    Dataset* ds = m_dataset;
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    DeleteWithConfirm(ds);
}

void TbcDictList::actSearchExecute()
{
    if (m_dataset && m_dataset->isActive())
        ShowSearchDialog(this, m_dataset, SearchColumn);
}

void TbcDictList::onTitleClicked(int column)
{
    // The grid sorts by itself while the dataset is browsing; the searched column follows
    // the click in any case.
    SearchColumn = SearchDataOfColumn(grdMain, column);
}

void TbcDictList::ApplyActiveFilter()
{
    SetActiveFilter(m_dataset, ActiveFilter);
}

void TbcDictList::SortByFirstColumn()
{
    SearchColumn = GridSortAndSearchBy(grdMain, 0);
}

void TbcDictList::Prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    Guarded([this] { FormShow(); });
    UpdateActions();
}

void TbcDictList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_prepared) {
        Prepare();
        grdMain->setFocus();
    }
}

void TbcDictList::closeEvent(QCloseEvent* event)
{
    if (!CanClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------------------
// TbcDictT1

TbcDictT1::TbcDictT1(QWidget* parent) : TbcDictList(parent)
{
    setObjectName(QStringLiteral("TbcDictT1"));
    grdMain->setEditable(true);
    grdMain->setRowSelect(false);
    tlbrMain->addSeparator();
    tlbrMain->addAction(DataSetPost1);
    tlbrMain->addAction(DataSetCancel1);
    UpdateActions();
}

void TbcDictT1::SetGridReadOnly(bool readOnly)
{
    grdMain->setEditable(!readOnly);
    grdMain->setRowSelect(readOnly);
}

void TbcDictT1::FormShow()
{
    Dataset* ds = DataSet();
    if (!ds)
        return;
    ApplyActiveFilter();
    GridCenterTitles(grdMain);
    DatasetModel* model = grdMain->gridModel();
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString field = model->fieldName(c);
        const bool isKey = !KeyField.isEmpty() && field.compare(KeyField, Qt::CaseInsensitive) == 0;
        const bool isMark = !ActiveMarkField.isEmpty() && field.compare(ActiveMarkField, Qt::CaseInsensitive) == 0;
        if (isKey || isMark) {
            GridColumn spec = model->column(c);
            spec.readOnly = true;
            model->setColumn(c, spec);
        }
    }
    if (!ActiveMarkField.isEmpty())
        GridCenterColumns(grdMain, {ActiveMarkField});
    OpenIfClosed(ds);
    SortByFirstColumn();
    ds->first();
}

void TbcDictT1::DoDodaj()
{
    Dataset* ds = DataSet();
    if (!ds)
        return;
    OpenIfClosed(ds);
    ds->insert();
    // Ready for typing: the focus in the first column that takes a value.
    DatasetModel* model = grdMain->gridModel();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grdMain->isColumnHidden(c) || !model->isColumnEditable(c))
            continue;
        grdMain->setCurrentIndex(model->index(ds->currentRow(), c));
        break;
    }
    grdMain->setFocus();
}

void TbcDictT1::EditInPanel(QWidget* firstField)
{
    actDodajExecute = [this, firstField] {
        DoDodaj();
        firstField->setFocus();
    };
    actPoprawExecute = [this, firstField] {
        DoPopraw();
        firstField->setFocus();
    };
}

void TbcDictT1::DoPopraw()
{
    Dataset* ds = DataSet();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    EnsureEdit(ds);
    grdMain->setFocus();
}

bool TbcDictT1::CanClose()
{
    Dataset* ds = DataSet();
    if (!ds || !ds->isEditing())
        return true;
    try {
        // A failed save has told the user why (the dataset's own handlers).
        return ds->post();
    } catch (const std::exception& failure) {
        ShowFailure(failure);
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// TbcDictT2

TbcDictT2::TbcDictT2(QWidget* parent) : TbcDictList(parent)
{
    setObjectName(QStringLiteral("TbcDictT2"));
    m_savesActiveAtOnce = true;
    m_hasSaveCancel = false;
    actPopraw->setToolTip(QStringLiteral("Edit"));
    actPopraw->setStatusTip(QStringLiteral("Edit"));
    grdMain->setEditable(false);
    grdMain->setRowSelect(true);
    UpdateActions();
}

void TbcDictT2::FormShow()
{
    Dataset* ds = DataSet();
    if (!ds)
        return;
    ApplyActiveFilter();
    GridCenterTitles(grdMain);
    GridCenterColumns(grdMain, CenteredFields);
    OpenIfClosed(ds);
    SortByFirstColumn();
    if (!LocateById(StartId))
        ds->first();
}

bool TbcDictT2::LocateById(int id)
{
    Dataset* ds = DataSet();
    if (StartId == 0 || KeyField.trimmed().isEmpty() || !ds || !ds->isActive())
        return false;
    return ds->locate(KeyField.trimmed(), id);
}

void TbcDictT2::DoDodaj()
{
    Dataset* ds = DataSet();
    if (!ds)
        return;
    OpenIfClosed(ds);
    ds->insert();
    runItemDialog();
}

void TbcDictT2::DoPopraw()
{
    Dataset* ds = DataSet();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    EnsureEdit(ds);
    runItemDialog();
}

void TbcDictT2::runItemDialog()
{
    Dataset* ds = DataSet();
    if (!ItemDialog)
        return;
    std::unique_ptr<QDialog> dialog(ItemDialog(this));
    if (!dialog)
        return;
    ExecModal(*dialog);
    dialog.reset();
    if (RelocateAfterDialog && ds)
        RefreshRecord(ds, KeyField);
}

}  // namespace olvex
