/*
 * Opens a Firebird transaction directly on a connection's attachment and keeps it open until
 * commit, rollback or destruction. Server calls go through call(), which turns Firebird's
 * exceptions into db::DbError. A null m_transaction means ended; m_mutex guards that pointer, and
 * end() clears it and wakes the helper thread of rollbackAfter(). The connection is held by
 * reference, so it must outlive the object.
 */
#include "heldtransaction.h"

#include <gtest/gtest.h>

#include <firebird/Interface.h>
#include <ibase.h>

#include "core/db/dberror.h"
#include "core/db/clientenv.h"
#include "core/db/win1250.h"

namespace olvex::test {

namespace {

Firebird::IMaster* master()
{
    db::PrepareClientEnvironment();
    return Firebird::fb_get_master_interface();
}

[[noreturn]] void rethrow(const Firebird::FbException& e)
{
    char text[2048] = {};
    master()->getUtilInterface()->formatStatus(text, sizeof text - 1, e.getStatus());
    const ISC_STATUS* vector = e.getStatus()->getErrors();
    // The GDS code is the vector's first one, or 0 when the vector does not open with isc_arg_gds.
    throw db::DbError(static_cast<int>(isc_sqlcode(vector)), vector[0] == isc_arg_gds ? long(vector[1]) : 0,
                      db::Win1250::decode(text, qsizetype(strlen(text))));
}

// Runs one call with a throwing status of its own.
template <typename Call>
auto call(Call body)
{
    Firebird::ThrowStatusWrapper status(master()->getStatus());
    try {
        if constexpr (std::is_void_v<decltype(body(&status))>) {
            body(&status);
            status.dispose();
        } else {
            auto result = body(&status);
            status.dispose();
            return result;
        }
    } catch (const Firebird::FbException& e) {
        // The exception holds its own clone of the status, so rethrow() can still read it after
        // this dispose.
        status.dispose();
        rethrow(e);
    }
}

}  // namespace

HeldTransaction::HeldTransaction(db::Connection& connection) : m_connection(connection)
{
    // Snapshot and waiting, like a client that does not share the layer's no-wait rule.
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_concurrency, isc_tpb_wait, isc_tpb_write};
    m_transaction = call([&](Firebird::ThrowStatusWrapper* s) {
        return connection.attachment()->startTransaction(s, sizeof tpb, tpb);
    });
}

HeldTransaction::~HeldTransaction()
{
    try {
        // Rolling back first wakes a waiting timer thread, so the join below need not sit out the
        // delay.
        rollback();
    } catch (const db::DbError&) {
    }
    if (m_timer.joinable())
        m_timer.join();
}

void HeldTransaction::execute(const QString& sql)
{
    // The lock stays held through the server call, so an end from another thread waits until the
    // statement returns.
    std::lock_guard lock(m_mutex);
    if (!m_transaction)
        throw db::DbError(0, 0, QStringLiteral("the held transaction has ended"));
    const QByteArray text = db::Win1250::encode(sql);
    call([&](Firebird::ThrowStatusWrapper* s) {
        m_connection.attachment()->execute(s, m_transaction, 0, text.constData(), 3, nullptr, nullptr, nullptr,
                                           nullptr);
    });
}

void HeldTransaction::commit()
{
    end(true);
}

void HeldTransaction::rollback()
{
    end(false);
}

bool HeldTransaction::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_transaction != nullptr;
}

void HeldTransaction::end(bool commit)
{
    std::lock_guard lock(m_mutex);
    if (!m_transaction)
        return;
    Firebird::ITransaction* transaction = m_transaction;
    // Cleared before the server call: even if that throws, the transaction counts as ended and a
    // second end() does nothing.
    m_transaction = nullptr;
    m_ended.notify_all();
    call([&](Firebird::ThrowStatusWrapper* s) {
        if (commit)
            transaction->commit(s);
        else
            transaction->rollback(s);
    });
}

void HeldTransaction::rollbackAfter(std::chrono::milliseconds delay)
{
    // Only the first call arms a timer; later ones are ignored, even after it fired.
    if (m_timer.joinable())
        return;
    m_timer = std::thread([this, delay] {
        std::unique_lock lock(m_mutex);
        if (m_ended.wait_for(lock, delay, [this] { return m_transaction == nullptr; }))
            return;
        m_timerFired = true;
        // rollback() locks the same non-recursive mutex, so keeping it here would deadlock.
        lock.unlock();
        try {
            rollback();
        } catch (const db::DbError&) {
        }
    });
}

void ExpectUpdateConflict(const db::DbError& error)
{
    constexpr long kUpdateConflict = 335544336;  // isc_deadlock
    EXPECT_EQ(error.sqlCode(), -913) << error.message().toStdString();
    EXPECT_EQ(error.gdsCode(), kUpdateConflict);
    EXPECT_TRUE(error.message().contains(QStringLiteral("update conflicts with concurrent update")))
        << error.message().toStdString();
}

}  // namespace olvex::test
