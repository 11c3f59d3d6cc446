#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "core/dataset/dataset.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace olvex {

class DbGrid;

// The column a list window searches: its title as the user sees it and its field.
struct TrSearchData {
    QString Caption;
    QString FieldName;
};

// The search data of a grid column (title and field); empty for a column out of range.
TrSearchData SearchDataOfColumn(const DbGrid* grid, int column);

// Grid functions shared by the list windows. Sorting is the dataset's own (client side);
// the sort column is marked (underlined title, highlight-text colour behind its cells).

// Centres the title of every column.
void GridCenterTitles(DbGrid* grid);
// Centres the cells of every column whose field is in the list (case ignored); an empty
// list changes nothing.
void GridCenterColumns(DbGrid* grid, const QStringList& fieldNames);
// Gives every column the plain look, then the marked look to this one.
void GridMarkSortColumn(DbGrid* grid, int column);
// Only while the dataset is browsing: sorts by the column in the dataset's current
// direction and marks it. False when nothing was done.
bool GridSortByColumn(DbGrid* grid, int column);
// The first showing of a list: sorted by the column, which is also the one searched.
TrSearchData GridSortAndSearchBy(DbGrid* grid, int column);

// The incremental search over one column of a list: each change of the phrase moves the
// dataset to the first row (in the current order) whose field begins with the phrase,
// letter case ignored; when nothing matches the cursor stays. Enter or Esc in the phrase
// closes the dialog and the cursor stays where the search left it.
class TSearchDLG : public QDialog {
    Q_OBJECT
public:
    TSearchDLG(QWidget* owner, Dataset* dataset, const TrSearchData& column);

    QLabel* Label1;
    QLineEdit* edtFraza;
    QToolButton* btnClear;
    QPushButton* btnOK;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void phraseChanged(const QString& phrase);

    QPointer<Dataset> m_dataset;
    TrSearchData m_column;
};

// Runs the search dialog modally over the owner (the list window).
void ShowSearchDialog(QWidget* owner, Dataset* dataset, const TrSearchData& column);

}  // namespace olvex
