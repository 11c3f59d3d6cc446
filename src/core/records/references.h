#pragma once
// Every row that refers to a row: the references are read from the database's own foreign
// keys, so that a table added later is found without new code.
#include <QString>
#include <vector>

namespace olvex {

namespace db {
class Connection;
}

// A column of another table that refers to a table's key (one foreign key of one column).
struct TableReference {
    QString table;       // upper case, as the system tables have it
    QString column;
    QString deleteRule;  // what deleting the row referred to does: RESTRICT, CASCADE, SET NULL, ...
    // True when deleting the row referred to is refused while this reference has rows.
    bool blocksDelete() const { return deleteRule != QLatin1String("CASCADE") && deleteRule != QLatin1String("SET NULL"); }
};

// The references to table (upper case), ordered by table and column.
std::vector<TableReference> ReferencesTo(db::Connection& connection, const QString& table);

// The first column of table whose name ends so ("_ROK", "_LP"), or empty.
QString ColumnEndingWith(db::Connection& connection, const QString& table, const QString& ending);

}  // namespace olvex
