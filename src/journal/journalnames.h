#pragma once
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace olvex {

// How the journal's tables, columns and values read for a user: tables by their Polish
// names (as in the menus), columns by their labels, values as the windows show them. What
// a table's columns are, and which refer to which dictionary, is read once from the system
// tables of the program's connection, so that a table added later reads sensibly too.

QString TableCaption(const QString& table);
QString ColumnLabel(const QString& table, const QString& column);
// A value as the journal wrote it, as a user reads it: a key of another table by that row's
// name (and the key), a date as 15.03.1990, a yes/no flag as "tak"/"nie".
QString DisplayValue(const QString& table, const QString& column, const QVariant& value);
// The tables that have a journal, as (table, caption), in the order of their captions.
std::vector<std::pair<QString, QString>> JournaledTables();

// A foreign key of one column: the table and column it refers to.
struct TReference {
    QString column;
    QString table;
    QString keyColumn;
};
std::vector<TReference> ReferencesOf(const QString& table);
// Whether the table has that column now.
bool HasColumn(const QString& table, const QString& column);
// The key columns of a table (lower case), in order.
QStringList KeyColumnsOf(const QString& table);

// Forgets what was read (a test that changes the schema).
void ForgetJournalSchema();

}  // namespace olvex
