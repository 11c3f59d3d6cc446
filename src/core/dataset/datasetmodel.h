#pragma once
#include "core/msg/messages.h"  // ShowFailure, for the users of the model
#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <exception>
#include <vector>

#include "core/dataset/dataset.h"

namespace olvex {

// One column of a grid over a dataset.
struct GridColumn {
    QString field;                   // dataset field shown in the column
    QString title = {};              // title; the field's caption (else its name) when empty
    int width = 0;                   // pixels; 0 = the view's default
    bool visible = true;
    Qt::Alignment alignment = {};    // cells; empty = by field type (numbers right, the rest left)
    Qt::Alignment titleAlignment = {};  // title; empty = the view's default
    bool readOnly = false;           // never edited in place
};

// Shows the failure of a dataset operation that the user started from a view (typing,
// moving to another row): the database's or the dataset's own text in the error box.
// An aborted operation (AbortOperation) has already told the user and shows nothing.



// A table model over a Dataset: one row per row of the dataset in its current order, one
// column per GridColumn. It reads the dataset on demand (nothing is copied at reset, so a
// list of 100,000 rows resets at once) and follows the dataset's signals. In-place editing
// changes the dataset's current row: a change on another row first moves the cursor there
// (which saves the row being edited, or drops it when nothing was changed in it) and then
// starts editing.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(QObject* parent = nullptr);
    explicit DatasetModel(Dataset* dataset, std::vector<GridColumn> columns = {}, QObject* parent = nullptr);

    void setDataset(Dataset* dataset);
    Dataset* dataset() const { return m_dataset; }

    // An empty list shows every field of the dataset, in field order.
    void setColumns(std::vector<GridColumn> columns);
    // The columns shown (with an empty list: one per field of the open dataset).
    const std::vector<GridColumn>& columns() const { return m_shown; }
    const GridColumn& column(int column) const { return m_shown[static_cast<size_t>(column)]; }
    void setColumn(int column, const GridColumn& shown);
    void setTitleAlignment(Qt::Alignment alignment);  // of every column
    int columnOfField(const QString& field) const;     // -1 when no column shows it; case-insensitive
    QString fieldName(int column) const;
    int fieldIndex(int column) const;  // the dataset's field index, -1 when the field is absent
    QString columnTitle(int column) const;

    // In-place editing (off by default): columns of writable fields accept setData.
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    bool isColumnEditable(int column) const;

    // The column marked as the sort column (-1: none); views mark its title and cells.
    void setSortColumn(int column);
    int sortColumn() const { return m_sortColumn; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void sortColumnChanged(int column);

private:
    void connectDataset();
    void resetFromDataset();
    void resolveFields();
    void onRowInserted(int row);
    void onRowsArrived(int first, int last);
    void onRowRemoved(int row);
    void onRowChanged(int row);
    void onCurrentChanged(int row);
    void onStateChanged();
    void markRow(int row);
    Qt::Alignment cellAlignment(int column) const;

    QPointer<Dataset> m_dataset;
    bool m_autoColumns = true;          // one column per field, rebuilt at each open
    std::vector<GridColumn> m_shown;    // the columns in use
    std::vector<int> m_fieldIndex;      // per column
    int m_rowCount = 0;                 // rows as last announced to the views
    int m_markedRow = -1;               // row whose vertical title shows the cursor
    int m_sortColumn = -1;
    bool m_editable = false;
    std::vector<QMetaObject::Connection> m_connections;
    // A cell that could not be read (the connection is gone) shows empty; the failure is told
    // once, after the painting, until the rows are read anew.
    mutable bool m_readFailureTold = false;
    void tellReadFailure(const std::exception& failure) const;
};

}  // namespace olvex
