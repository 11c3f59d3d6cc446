#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace olvex::db {
class Connection;
}

namespace olvex {

// The client's copy of a small table (a dictionary, the parishes, the registry offices)
// from which a dataset shows names by key instead of joining the table in its select:
// joined to every row of a long list, each such table costs the server a look-up per
// row, read here once per open of the list. A key not in the copy (a row added since) is
// read when a record being edited takes it (ensure), never while rows are painted: a
// server that is gone or slow must not stop the painting. The table may be a FROM clause
// with joins; the key and value columns are then named with their table aliases.
class LookupTable {
public:
    LookupTable(const QString& table, const QString& keyColumn, const QStringList& valueColumns);

    const QString& table() const { return m_table; }
    // The position of a value column; -1 when the table does not show it.
    int columnIndex(const QString& column) const;
    // Reads the whole table anew; when reading fails, the copy stays as it was.
    void load(db::Connection& connection);
    // Reads the row of a key the copy does not know yet (a key without a row is remembered
    // as such until the next load).
    void ensure(db::Connection& connection, qint64 key);
    // The value of the column for the key from the copy; null for a key it does not hold.
    QVariant value(qint64 key, int column) const;

private:
    QString selectSql() const;

    QString m_table;
    QString m_keyColumn;
    QStringList m_valueColumns;
    QHash<qint64, QVariantList> m_rows;
};

}  // namespace olvex
