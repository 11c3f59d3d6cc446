#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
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

// Which entries a dictionary list shows by their active flag: the values of the query's
// parameters f_aktualny_1 and f_aktualny_2 (SetActiveFilter). Any other value leaves
// the parameters as they are.
enum TActiveFilter : int {
    afUntouched = 0,  // the query has no such parameters, or selects on its own
    afActive = 1,     // active entries only (pickers, drop-downs)
    afInactive = 2,   // inactive entries only
    afAll = 3,        // every entry (the list windows)
};

// What is shared by the two dictionary list windows: a tool bar at the top, the grid
// grdMain over the dataset of dsMain, a window menu ("&Słownik", renamed by each
// dictionary) that the main window shows while this window is active, and a pop-up menu
// on the grid. The window knows no table: the dictionary hands it a dataset, the grid
// columns and a few field names.
//
// The list is a child window of the main window, or the body of a modal dialog (a picker,
// the streets of a locality); TbcDictDialog hosts it then.
class TbcDictList : public QWidget, public TChildMenuOwner {
    Q_OBJECT
public:
    ~TbcDictList() override;

    // Settings, set before the window is shown. Field names are compared without regard
    // to letter case.
    QString ActiveFlagField;  // the 0/1 field that "Ustaw aktywny" toggles; empty: it does nothing
    QString KeyField;         // the key field
    int ActiveFilter = afAll;
    TrSearchData SearchColumn;  // the column "&Szukaj" searches

    // dsMain: the dataset the window shows and edits.
    void SetDataSet(Dataset* dataset);
    Dataset* DataSet() const { return m_dataset; }
    // The grid's columns, in order (the first one is the sort and search column at show).
    void SetColumns(std::vector<GridColumn> columns);
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    // The caption of the window menu (with its "&").
    void SetMenuCaption(const QString& caption);

    DbGrid* grdMain;
    QToolBar* tlbrMain;
    QMenu* mnuSlownik;  // the window menu
    QMenu* pmnGrid;     // the grid's pop-up menu

    QAction* DataSetFirst1;
    QAction* DataSetPrior1;
    QAction* DataSetNext1;
    QAction* DataSetLast1;
    QAction* actSearch;
    QAction* actDodaj;
    QAction* actPopraw;
    QAction* actUstawAktywny;
    QAction* actAUUsun;
    QAction* DataSetRefresh1;
    QAction* DataSetPost1;
    QAction* DataSetCancel1;
    // An action of the window by its object name (null when it has none).
    QAction* Action(const QString& name) const;

    QMenu* ChildMenu() const override { return mnuSlownik; }

    // The handlers a dictionary may replace by binding its own: adding, changing and the
    // grid's double click. They start as the base behaviour (DoDodaj, DoPopraw, DoDblClick).
    std::function<void()> actDodajExecute;
    std::function<void()> actPoprawExecute;
    std::function<void()> grdMainDblClick;
    virtual void DoDodaj() = 0;
    virtual void DoPopraw() = 0;
    void DoDblClick();

    // "Ustaw aktywny": flips the flag of ActiveFlagField of the current record.
    void actUstawAktywnyExecute();
    // "&Usuń": asks "Usunąć bieżący zapis?" and deletes the current record on Yes.
    void actAUUsunExecute();
    // "&Szukaj": the search dialog over SearchColumn.
    void actSearchExecute();

    // Enables every action by the state of the dataset (also run on each of its changes).
    void UpdateActions();
    // Whether "Ustaw aktywny" may ever be used (it is, unless a dictionary or a picker says
    // otherwise).
    void SetActiveToggleAllowed(bool allowed);
    // Hides the commands that change data (adding, changing, the active flag, deleting,
    // saving and cancelling), for lists that only offer a choice.
    void HideEditActions();

    // Adds a command of the dictionary's own at the end of the tool bar (after a separator
    // when asked) and, when asked, at the end of the window menu.
    void AddOwnAction(QAction* action, bool separator, bool inMenu);
    // Makes an action of this window: caption, hint, key; the key works while the focus is
    // in the window. The handler's failures go to the general error display.
    QAction* MakeAction(const QString& name, const QString& caption, const QString& hint, const QString& shortcut,
                        std::function<void()> handler);
    // One of the commands every list offers.
    QAction* MakeAction(const TListCommand& command, std::function<void()> handler);

    // What closing the window needs first (the in-grid list saves its pending row). False:
    // the window must stay open; the user has been told why.
    virtual bool CanClose() { return true; }
    // True once the window has been shown (the show steps ran).
    bool IsPrepared() const { return m_prepared; }
    // Runs the show steps now if they have not run yet (a window hosted in a dialog runs
    // them when the dialog is shown).
    void Prepare();

protected:
    explicit TbcDictList(QWidget* parent = nullptr);
    // The show steps of the window's kind.
    virtual void FormShow() = 0;
    // Sets the filter parameters from ActiveFilter.
    void ApplyActiveFilter();
    // Sorts by the first column in the dataset's direction, marks it, and makes it the
    // searched column.
    void SortByFirstColumn();
    // Runs a handler; a failure goes to the general error display.
    static void Guarded(const std::function<void()>& body);
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    QVBoxLayout* m_layout;

private:
    QAction* connectAction(QAction* act, std::function<void()> handler);
    void onTitleClicked(int column);

    QPointer<Dataset> m_dataset;
    std::vector<GridColumn> m_columns;
    std::vector<QMetaObject::Connection> m_datasetConnections;
    bool m_prepared = false;
    bool m_activeToggleAllowed = true;
    bool m_editActionsHidden = false;

protected:
    bool m_savesActiveAtOnce = false;  // "Ustaw aktywny" saves the record at once
    bool m_hasSaveCancel = true;       // "&Zapisz" and "&Anuluj" work (in-grid editing)
};

// A dictionary list edited in place: one row per entry, typed into the grid. Closing the
// window saves a row being edited; when that fails the window stays open.
class TbcDictT1 : public TbcDictList {
    Q_OBJECT
public:
    explicit TbcDictT1(QWidget* parent = nullptr);

    // The calculated "+"/"-" column of the active flag: read-only and centred.
    QString ActiveMarkField;

    // A grid that is not typed into (the dictionaries with a details panel, the post-office
    // picker): read-only, selecting whole rows.
    void SetGridReadOnly(bool readOnly);

    // "&Dodaj": a new row at the current position, ready for typing.
    void DoDodaj() override;
    // "&Popraw": the current row into edit.
    void DoPopraw() override;
    // For a list whose entries are typed into a details panel beside the grid: "&Dodaj" and
    // "&Popraw" start as above, then the focus goes to the panel's first field.
    void EditInPanel(QWidget* firstField);

    bool CanClose() override;

protected:
    void FormShow() override;
};

// A dictionary list with a read-only grid; a record is added or changed in the item dialog
// that the dictionary opens (ItemDialog).
class TbcDictT2 : public TbcDictList {
    Q_OBJECT
public:
    explicit TbcDictT2(QWidget* parent = nullptr);

    int StartId = 0;             // the record to make current when the window is shown; 0: none
    QStringList CenteredFields;  // fields whose cells are centred

    // Makes the record with the key current; false (the cursor where it was) when StartId
    // is 0, KeyField is empty, the dataset is missing or closed, or nothing matches.
    virtual bool LocateById(int id);

    // The dictionary's item dialog over the window's dataset, made for each add and change;
    // empty: adding and changing only start the insert or the edit.
    std::function<QDialog*(QWidget* owner)> ItemDialog;
    // After the item dialog closed: re-read the list and find the record again by KeyField
    // (for lists that read their own rows, e.g. persons).
    bool RelocateAfterDialog = false;

    // "&Dodaj": insert, then the item dialog.
    void DoDodaj() override;
    // "&Popraw": edit, then the item dialog.
    void DoPopraw() override;

protected:
    void FormShow() override;

private:
    void runItemDialog();
};

}  // namespace olvex
