#pragma once
#include <QString>

class QWidget;

namespace olvex {

class Dataset;

// "Historia zmian", one command for every list window and entry window: the journal of the
// current row of the window's dataset. The table is the one the dataset's own insert,
// update or delete statements write; the key, its primary key's fields in the current row.
struct TRowIdentity {
    QString table;  // lower case
    QString key;    // as the journal writes it: the key columns' values joined by ","
    bool isValid() const { return !table.isEmpty() && !key.isEmpty(); }
};
TRowIdentity RowIdentity(const Dataset* dataset);
// The table a dataset writes, else the first its select reads from; empty when none.
QString EditedTable(const Dataset* dataset);

// The command's object name, caption and hint.
extern const char* const kRowHistoryAction;
extern const char* const kRowHistoryCaption;
extern const char* const kRowHistoryHint;

// Whether the command can show something now: an administrator, a saved row of a table with
// a key. The journal (and so a row's history) is for administrators only.
bool CanShowRowHistory(const Dataset* dataset);
// Shows the row's history in the journal's window for one row ("THistoriaZmian", modal over
// owner, registered by the journal).
void ShowRowHistory(QWidget* owner, const Dataset* dataset);

}  // namespace olvex
