#include "sqlbatch.h"

#include <QDate>
#include <QVariant>

#include "core/db/connection.h"

namespace olvex::dbtools {

namespace {

// The server takes statements of up to 64 KB; code page 1250 keeps one byte a character.
constexpr int kMaxBlockChars = 56 * 1024;
// Each statement of a block is a context of the request, and a request holds at most 256:
// short rows would reach that long before the size.
constexpr int kMaxBlockRows = 250;

}  // namespace

SqlBatch::SqlBatch(db::Connection& connection, const QString& table, const QStringList& columns)
    : m_connection(connection),
      m_insert(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(','))
               + QStringLiteral(") VALUES ("))
{
}

SqlBatch::~SqlBatch()
{
    try {
        flush();
    } catch (...) {
    }
}

QString SqlBatch::literal(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return QString::number(value.toLongLong());
    case QMetaType::QDate:
        return QStringLiteral("DATE '") + value.toDate().toString(Qt::ISODate) + QLatin1Char('\'');
    default:
        QString text = value.toString();
        text.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
}

void SqlBatch::add(const QVariantList& values)
{
    QString row = m_insert;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            row += QLatin1Char(',');
        row += literal(values[i]);
    }
    row += QStringLiteral(");\n");
    if (m_body.size() + row.size() > kMaxBlockChars || m_rows == kMaxBlockRows)
        flush();
    m_body += row;
    ++m_rows;
}

void SqlBatch::flush()
{
    if (m_body.isEmpty())
        return;
    const QString block = QStringLiteral("EXECUTE BLOCK AS BEGIN\n") + m_body + QStringLiteral("END");
    m_body.clear();
    m_rows = 0;
    m_connection.executeRaw(block);
}

}  // namespace olvex::dbtools
