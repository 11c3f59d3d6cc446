#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/dataset/datasetmodel.h"
#include "forms/childforms.h"
#include "forms/pickers.h"
#include "forms/search.h"

class QAction;
class QMenu;
class QGridLayout;
class QPushButton;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace olvex {

struct TListCommand;

class DbGrid;
class TbcKsiegaPozycja;

// The list window of a register: every entry of one table numbered per year, in a
// read-only grid with navigation, search, column ordering, add / change / delete and the
// register's prints in the drop-down of the print button. The window knows no table: the
// register hands it its data module with the main query, the columns and three field
// names (year, number within the year, key).
class TbcKsiega : public QWidget, public TChildMenuOwner {
    Q_OBJECT
public:
    explicit TbcKsiega(QWidget* parent = nullptr);
    ~TbcKsiega() override;

    // The register's data module (owned by this window) and its main query.
    void SetRegister(QObject* module, Dataset* query);
    QObject* RegisterModule() const { return m_module; }
    Dataset* DataSet() const { return m_dataset; }

    // Settings, set before the window is shown; names compared without regard to case.
    QString YearField;
    QString NumberField;
    QString KeyField;
    void AddCenteredField(const QString& field);
    const QStringList& CenteredFields() const { return m_centered; }
    QString SortField;  // the field the list is ordered by; empty until first shown
    TrSearchData SearchColumn;

    void SetColumns(std::vector<GridColumn> columns);
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    void SetMenuCaption(const QString& caption);

    // Binds the entry window to the register, starts a new entry (or changes the current
    // one; with an empty register a new one), shows the entry window modally and, when it
    // has closed, reads the register again and returns to the entry by its key. The
    // entry window is destroyed afterwards.
    void OpenEntryForInsert(TbcKsiegaPozycja* entry);
    void OpenEntryForEdit(TbcKsiegaPozycja* entry);

    // A title click: a new column orders the list by it (year: year then number; number:
    // number then year), the same column again flips the direction; the rows fetched are
    // re-sorted on the client.
    void SortByColumn(int column);

    // A print of the register in the print button's drop-down (the button shows once the
    // register has a print).
    QAction* AddPrintAction(const QString& name, const QString& caption, std::function<void()> handler);

    DbGrid* grdMain;
    QToolBar* tlbrMain;
    QToolButton* btnPrint;
    QMenu* pmnPrint;   // the drop-down of the print button
    QMenu* mnuKsiega;  // the window menu
    QMenu* pmnGrid;    // the grid's pop-up menu
    QAction* DataSetFirst1;
    QAction* DataSetPrior1;
    QAction* DataSetNext1;
    QAction* DataSetLast1;
    QAction* actSearch;
    QAction* actDodaj;
    QAction* actPopraw;
    QAction* actAUUsun;
    QAction* DataSetRefresh1;

    // The register binds its own: each creates the register's entry window and hands it
    // to OpenEntryForInsert or OpenEntryForEdit.
    std::function<void()> actDodajExecute;
    std::function<void()> actPoprawExecute;

    QMenu* ChildMenu() const override { return mnuKsiega; }
    void UpdateActions();
    QAction* Action(const QString& name) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QAction* MakeAction(const TListCommand& command, std::function<void()> handler);
    // The handler runs guarded while the window has its register, then the enabling rules.
    QAction* connectAction(QAction* act, std::function<void()> handler);
    void FormShow();
    // The sort column and direction of a title click; also before the first read.
    void OrderBy(int column);
    void WidenToTitles();
    void RunEntry(TbcKsiegaPozycja* entry, bool insert);
    std::vector<SortKey> SortKeysFor(const QString& field, bool descending) const;

    QPointer<QObject> m_module;
    QPointer<Dataset> m_dataset;
    QStringList m_centered;
    std::vector<GridColumn> m_columns;
    std::vector<QMetaObject::Connection> m_connections;
    bool m_shown = false;
};

// The entry window of a register: a modal dialog over the current record of the list's
// dataset with "&Zapisz" and "&Anuluj". A save that fails keeps the window open with the
// record in editing; closing in any other way drops the pending changes.
class TbcKsiegaPozycja : public QDialog {
    Q_OBJECT
public:
    explicit TbcKsiegaPozycja(QWidget* owner = nullptr);
    ~TbcKsiegaPozycja() override;

    // View only: no "&Zapisz", "&Anuluj" becomes "Zamknij".
    virtual void MakeReadOnly();
    // Binds the window to the register's dataset; descendants open their look-up lists.
    virtual void BindDataSet(QObject* module, Dataset* dataset);

    Dataset* DataSet() const { return m_dataset; }
    QObject* Module() const { return m_module; }

    QWidget* pnlClient;  // the descendant's controls go here
    QWidget* pnlBottom;
    QPushButton* btnZapisz;
    QPushButton* btnAnuluj;

    // "&Zapisz" closes with Accepted, "&Anuluj" and the close box with Rejected.
    void done(int result) override;

    // A field shown for information: read-only, in the tool-tip background colour.
    static void SetReadOnlyLook(QWidget* control);

    // One field of an entry window's grid: its label in the column before it, right-aligned.
    struct TGridField {
        const char* label;
        QWidget* control;
        int row;
        int column;
        int columnSpan = 1;
    };
    static void AddGridFields(QGridLayout* grid, std::initializer_list<TGridField> fields);

private:
    QPointer<QObject> m_module;
    QPointer<Dataset> m_dataset;
};

// The two buttons beside the name of a person an entry refers to: the picker button opens
// the person picker (registered as "TOsobyLW") on the person linked now and copies the
// chosen person's key and fields into the entry; the clear button empties them. Only the
// entry's record changes; nothing reaches the database until the entry is saved.
class TPersonLink : public QWidget {
    Q_OBJECT
public:
    TPersonLink(Dataset* own, const QString& linkField, std::vector<TPickerCopy> copies, QWidget* parent = nullptr);
    QString PickerName = QStringLiteral("TOsobyLW");
    QToolButton* btnPick;
    QToolButton* btnClear;
    // True when a person was chosen.
    bool Pick();
    void Clear();

private:
    QPointer<Dataset> m_own;
    QString m_link;
    std::vector<TPickerCopy> m_copies;
};

}  // namespace olvex
