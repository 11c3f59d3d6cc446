#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <vector>

#include "core/dataset/datasetmodel.h"
#include "forms/childforms.h"
#include "forms/search.h"

class QAction;
class QMenu;
class QToolBar;
class QVBoxLayout;

namespace olvex {

class DbGrid;
struct TListCommand;

// The commands a list window starts with.
enum class TListKind {
    Browse,  // navigation, "&Szukaj" and "&Refresh"
    Edit,    // and "&Dodaj", "&Popraw", "&Usuń"
};

// What every list window is made of: a tool bar over the grid grdMain of one dataset, the
// window menu that the main window shows while the window is active, the grid's pop-up menu,
// the standard commands wired to the dataset and enabled by its state, a title click that
// makes its column the searched one, and the steps of the first show. The kinds of list
// (dictionaries, registers, the users) lay out the commands in their own order and add their
// own; a modal window (a picker, the permissions of a user) hosts the list as its body.
//
// Every command's handler runs guarded: a failure goes to the general error display and the
// enabling rules run afterwards.
class TbcListWindow : public QWidget, public TChildMenuOwner {
    Q_OBJECT
public:
    TbcListWindow(TListKind kind, const QString& menuCaption, QWidget* parent = nullptr);
    // The window's dataset is closed with it; the next window opens it again.
    ~TbcListWindow() override;

    // dsMain: the dataset the window shows (not owned).
    void SetDataSet(Dataset* dataset);
    Dataset* DataSet() const { return m_dataset; }
    // The grid's columns, in order.
    void SetColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& Columns() const { return m_columns; }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    // The caption of the window menu (with its "&").
    void SetMenuCaption(const QString& caption);
    QMenu* ChildMenu() const override { return m_windowMenu; }
    // A command of the window by its object name (null when it has none).
    QAction* Action(const QString& name) const;

    // "&Refresh" reads the list again and returns to the record of this key; empty: the
    // dataset's own re-read.
    QString RefreshKeyField;
    TrSearchData SearchColumn;  // the column "&Szukaj" searches

    DbGrid* grdMain;
    QToolBar* tlbrMain;
    QMenu* pmnGrid;  // the grid's pop-up menu

    QAction* DataSetFirst1;
    QAction* DataSetPrior1;
    QAction* DataSetNext1;
    QAction* DataSetLast1;
    QAction* actSearch;
    QAction* DataSetRefresh1;
    // Of an editing list only (null otherwise).
    QAction* actDodaj = nullptr;
    QAction* actPopraw = nullptr;
    QAction* actAUUsun = nullptr;
    // "Historia zmian" of the current row, at the end of the window menu and the grid's
    // pop-up menu of every list.
    QAction* actHistoriaZmian;

    // The handlers of adding and changing, bound by the list's kind or its owner.
    std::function<void()> actDodajExecute;
    std::function<void()> actPoprawExecute;
    // The grid's double click; by default "&Popraw" while it is enabled and shown.
    std::function<void()> grdMainDblClick;
    void DoDblClick();

    // Makes a command of this window: caption, hint, key; the key works while the focus is
    // in the window. The handler runs guarded, then the enabling rules.
    QAction* MakeAction(const QString& name, const QString& caption, const QString& hint, const QString& shortcut,
                        std::function<void()> handler);
    // One of the commands every list offers; name, when given, replaces its object name.
    QAction* MakeAction(const TListCommand& command, std::function<void()> handler, const QString& name = {});

    // Enables the standard commands by the state of the dataset (also run on each of its
    // changes); the kinds of list add their own rules.
    virtual void UpdateActions();
    // What closing the window needs first. False: the window must stay open; the user has
    // been told why.
    virtual bool CanClose() { return true; }
    // True once the first-show steps ran.
    bool IsPrepared() const { return m_prepared; }
    // Runs the first-show steps now if they have not run yet (a list hosted in a dialog
    // runs them when the dialog is shown).
    void Prepare();

    // Puts the actions into a tool bar or a menu in this order; a null entry is a separator.
    static void Lay(QWidget* holder, std::initializer_list<QAction*> actions);

protected:
    // A panel beside the grid, for the current row's details; returned empty to be filled.
    QWidget* AddDetailsPanel();
    // The first-show steps of the list's kind (its first read, order and search column).
    virtual void FormShow() {}
    // A click on a column's title: the column becomes the searched one.
    virtual void TitleClicked(int column);
    void showEvent(QShowEvent* event) override;
public:
    // Wide enough for every command of the tool bar and every column of the grid.
    QSize sizeHint() const override;
protected:
    void closeEvent(QCloseEvent* event) override;

    QMenu* m_windowMenu;
    QVBoxLayout* m_layout;

private:
    QAction* connectAction(QAction* act, std::function<void()> handler);
    void disconnectDataset();

    QPointer<Dataset> m_dataset;
    std::vector<GridColumn> m_columns;
    std::vector<QMetaObject::Connection> m_datasetConnections;
    bool m_prepared = false;
};

}  // namespace olvex
