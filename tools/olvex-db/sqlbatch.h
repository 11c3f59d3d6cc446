#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace olvex::db {
class Connection;
}

namespace olvex::dbtools {

// Inserts many rows of one table quickly: the rows are written as literals into
// EXECUTE BLOCK statements of a bounded size and number of rows, each run in one
// transaction, instead of one statement and one commit per row. Values: null, integers, texts, dates.
class SqlBatch {
public:
    SqlBatch(db::Connection& connection, const QString& table, const QStringList& columns);
    ~SqlBatch();
    SqlBatch(const SqlBatch&) = delete;
    SqlBatch& operator=(const SqlBatch&) = delete;

    // One row, its values in the order of the columns.
    void add(const QVariantList& values);
    // Runs what is pending (also done by the destructor, where errors are lost: call it).
    void flush();

    // A value as an SQL literal.
    static QString literal(const QVariant& value);

private:
    db::Connection& m_connection;
    QString m_insert;
    QString m_body;
    int m_rows = 0;  // in m_body
};

}  // namespace olvex::dbtools
