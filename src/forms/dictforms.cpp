/*
 * Builds the two kinds of dictionary list window on a common base. The base lays out the commands,
 * and one method recomputes what is enabled from the dataset's state and a few flags that
 * subclasses or dictionaries set. One subclass has rows typed straight into the grid and saves a
 * pending row on closing; the other keeps the grid read-only and can run a modal dialog for an
 * added or changed record. On showing, both set the filter and the sort order before opening the
 * dataset, then choose the current row.
 */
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

TbcDictList::TbcDictList(QWidget* parent) : TbcListWindow(TListKind::Edit, QStringLiteral("&Słownik"), parent)
{
    setObjectName(QStringLiteral("TbcDictList"));
    setWindowTitle(QStringLiteral("Słownik"));
    mnuSlownik = m_windowMenu;
    mnuSlownik->setObjectName(QStringLiteral("mnuSlownik"));

    // The virtual methods are called when the command runs, not now: in this constructor the
    // subclass part does not exist yet and both are pure virtual. A dictionary may replace either
    // function later.
    actDodajExecute = [this] { DoDodaj(); };
    actPoprawExecute = [this] { DoPopraw(); };
    actUstawAktywny = MakeAction(QStringLiteral("actUstawAktywny"), QStringLiteral("Ustaw aktywny"),
                                 QStringLiteral("Ustaw pozycję słownika na aktywną/nieaktywną"),
                                 QStringLiteral("Ctrl+Alt+A"), [this] { actUstawAktywnyExecute(); });
    actUstawAktywny->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    using namespace ListCommands;
    // m_hasSaveCancel is read when the command runs, because a subclass constructor can change it
    // only after this one has finished.
    DataSetPost1 = MakeAction(Post, [this] {
        if (m_hasSaveCancel)
            PostIfEditing(DataSet());
    });
    DataSetCancel1 = MakeAction(Cancel, [this] {
        if (m_hasSaveCancel)
            CancelIfEditing(DataSet());
    });

    // Window menu: navigation, search, then the editing commands (deleting is on the tool
    // bar and the pop-up menu only). The in-grid list adds saving and cancelling at the
    // tool bar's end.
    Lay(mnuSlownik, {DataSetFirst1, DataSetPrior1, DataSetNext1, DataSetLast1, nullptr, actSearch, nullptr, actDodaj,
                     actPopraw, DataSetPost1, DataSetCancel1, DataSetRefresh1});
    AddExportCommand(this, grdMain, mnuSlownik);
    Lay(tlbrMain, {DataSetFirst1, DataSetPrior1, DataSetNext1, DataSetLast1, nullptr, actSearch, nullptr, actDodaj,
                   actPopraw, actUstawAktywny, actAUUsun, DataSetRefresh1});
    Lay(pmnGrid, {actPopraw, actUstawAktywny, nullptr, actAUUsun});
    resize(560, 380);
    // Inside this constructor the call reaches this class's version with the default flags, so the
    // subclass constructors call it again after setting theirs.
    UpdateActions();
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

// There is no way back: the flag is never cleared, and UpdateActions then keeps adding, changing,
// toggling and deleting disabled as well.
void TbcDictList::HideEditActions()
{
    m_editActionsHidden = true;
    for (QAction* a : {actDodaj, actPopraw, actUstawAktywny, actAUUsun, DataSetPost1, DataSetCancel1})
        a->setVisible(false);
    // No separator is left standing at an end or beside another.
    for (QWidget* holder : {static_cast<QWidget*>(tlbrMain), static_cast<QWidget*>(mnuSlownik)}) {
        // The last action left visible in this holder. A separator shows only right after a
        // visible command, so leading and doubled ones go. The TbcDictT1 constructor ends the tool
        // bar with a separator, save and cancel; with those two hidden, the separator is left last
        // and the test after the loop hides it.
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
    TbcListWindow::UpdateActions();
    Dataset* ds = DataSet();
    const bool open = ds && ds->isActive();
    const bool current = open && !ds->isEmpty();
    const bool editing = open && ds->isEditing();
    const bool edits = !m_editActionsHidden;
    actDodaj->setEnabled(edits && open && !ds->isReadOnly());
    actPopraw->setEnabled(edits && current);
    actAUUsun->setEnabled(edits && current);
    // Needs no current record: actUstawAktywnyExecute opens a closed dataset itself and returns
    // when it is empty.
    actUstawAktywny->setEnabled(edits && m_activeToggleAllowed);
    DataSetPost1->setEnabled(m_hasSaveCancel && editing);
    DataSetCancel1->setEnabled(m_hasSaveCancel && editing);
}

void TbcDictList::actUstawAktywnyExecute()
{
    Dataset* ds = DataSet();
    if (ActiveFlagField.trimmed().isEmpty() || !ds)
        return;
    OpenIfClosed(ds);
    if (ds->isEmpty())
        return;
    EnsureEdit(ds);
    const QVariant flag = ds->value(ActiveFlagField);
    // Null counts as inactive: null and 0 become 1, while 1 or another non-zero number becomes 0.
    ds->setValue(ActiveFlagField, !flag.isNull() && flag.toInt() != 0 ? 0 : 1);
    if (m_savesActiveAtOnce)
        ds->post();
}

void TbcDictList::ApplyActiveFilter()
{
    SetActiveFilter(DataSet(), ActiveFilter);
}

void TbcDictList::SortByFirstColumn()
{
    SearchColumn = GridSortAndSearchBy(grdMain, 0);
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
    // The filter parameters have to be set before the opening below, so that the query runs with
    // them.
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
    // The order first: a list opened in it reads its rows in it (see Dataset::setReadInSlices).
    SortByFirstColumn();
    OpenIfClosed(ds);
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
    // Hidden and read-only columns are passed over: with a hidden key in column 0 and an editable
    // name in column 1, the cursor lands in column 1 of the new row. When no column qualifies,
    // only the focus moves.
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grdMain->isColumnHidden(c) || !model->isColumnEditable(c))
            continue;
        grdMain->setCurrentIndex(model->index(ds->currentRow(), c));
        break;
    }
    grdMain->setFocus();
}

// Replaces the functions bound by the base constructor. The panel gets the focus last because
// DoDodaj and DoPopraw give it to the grid. firstField is held as a plain pointer, so it must live
// as long as the commands can run.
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

// A missing dataset, or one not in edit, has nothing to save, so closing goes ahead. Otherwise the
// result of post decides, and an exception from it is shown and counts as a refusal.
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
    // The base constructor ran with the default true; the UpdateActions call below applies the
    // change to the save and cancel commands.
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
    SortByFirstColumn();  // before the opening, as above
    OpenIfClosed(ds);
    // Locating needs an open dataset, so it comes after the opening.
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

// The insert starts first, so the dialog works on the new row. Without an ItemDialog the row
// simply stays in insert.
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
    // The dialog is destroyed before the list is re-read, so none of its controls is still there
    // when the rows change.
    dialog.reset();
    if (RelocateAfterDialog && ds)
        RefreshRecord(ds, KeyField);
}

}  // namespace olvex
