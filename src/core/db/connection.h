#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

#include "fbhandle.h"

namespace olvex::db {

// Where and as whom to connect. An empty host opens the database file in this process
// (embedded); otherwise the server is reached as host/port:database.
struct ConnectionParams {
    QString host;
    int port = 3050;
    QString database;
    QString user;
    QString password;

    // The connection string as the client library expects it.
    QString connectionString() const;
};

class Statement;

// One attachment to a Firebird database, talking code page 1250, SQL dialect 3.
// Every statement runs in a transaction of its own (concurrency, no wait) that is
// committed when the statement completes: the program never holds a transaction open.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open(const ConnectionParams& params);
    void close();
    bool isOpen() const;
    const ConnectionParams& params() const { return m_params; }

    // Creates a new database with character set WIN1250 and leaves this connection open on it.
    void create(const ConnectionParams& params, int pageSize = 8192);
    // Deletes the open database (used to undo a creation that failed half-way).
    void drop();

    // Runs one statement (DDL or DML) and commits; returns the number of rows changed.
    int execute(const QString& sql, const QVariantMap& params = {});
    // Runs one statement exactly as written (PSQL blocks, triggers, procedures).
    void executeRaw(const QString& sql);
    // Runs a select and returns every row as values in column order.
    QList<QVariantList> selectRows(const QString& sql, const QVariantMap& params = {});
    // The first column of the first row, or a null value when there is no row.
    QVariant selectValue(const QString& sql, const QVariantMap& params = {});

    // Reads a blob by the id a select gave (8 bytes), in a transaction of its own.
    QByteArray readBlob(const void* blobId);

    Firebird::IAttachment* attachment() const { return m_attachment.get(); }

private:
    void attach(const ConnectionParams& params, bool create, int pageSize);

    ConnectionParams m_params;
    fb::Handle<Firebird::IAttachment> m_attachment;
};

}  // namespace olvex::db
