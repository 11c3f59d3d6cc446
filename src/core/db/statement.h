#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <vector>

#include "fbhandle.h"

namespace olvex::db {

class Connection;

// One column of a select's output message.
struct Column {
    QString name;      // the alias, as the server reports it (upper case unless quoted)
    QString relation;  // table the column comes from, when it comes from one
    unsigned type = 0; // SQL_* type code without the nullable bit
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charSet = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// Kinds of value the layer hands out, derived from the column's type. Decimal: a scaled
// integer column (NUMERIC, DECIMAL), handed out as an exact olvex::Decimal.
enum class ValueKind { Text, Integer, BigInteger, Float, Decimal, Date, Time, DateTime, Memo, Binary, Boolean };
ValueKind valueKind(const Column& column);

// A prepared statement with named parameters. Each execute or fetch runs in its own
// transaction, committed when the statement has completed (a select: when its rows are read).
class Statement {
public:
    enum class Params { Named, None };
    // With Params::None the text goes to the server as written: for PSQL blocks and
    // triggers, whose ":name" are variables, not parameters.
    Statement(Connection& connection, const QString& sql, Params params = Params::Named);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const QStringList& paramNames() const { return m_paramNames; }
    bool hasParam(const QString& name) const;
    // Sets every occurrence of the named parameter (case-insensitive).
    void setParam(const QString& name, const QVariant& value);
    void setParams(const QVariantMap& values);
    void clearParams();

    bool isSelect() const { return m_isSelect; }
    const std::vector<Column>& columns() const { return m_columns; }
    int columnIndex(const QString& name) const;  // -1 when absent; case-insensitive

    // Runs a statement that returns no rows; returns the number of rows changed.
    int execute();
    // Runs a select; onRow gets each row's raw output message, valid during the call only.
    // Blobs of the row can be read inside the callback with readBlob().
    void fetch(const std::function<void(const unsigned char* message)>& onRow);
    QByteArray readBlob(const unsigned char* message, const Column& column);

    // A select read a slice at a time, for a long list that shows its first rows before the
    // rest have arrived: beginFetch opens the cursor in a transaction of its own, which stays
    // open until the last row was read or endFetch. fetchSome hands rows to onRow while more()
    // says so (asked before each row) and returns false once the last row was read (the
    // transaction is then committed). Other statements of the connection run meanwhile in
    // their own transactions. Not inside Connection::inOneTransaction.
    void beginFetch();
    bool fetchSome(const std::function<void(const unsigned char* message)>& onRow, const std::function<bool()>& more);
    void endFetch();  // the rest unread: cursor closed, transaction rolled back
    bool isFetching() const { return bool(m_cursor); }
    // Bytes of a row's output message.
    size_t messageLength() const { return m_outputBuffer.size() - kMessageSlack; }
    Connection& connection() const { return m_connection; }

    // The value of one column of a raw row as a QVariant (null for SQL NULL). Text blobs
    // are read through the running fetch, so this too is only valid inside onRow.
    QVariant value(const unsigned char* message, int column);

private:
    static constexpr size_t kMessageSlack = 16;  // readable past a message (DatasetStore reads in 16-byte steps)
    std::vector<unsigned char> buildInput(Firebird::ITransaction* transaction,
                                          fb::Handle<Firebird::IMessageMetadata>& inputMeta);
    template <typename Body> void inTransaction(Body body);
    template <typename Body> void runInTransaction(Body body);

    Connection& m_connection;
    QString m_sql;
    // Declared in this order so that the metadata goes before the statement.
    fb::Handle<Firebird::IStatement> m_statement;
    fb::Handle<Firebird::IMessageMetadata> m_outputMeta;
    fb::Handle<Firebird::IMessageMetadata> m_inputMeta;
    Firebird::ITransaction* m_activeTransaction = nullptr;
    // Of a select read in slices; the cursor goes before its transaction.
    fb::Handle<Firebird::ITransaction> m_fetchTransaction;
    fb::Handle<Firebird::IResultSet> m_cursor;
    QStringList m_paramNames;
    QVariantList m_paramValues;  // per distinct name index in m_distinctNames
    QStringList m_distinctNames;
    std::vector<int> m_slotToName;
    std::vector<Column> m_columns;
    std::vector<unsigned char> m_outputBuffer;
    bool m_isSelect = false;
};

}  // namespace olvex::db
