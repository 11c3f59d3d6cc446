#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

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
class RowFeed;

// The client library takes SIGINT and SIGTERM for a shutdown of its own, which kills every
// attachment (and an embedded engine) under the running program. After this call it
// declines to: the program handles the signals itself (see core/sys/termination.h).
void LeaveSignalsToTheProgram();
// Ends the client library and an embedded engine cleanly, after every connection closed:
// the last call of a program, so that the database file is free for the next process.
void ShutdownClient();
// From any thread (a signal's watcher in a set-up tool): breaks off the statement running on
// every open connection; every later statement fails at once ("Przerwano."). For a tool
// that ends on a signal; the program's windows close instead.
void InterruptAll();
bool Interrupted();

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

    // Runs work with every statement of this connection in one transaction, committed when
    // work returns and rolled back when it throws (or the process dies): all or nothing.
    // For set-up tools that write much at once and for rows that stand or fall together (a
    // series of intentions); no window holds a transaction open across user input. Not nested.
    void inOneTransaction(const std::function<void()>& work);
    // The transaction of inOneTransaction while it runs, else null.
    Firebird::ITransaction* sharedTransaction() const { return m_shared.get(); }

    Firebird::IAttachment* attachment() const { return m_attachment.get(); }

    // A context variable of the attachment (namespace USER_SESSION, read by the database's
    // triggers with RDB$GET_CONTEXT): set now when open, and again whenever this connection
    // attaches again. An empty value removes it.
    void setSessionContext(const QString& name, const QString& value);
    // The same for every connection of this process that attaches from now on (a tool
    // names itself once for all its connections).
    static void setDefaultSessionContext(const QString& name, const QString& value);

    // A statement that found the server gone marks the connection lost (also a row feed's
    // fetch, from its own thread); the next statement attaches again first (and fails with
    // the same message while the server is away).
    void markLost() { m_lost = true; }
    bool isLost() const { return m_lost; }
    void reconnectIfLost();

    // The row feeds fetching on this connection's attachment (RowFeed registers itself):
    // broken off before the attachment goes, so that no fetch outlives it.
    void addFeed(RowFeed* feed) { m_feeds.push_back(feed); }
    void removeFeed(RowFeed* feed);

    // A call on the attachment from any thread but a row feed's goes before the feed's next
    // row: the client's lock on an attachment is not fair, and a fetch taking it again row
    // after row would keep a statement of the window waiting for most of a read. Each call
    // holds one of these (RunWatched does); a feed waits between two rows while any is held.
    class FirstCall {
    public:
        explicit FirstCall(Connection& connection);
        ~FirstCall();
        FirstCall(const FirstCall&) = delete;
        FirstCall& operator=(const FirstCall&) = delete;

    private:
        Connection* m_connection;  // null on a feed's own thread
    };
    bool hasFirstCalls() const { return m_firstCalls.load(std::memory_order_relaxed) > 0; }
    void waitForFirstCalls();  // on a feed's thread, between two rows
    // Marks the calling thread as a row feed's: its calls wait for the others'.
    static void SetFeedThread();

private:
    // reconnecting: the connection was made before and lost, so a network error still says so.
    void attach(const ConnectionParams& params, bool create, int pageSize, bool reconnecting = false);
    void applySessionContext(const QString& name, const QString& value);

    QVariantMap m_sessionContext;

    ConnectionParams m_params;
    fb::Handle<Firebird::IAttachment> m_attachment;
    fb::Handle<Firebird::ITransaction> m_shared;
    std::atomic<bool> m_lost{false};
    std::vector<RowFeed*> m_feeds;
    std::atomic<int> m_firstCalls{0};
    std::mutex m_firstCallsMutex;
    std::condition_variable m_firstCallsDone;
};

}  // namespace olvex::db
