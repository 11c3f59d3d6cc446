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
        auto rows = connection.selectRows(selectSql() + QStringLiteral(" WHERE ") + m_keyColumn + QStringLiteral(" = :k"),
                                          {{QStringLiteral("k"), key}});
        if (rows.isEmpty())
            return {};
        rows[0].removeFirst();
        it = m_rows.insert(key, rows[0]);
    }
    return it->value(column);
}

}  // namespace olvex
