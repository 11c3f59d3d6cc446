#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/dataset/dataset.h"

namespace olvex {

namespace db {
class Connection;
}

// The one connection of the program. The session sets it when it connects; every helper
// that is given no connection runs on it.
void SetMainConnection(db::Connection* connection);
db::Connection& cnMain();
bool HasMainConnection();

// What an open database is to this program. olvex-db create writes the one row of db_ver
// last, so a database whose creation was broken off has none (or no table of its own at
// all). A database without db_ver but with the program's tables is an older one of its own.
enum class DatabaseKind { Complete, Unfinished, Foreign };
DatabaseKind KindOfDatabase(db::Connection& connection);

// Keys and numbers
int GenId(const QString& generator, unsigned step, db::Connection& connection);
int NewId(const QString& generator);
int NextNumber(const QString& numberColumn, const QString& table, int step);
int NextLp(const QString& orderColumn, const QString& table);
int NextNumberInYear(const QString& numberColumn, const QString& yearColumn, int year, const QString& table);
// The first active entry of a dictionary by order number, or 0 when none is active.
int DefaultEntryId(const QString& idColumn, const QString& orderColumn, const QString& flagColumn,
                   const QString& table);

// Pick lists
QStringList FillActiveNames(const QString& table, const QString& nameColumn, const QString& orderColumn,
                            const QString& flagColumn);
QStringList FillStreetNames(const QVariant& localityId);

// Dictionary filtering: 1 active only, 2 inactive only, 3 all; other modes change nothing.
void SetActiveFilter(Dataset* dataset, int mode);
void OpenActiveOnly(Dataset* dataset, const QString& sortFields);

// Display of flags and dates
QString PlusMinus(const QVariant& flag);
QString MinusPlus(const QVariant& flag);
QString TakNie(const QVariant& flag);
QString DateOrText(const QString& text, const QDateTime& date);

// Dataset state helpers: no window calls save or cancel in the wrong state.
void CloseIfActive(Dataset* dataset);
void OpenIfClosed(Dataset* dataset);
void EnsureEdit(Dataset* dataset);
void PostIfEditing(Dataset* dataset);
void CancelIfEditing(Dataset* dataset);
bool DeleteWithConfirm(Dataset* dataset);
void RefreshAndRelocate(Dataset* dataset, const QString& keyField);
// After an entry window or a record dialog closed: only the current row is read again by its
// key, taking its place in the current order (a row gone leaves the list); with no key to
// read by, the whole list is read again. Other workstations' changes show after a refresh.
void RefreshRecord(Dataset* dataset, const QString& keyField);

// Failure translation for the save and delete failure handlers of the data modules.
ErrorAction DeleteErrorMessage(const QString& genitiveName);
void DuplicateKeyMessage(const QString& nominativeName);
ErrorAction HandlePostError(const QString& nominativeName, const std::exception& error);
// Sets both failure handlers of a dataset from its entity names.
void SetEntityNames(Dataset* dataset, const QString& genitiveName, const QString& nominativeName);

}  // namespace olvex
