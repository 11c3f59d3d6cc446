/*
 * Holds the rows of one select in a hash from the integer key to the remaining columns, so value()
 * answers from memory without the connection. load() replaces the hash whole and ensure() adds a
 * single key. Both use selectSql(), which puts the key first and the value columns after it in the
 * order columnIndex() counts.
 */
#include "core/dataset/lookuptable.h"

#include "core/db/connection.h"

namespace olvex {

LookupTable::LookupTable(const QString& table, const QString& keyColumn, const QStringList& valueColumns)
    : m_table(table), m_keyColumn(keyColumn), m_valueColumns(valueColumns)
{
}

int LookupTable::columnIndex(const QString& column) const
{
    for (qsizetype i = 0; i < m_valueColumns.size(); ++i)
        if (m_valueColumns[i].compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString LookupTable::selectSql() const
{
    return QStringLiteral("SELECT ") + m_keyColumn + QStringLiteral(", ") + m_valueColumns.join(QStringLiteral(", "))
           + QStringLiteral(" FROM ") + m_table;
}

void LookupTable::load(db::Connection& connection)
{
    QHash<qint64, QVariantList> rows;
    for (QVariantList& row : connection.selectRows(selectSql())) {
        const qint64 key = row.takeFirst().toLongLong();
        rows.insert(key, std::move(row));
    }
    // Swapped in only after every row is read, so an exception from selectRows leaves m_rows
    // untouched.
    m_rows.swap(rows);
}

void LookupTable::ensure(db::Connection& connection, qint64 key)
{
    if (m_rows.contains(key))
        return;
    auto rows = connection.selectRows(selectSql() + QStringLiteral(" WHERE ") + m_keyColumn + QStringLiteral(" = :k"),
                                      {{QStringLiteral("k"), key}});
    // Stays empty for a key without a row; value() then gives null.
    QVariantList values;
    if (!rows.isEmpty()) {
        rows[0].removeFirst();
        values = rows[0];
    }
    m_rows.insert(key, values);
}

QVariant LookupTable::value(qint64 key, int column) const
{
    const auto it = m_rows.constFind(key);
    return it == m_rows.cend() ? QVariant() : it->value(column);
}

}  // namespace olvex
