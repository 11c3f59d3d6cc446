#pragma once
#include <QPointer>
#include <QTableView>
#include <vector>

#include "core/dataset/datasetmodel.h"

namespace olvex {

// The grid of the list windows: a table over a dataset whose current row is the dataset's
// cursor in both directions (a click or a key moves the cursor; a cursor moved elsewhere
// moves the grid). Read-only by default; with in-place editing, typing into a cell starts
// editing the row and writes as the user types, moving to another row saves the row, Esc
// drops its changes, Ctrl+Delete deletes the row after the grid's own question, and a new
// row into which nothing was typed is dropped when the grid loses the focus.
//
// A click on a title sorts by that column (again on the sort column: the other way) and
// reports the click; the sort column is marked: underlined title and the highlight-text
// colour behind its cells, the pale tool-tip colour behind the others.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    void setDataset(Dataset* dataset, std::vector<GridColumn> columns = {});
    Dataset* dataset() const { return m_dataset; }
    DatasetModel* gridModel() const { return m_model; }
    void setColumns(std::vector<GridColumn> columns);

    // Whole rows are selected (the read-only lists) instead of single cells.
    void setRowSelect(bool rows);
    bool rowSelect() const { return selectionBehavior() == QAbstractItemView::SelectRows; }
    void setEditable(bool editable);
    bool isEditable() const { return m_model->isEditable(); }

    // Marks a column as the sort column (-1: none) without sorting.
    void markSortColumn(int column);
    int sortColumn() const { return m_model->sortColumn(); }
    // While the dataset is browsing, or before it opens (then its select is read in that
    // order): sorts by the column in the dataset's current direction and marks it. False
    // when nothing was done.
    bool sortByColumn(int column);
    // Only while the dataset is browsing: a column that is not the sort column becomes it
    // (the direction stays); on the sort column the direction flips. False when nothing was done.
    bool titleClick(int column);
    // Whether a click on a title sorts (titleClick); on by default. titleClicked is sent either way.
    void setSortOnTitleClick(bool sort) { m_sortOnTitleClick = sort; }

signals:
    void titleClicked(int column);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void syncFromDataset();
    bool moveDatasetTo(int row);
    void onFocusChanged(QWidget* old, QWidget* now);
    void onTitleClicked(int column);
    void captureColumnLayout();
    void applyColumnLayout();
    // The least width of a column: its whole title, and a whole date.
    int leastWidth(int column) const;
    int firstVisibleColumn() const;

    QPointer<Dataset> m_dataset;
    DatasetModel* m_model;
    std::vector<QMetaObject::Connection> m_datasetConnections;
    int m_structuralChange = 0;  // the dataset is changing rows; the view follows on its own
    bool m_syncing = false;
    bool m_sortOnTitleClick = true;
    std::vector<int> m_capturedWidths;
    std::vector<bool> m_capturedHidden;
};

}  // namespace olvex
