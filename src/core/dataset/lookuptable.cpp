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
    m_rows.clear();
    for (QVariantList& row : connection.selectRows(selectSql())) {
        const qint64 key = row.takeFirst().toLongLong();
        m_rows.insert(key, std::move(row));
    }
}

QVariant LookupTable::value(db::Connection& connection, qint64 key, int column)
{
    auto it = m_rows.constFind(key);
    if (it == m_rows.cend()) {
        // A key without a row is remembered as such until the next load, so that painting
        // the rows that hold it asks the server once.
        auto rows = connection.selectRows(selectSql() + QStringLiteral(" WHERE ") + m_keyColumn + QStringLiteral(" = :k"),
                                          {{QStringLiteral("k"), key}});
        QVariantList values;
        if (!rows.isEmpty()) {
            rows[0].removeFirst();
            values = rows[0];
        }
        it = m_rows.insert(key, values);
    }
    return it->value(column);
}

}  // namespace olvex
