#pragma once
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/dataset/datasetmodel.h"
#include "forms/listwindow.h"
#include "forms/pickers.h"
#include "forms/recorddialogs.h"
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
class TbcKsiega : public TbcListWindow {
    Q_OBJECT
public:
    explicit TbcKsiega(QWidget* parent = nullptr);

    // The register's data module (owned by this window) and its main query; the year,
    // number and key fields become those of the query's register (InstallRegister).
    void SetRegister(QObject* module, Dataset* query);
    QObject* RegisterModule() const { return m_module; }

    // Settings, set before the window is shown; names compared without regard to case. A
    // window over a query that is no installed register sets the three itself.
    QString YearField;
    QString NumberField;
    QString KeyField;
    void AddCenteredField(const QString& field);
    const QStringList& CenteredFields() const { return m_centered; }
    QString SortField;  // the field the list is ordered by; empty until first shown
    // A column that a title click orders by other fields: a composed text by the stored
    // fields it is made of, a calculated hour or weekday by the stored time stamp.
    void SetSortFields(const QString& column, const QStringList& fields);

    // Binds the entry window to the register, starts a new entry (or changes the current
    // one; with an empty register a new one), shows the entry window modally and, when it
    // has closed, reads the entry again by its key. The entry window is destroyed afterwards.
    void OpenEntryForInsert(TbcKsiegaPozycja* entry);
    void OpenEntryForEdit(TbcKsiegaPozycja* entry);

    // A title click: a new column orders the list by it (year: year then number; number:
    // number then year), the same column again flips the direction; the rows fetched are
    // re-sorted on the client.
    void SortByColumn(int column);

    // A print of the register in the print button's drop-down (the button shows once the
    // register has a print).
    QAction* AddPrintAction(const QString& name, const QString& caption, std::function<void()> handler);

    QToolButton* btnPrint;
    QMenu* pmnPrint;   // the drop-down of the print button
    QMenu* mnuKsiega;  // the window menu

    void UpdateActions() override;

protected:
    void FormShow() override;
    void TitleClicked(int column) override;

private:
    // The sort column and direction of a title click; also before the first read.
    void OrderBy(int column);
    void WidenToTitles();
    void RunEntry(TbcKsiegaPozycja* entry, bool insert);
    std::vector<SortKey> SortKeysFor(const QString& field, bool descending) const;

    QPointer<QObject> m_module;
    QStringList m_centered;
    QHash<QString, QStringList> m_sortFields;  // by upper-case column
};

// The entry window of a register: a modal dialog over the current record of the list's
// dataset with "&Zapisz" and "&Anuluj" (the record dialog base); the register declares its
// fields, with the lists its drop-downs offer, as a table (AddFields).
class TbcKsiegaPozycja : public TbcRecordDialog {
    Q_OBJECT
public:
    explicit TbcKsiegaPozycja(QWidget* owner = nullptr);

    // View only: no "&Zapisz", "&Anuluj" becomes "Zamknij", the fields read-only.
    void MakeReadOnly() { SetViewOnly(); }
    QObject* Module() const { return Context(); }
};

}  // namespace olvex
