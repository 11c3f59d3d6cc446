/*
 * Makes, registers and ends attachments to a Firebird database, and runs statements, blob reads
 * and grouped work over them. Client calls report failures as FbException, which fb::rethrow turns
 * into a DbError with the server's text decoded. A successful attach puts the connection into a
 * global set, so that InterruptAll can cancel what it is running; close takes it out before
 * detaching. Blob reads use the transaction of inOneTransaction while one is under way and a short
 * one of their own otherwise. FirstCall counts calls in progress, and waitForFirstCalls holds a
 * caller back until none is left.
 */
#include "connection.h"

#include <ibase.h>

#include <QVector>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include "clientenv.h"
#include "fbapi.h"
#include "rowfeed.h"
#include "serverwait.h"
#include "statement.h"
#include "win1250.h"

namespace olvex::db {

namespace fb {

Firebird::IMaster* master()
{
    // A static local is initialised once even when several threads arrive together. The
    // environment has to be ready before the client is first touched, hence its place inside the
    // initialiser.
    static Firebird::IMaster* instance = [] {
        PrepareClientEnvironment();
        return Firebird::fb_get_master_interface();
    }();
    return instance;
}

Firebird::IUtil* util()
{
    return master()->getUtilInterface();
}

Status::Status() : m_wrapper(master()->getStatus()) {}
Status::~Status() { m_wrapper.dispose(); }

namespace {

bool isLostConnectionCode(long gds)
{
    switch (gds) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_lost_db_connection:
    case isc_conn_lost:
    case isc_net_server_shutdown:
    case isc_att_shutdown:
    case isc_shutdown:
        return true;
    default:
        return false;
    }
}

// The first code of the status that says the connection is gone, 0 when none does.
long lostConnectionCode(const ISC_STATUS* vector)
{
    // A counted string takes three slots (tag, length, pointer), the other entries two. With {gds,
    // A, cstring, 5, ptr, gds, B, end} the walk visits slots 0, 2, 5 and 7; a step of two at the
    // cstring would take the pointer for a tag.
    for (const ISC_STATUS* p = vector; p && *p != isc_arg_end; p += (*p == isc_arg_cstring ? 3 : 2))
        if (*p == isc_arg_gds && isLostConnectionCode(static_cast<long>(p[1])))
            return static_cast<long>(p[1]);
    return 0;
}

const QString kConnectionLost = QStringLiteral(
    "Połączenie z serwerem bazy danych zostało utracone. Gdy serwer znów będzie dostępny, "
    "polecenie „Odśwież” połączy program ponownie; program można też zamknąć.");

}  // namespace

// Does not return: each path throws a DbError. With attached false a network code gets no special
// treatment, so a failed first attach shows the server's own text instead of the message about a
// lost connection.
void rethrow(const Firebird::FbException& e, bool attached)
{
    const Firebird::IStatus* status = e.getStatus();
    const ISC_STATUS* vector = status->getErrors();
    // Zero-filled and passed one byte short, so strlen finds an end even when the text is cut.
    char text[2048] = {};
    util()->formatStatus(text, sizeof text - 1, const_cast<Firebird::IStatus*>(status));
    const QString serverText = Win1250::decode(text, static_cast<qsizetype>(strlen(text))).trimmed();
    const int sqlCode = static_cast<int>(isc_sqlcode(vector));
    // The lost-connection code may stand anywhere in the vector; it becomes the error's code in
    // place of the first one, so that IsConnectionLost recognises the error.
    if (const long lost = attached ? lostConnectionCode(vector) : 0)
        throw DbError(sqlCode, lost, kConnectionLost + QStringLiteral("\nSzczegóły błędu: ") + serverText);
    const long gds = (vector && vector[0] == isc_arg_gds) ? static_cast<long>(vector[1]) : 0;
    DbError error(sqlCode, gds, serverText);
    // The codes and names of the report, for messages in the user's words.
    std::vector<long> codes;
    QStringList arguments;
    // Each case must step over exactly the values of its tag, or the next value is read as a tag.
    // {gds, 335544344, string, "lock", end} gives codes {335544344} and arguments {"lock"}, the
    // pair IsDatabaseInUse looks for. Numbers are kept as text and a null string as an empty one,
    // so the arguments keep their order and positions.
    for (const ISC_STATUS* p = vector; p && *p != isc_arg_end;) {
        switch (*p++) {
        case isc_arg_gds:
            codes.push_back(static_cast<long>(*p++));
            break;
        case isc_arg_string:
        case isc_arg_interpreted: {
            const char* argument = reinterpret_cast<const char*>(*p++);
            arguments << (argument ? Win1250::decode(argument, static_cast<qsizetype>(strlen(argument))) : QString());
            break;
        }
        case isc_arg_cstring: {
            const auto length = static_cast<qsizetype>(*p++);
            arguments << Win1250::decode(reinterpret_cast<const char*>(*p++), length);
            break;
        }
        case isc_arg_number:
            arguments << QString::number(static_cast<long>(*p++));
            break;
        case isc_arg_unix:
            error.setSystemError(static_cast<int>(*p++));
            break;
        default:  // SQLSTATE and the other systems' codes
            ++p;
        }
    }
    error.setReport(std::move(codes), std::move(arguments));
    throw error;
}

Handle<Firebird::ITransaction> startTransaction(Firebird::IAttachment* attachment)
{
    // A snapshot transaction that may write. With nowait a conflict with another transaction's
    // change fails at once instead of blocking the caller until that transaction ends.
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_concurrency, isc_tpb_nowait, isc_tpb_write};
    Status status;
    try {
        return Handle<Firebird::ITransaction>(attachment->startTransaction(&status, sizeof tpb, tpb));
    } catch (const Firebird::FbException& e) {
        rethrow(e);
    }
}

// Leaves the handle empty whether the commit succeeds or fails, so the caller has nothing to roll
// back afterwards.
void commit(Handle<Firebird::ITransaction>& transaction)
{
    Status status;
    try {
        transaction->commit(&status);
        transaction.release();  // a committed transaction releases itself
    } catch (const Firebird::FbException& e) {
        transaction.reset();  // rolled back
        rethrow(e);
    }
}

QByteArray readBlob(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction, ISC_QUAD id)
{
    QByteArray result;
    Status status;
    try {
        Handle<Firebird::IBlob> blob(attachment->openBlob(&status, transaction, &id, 0, nullptr));
        char chunk[32768];
        for (;;) {
            unsigned got = 0;
            // RESULT_SEGMENT means the segment is longer than the buffer and goes on in the next
            // call: one of 40,000 bytes arrives as 32,768 and then 7,232. Both results carry data,
            // and any other state ends the loop.
            const int state = blob->getSegment(&status, sizeof chunk, chunk, &got);
            if (state != Firebird::IStatus::RESULT_OK && state != Firebird::IStatus::RESULT_SEGMENT)
                break;
            result.append(chunk, got);
        }
        blob->close(&status);
        blob.release();  // a closed blob releases itself
    } catch (const Firebird::FbException& e) {
        rethrow(e);
    }
    return result;
}

}  // namespace fb

namespace {

int declineSignalShutdown(const int reason, const int, void*)
{
    return reason == fb_shutrsn_signal ? 1 : 0;  // non-zero declines
}

}  // namespace

void LeaveSignalsToTheProgram()
{
    ISC_STATUS_ARRAY status{};
    fb_shutdown_callback(status, declineSignalShutdown, fb_shut_confirmation, nullptr);
}

namespace {

// Guards the set, the default context and the placing of an attachment into its connection. It is
// not held while session context statements run, so InterruptAll need not wait for them.
std::mutex g_openMutex;
std::set<Connection*> g_open;
// Set by InterruptAll and never cleared: once interrupted, the process stays so.
std::atomic<bool> g_interrupted{false};
QVariantMap g_defaultSessionContext;  // guarded by g_openMutex

QVariantMap DefaultSessionContext()
{
    const std::lock_guard lock(g_openMutex);
    return g_defaultSessionContext;
}

}  // namespace

void InterruptAll()
{
    // Set before the lock is taken, so Interrupted() already answers true while this call still
    // waits for the mutex.
    g_interrupted = true;
    const std::lock_guard lock(g_openMutex);
    for (Connection* connection : g_open) {
        if (Firebird::IAttachment* attachment = connection->attachment()) {
            // This wrapper records an error instead of throwing it, so one attachment's failure
            // does not keep the remaining ones from being cancelled.
            Firebird::CheckStatusWrapper status(fb::master()->getStatus());
            attachment->cancelOperation(&status, fb_cancel_raise);  // nothing running: no matter
            status.dispose();
        }
    }
}

bool Interrupted()
{
    return g_interrupted;
}

void ShutdownClient()
{
    constexpr unsigned kTimeoutMs = 5000;
    fb_shutdown(kTimeoutMs, fb_shutrsn_app_stopped);
}

bool IsConnectionLost(const DbError& error)
{
    return fb::isLostConnectionCode(error.gdsCode());
}

bool IsDatabaseInUse(const DbError& error)
{
    constexpr long kOpenedByAnotherEngine = 335545107;  // isc_already_opened
    constexpr long kIoError = 335544344;                // isc_io_error
    // The I/O code alone is not enough, since it also reports failures such as a file that cannot
    // be opened; the name of the failed operation among the arguments tells them apart.
    if (error.gdsCode() == kOpenedByAnotherEngine || error.hasCode(kOpenedByAnotherEngine))
        return true;
    // "I/O error during "lock" operation": the file is there, another engine holds its lock.
    return error.hasCode(kIoError) && error.arguments().contains(QStringLiteral("lock"));
}

// Host "srv", port 3050 and database "/data/a.fdb" give "srv/3050:/data/a.fdb". Without a host the
// bare path is returned, which opens the file with the embedded engine.
QString ConnectionParams::connectionString() const
{
    if (host.isEmpty())
        return database;
    return QStringLiteral("%1/%2:%3").arg(host).arg(port).arg(database);
}

Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

void Connection::open(const ConnectionParams& params)
{
    attach(params, false, 0);
}

void Connection::create(const ConnectionParams& params, int pageSize)
{
    attach(params, true, pageSize);
}

void Connection::attach(const ConnectionParams& params, bool create, int pageSize, bool reconnecting)
{
    // The old attachment goes first, so a failed attach leaves the connection closed. The
    // parameters outlive close, which lets reconnectIfLost pass m_params itself.
    close();
    // The attachment is made on its own thread when a server is reached (see ServerWait):
    // a server that does not answer can then be given up. What that thread uses it owns.
    struct Made {
        fb::Handle<Firebird::IAttachment> attachment;
    };
    // Shared with the lambda: if the wait is given up, the thread can still store its attachment
    // here, and it goes away with the last copy of the pointer.
    const auto made = std::make_shared<Made>();
    QByteArray block;
    fb::Status status;
    try {
        fb::Handle<Firebird::IXpbBuilder> dpb(
            fb::util()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0));
        // File names go to the client as the system names files: UTF-8 (a path with Polish
        // letters in code page 1250 cannot be transliterated). The tag makes the client read
        // every string of the block as UTF-8, the account's name and password too.
        dpb->insertTag(&status, isc_dpb_utf8_filename);
        dpb->insertString(&status, isc_dpb_user_name, params.user.toUtf8().constData());
        dpb->insertString(&status, isc_dpb_password, params.password.toUtf8().constData());
        // Text then travels in code page 1250, the encoding Win1250::decode expects.
        dpb->insertString(&status, isc_dpb_lc_ctype, "WIN1250");
        dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
        // The program is the only user of an embedded database: a page cache of 128 MB
        // (the default is 16 MB) keeps a large parish's lists in memory. A server's cache
        // is the server's own setting.
        if (params.host.isEmpty())
            dpb->insertInt(&status, isc_dpb_num_buffers, 16384);
        if (create) {
            dpb->insertString(&status, isc_dpb_set_db_charset, "WIN1250");
            dpb->insertInt(&status, isc_dpb_page_size, pageSize);
        }
        // A deep copy, because the builder and its buffer end with this block while the attaching
        // thread still needs the bytes.
        block = QByteArray(reinterpret_cast<const char*>(dpb->getBuffer(&status)),
                           static_cast<qsizetype>(dpb->getBufferLength(&status)));
    } catch (const Firebird::FbException& e) {
        fb::rethrow(e);
    }
    const QByteArray target = params.connectionString().toUtf8();
    RunWatchedAlone(params, [made, block, target, create, reconnecting] {
        // A status of the lambda's own; the outer one may be gone when an abandoned attach
        // returns.
        fb::Status status;
        try {
            fb::Handle<Firebird::IProvider> provider(fb::master()->getDispatcher());
            const auto length = static_cast<unsigned>(block.size());
            const auto* buffer = reinterpret_cast<const unsigned char*>(block.constData());
            made->attachment.reset(create ? provider->createDatabase(&status, target.constData(), length, buffer)
                                          : provider->attachDatabase(&status, target.constData(), length, buffer));
        } catch (const Firebird::FbException& e) {
            fb::rethrow(e, reconnecting);
        }
    });
    {
        // From here on InterruptAll can reach the attachment, the context statements below
        // included.
        const std::lock_guard lock(g_openMutex);
        m_attachment = std::move(made->attachment);
        g_open.insert(this);
    }
    m_params = params;
    // Defaults come first and the connection's own values replace those of the same name. Context
    // variables belong to the attachment, so every attach, a reconnect too, has to set them again.
    QVariantMap context = DefaultSessionContext();
    for (auto item = m_sessionContext.cbegin(); item != m_sessionContext.cend(); ++item)
        context.insert(item.key(), item.value());
    for (auto item = context.cbegin(); item != context.cend(); ++item)
        applySessionContext(item.key(), item.value().toString());
}

void Connection::applySessionContext(const QString& name, const QString& value)
{
    // The function runs when the row is fetched, and RDB$DATABASE has a single row, so it is
    // called once. An empty value is sent as null, which removes the variable.
    execute(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', :name, :value) FROM RDB$DATABASE"),
            {{QStringLiteral("name"), name}, {QStringLiteral("value"), value.isEmpty() ? QVariant() : value}});
}

void Connection::setSessionContext(const QString& name, const QString& value)
{
    // Remembered even when closed, for the next attach to apply.
    m_sessionContext.insert(name, value);
    if (isOpen())
        applySessionContext(name, value);
}

void Connection::setDefaultSessionContext(const QString& name, const QString& value)
{
    // Connections already open are not touched; they take the value at their next attach.
    const std::lock_guard lock(g_openMutex);
    g_defaultSessionContext.insert(name, value);
}

void Connection::removeFeed(RowFeed* feed)
{
    std::erase(m_feeds, feed);
}

namespace {
thread_local bool t_feedThread = false;
}  // namespace

void Connection::SetFeedThread()
{
    t_feedThread = true;
}

// On a feed thread nothing is counted, otherwise a feed would wait for its own call in
// waitForFirstCalls. The rise needs no lock: a waiter has to be woken only by the fall to zero.
Connection::FirstCall::FirstCall(Connection& connection) : m_connection(t_feedThread ? nullptr : &connection)
{
    if (m_connection)
        ++m_connection->m_firstCalls;
}

Connection::FirstCall::~FirstCall()
{
    if (!m_connection)
        return;
    {
        const std::lock_guard lock(m_connection->m_firstCallsMutex);  // a feed about to wait hears of it
        --m_connection->m_firstCalls;
    }
    m_connection->m_firstCallsDone.notify_all();
}

void Connection::waitForFirstCalls()
{
    std::unique_lock lock(m_firstCallsMutex);
    m_firstCallsDone.wait(lock, [this] { return m_firstCalls.load() == 0; });
}

void Connection::close()
{
    // The list is emptied before the loop, so a removeFeed called meanwhile cannot change what is
    // being iterated. Feeds and the shared transaction end before the attachment they depend on.
    for (RowFeed* feed : std::exchange(m_feeds, {}))
        feed->breakOff();
    m_shared.reset();
    {
        const std::lock_guard lock(g_openMutex);
        g_open.erase(this);
    }
    if (!m_attachment)
        return;
    // Detaching waits for the server too.
    try {
        // Errors are swallowed because the destructor comes through here. The reset below does
        // nothing if this one succeeded.
        RunWatched(*this, [this] { m_attachment.reset(); });
    } catch (...) {
    }
    m_attachment.reset();  // detached, or released when the detach fails
}

void Connection::drop()
{
    if (!m_attachment)
        return;
    fb::Status status;
    try {
        // Held through the drop, so that InterruptAll cannot use an attachment that is just being
        // released. When the drop fails, the connection stays open and registered.
        const std::lock_guard lock(g_openMutex);
        m_attachment->dropDatabase(&status);
        m_attachment.release();  // a dropped database's attachment releases itself
        g_open.erase(this);
    } catch (const Firebird::FbException& e) {
        fb::rethrow(e);
    }
}

void Connection::reconnectIfLost()
{
    if (!m_lost)
        return;
    close();  // the dead attachment is released
    m_lost = false;  // the attachment's own statements (its context) run on the new one
    try {
        attach(m_params, false, 0, true);
    } catch (...) {
        // Marked lost again, so the next call makes another attempt.
        m_lost = true;
        throw;
    }
}

bool Connection::isOpen() const
{
    return m_attachment != nullptr;
}

// Returns the number of rows fetched for a select, and the statement's own result otherwise.
int Connection::execute(const QString& sql, const QVariantMap& params)
{
    Statement statement(*this, sql);
    statement.setParams(params);
    if (statement.isSelect()) {
        int rows = 0;
        statement.fetch([&](const unsigned char*) { ++rows; });
        return rows;
    }
    return statement.execute();
}

void Connection::executeRaw(const QString& sql)
{
    Statement statement(*this, sql, Statement::Params::None);
    statement.execute();
}

QByteArray Connection::readBlob(const void* blobId)
{
    if (!m_attachment)
        throw DbError(-901, 0, QStringLiteral("Brak połączenia z bazą danych."));
    ISC_QUAD id;
    // Copied bytewise, so blobId need not be aligned; it must point to the eight bytes of an id.
    std::memcpy(&id, blobId, sizeof id);
    // Inside inOneTransaction the blob is read in the shared transaction, which also sees blobs
    // written there and not yet committed.
    if (m_shared) {
        const FirstCall first(*this);
        return fb::readBlob(m_attachment.get(), m_shared.get(), id);
    }
    QByteArray result;
    RunWatched(*this, [&] {
        auto transaction = fb::startTransaction(m_attachment.get());
        result = fb::readBlob(m_attachment.get(), transaction.get(), id);
        fb::commit(transaction);
    });
    return result;
}

// Runs work with m_shared set and commits afterwards; an exception from work rolls everything back
// and is passed on. Calls cannot be nested.
void Connection::inOneTransaction(const std::function<void()>& work)
{
    if (!m_attachment)
        throw DbError(-901, 0, QStringLiteral("Brak połączenia z bazą danych."));
    if (m_shared)
        throw DbError(-901, 0, QStringLiteral("Transakcja zbiorcza już trwa."));
    {
        // Limited to the start, as are those at the rollback and commit, so that feeds are not
        // held back for the whole of work.
        const FirstCall first(*this);
        m_shared = fb::startTransaction(m_attachment.get());
    }
    try {
        work();
    } catch (...) {
        const FirstCall first(*this);
        m_shared.reset();  // rolled back
        throw;
    }
    const FirstCall first(*this);
    fb::commit(m_shared);
}

QList<QVariantList> Connection::selectRows(const QString& sql, const QVariantMap& params)
{
    Statement statement(*this, sql);
    statement.setParams(params);
    QList<QVariantList> rows;
    const int columns = static_cast<int>(statement.columns().size());
    statement.fetch([&](const unsigned char* message) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << statement.value(message, c);
        rows << row;
    });
    return rows;
}

// Reads the entire result before taking its first cell, so the select should be narrow. No rows
// give an invalid QVariant.
QVariant Connection::selectValue(const QString& sql, const QVariantMap& params)
{
    const auto rows = selectRows(sql, params);
    if (rows.isEmpty() || rows.first().isEmpty())
        return {};
    return rows.first().first();
}

}  // namespace olvex::db
