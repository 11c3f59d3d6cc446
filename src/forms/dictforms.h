#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/dataset/datasetmodel.h"
#include "forms/listwindow.h"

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

// What is shared by the two dictionary list windows: the list window with the window menu
// "&Słownik" (renamed by each dictionary), "Ustaw aktywny", and in-grid saving and
// cancelling. The window knows no table: the dictionary hands it a dataset, the grid columns
// and a few field names.
//
// The list is a child window of the main window, or the body of a modal dialog (a picker,
// the streets of a locality); TbcDictDialog hosts it then.
class TbcDictList : public TbcListWindow {
    Q_OBJECT
public:
    // Settings, set before the window is shown. Field names are compared without regard
    // to letter case.
    QString ActiveFlagField;  // the 0/1 field that "Ustaw aktywny" toggles; empty: it does nothing
    QString KeyField;         // the key field
    int ActiveFilter = afAll;

    QMenu* mnuSlownik;  // the window menu
    QAction* actUstawAktywny;
    QAction* DataSetPost1;
    QAction* DataSetCancel1;

    // The base behaviour of adding and changing, bound to actDodajExecute and
    // actPoprawExecute until a dictionary binds its own.
    virtual void DoDodaj() = 0;
    virtual void DoPopraw() = 0;

    // "Ustaw aktywny": flips the flag of ActiveFlagField of the current record.
    void actUstawAktywnyExecute();

    void UpdateActions() override;
    // Whether "Ustaw aktywny" may ever be used (it is, unless a dictionary or a picker says
    // otherwise).
    void SetActiveToggleAllowed(bool allowed);
    // Hides the commands that change data (adding, changing, the active flag, deleting,
    // saving and cancelling), for lists that only offer a choice.
    void HideEditActions();

    // Adds a command of the dictionary's own at the end of the tool bar (after a separator
    // when asked) and, when asked, at the end of the window menu.
    void AddOwnAction(QAction* action, bool separator, bool inMenu);

protected:
    explicit TbcDictList(QWidget* parent = nullptr);
    // Sets the filter parameters from ActiveFilter.
    void ApplyActiveFilter();
    // Sorts by the first column in the dataset's direction, marks it, and makes it the
    // searched column.
    void SortByFirstColumn();

private:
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
