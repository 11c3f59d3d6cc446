#pragma once
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/db/connection.h"
#include "core/db/dberror.h"

namespace Firebird {
class ITransaction;
}

namespace olvex::test {

// A transaction kept open by hand on a connection's attachment, outside the layer's
// one-statement transactions: what another workstation in the middle of a save looks like.
// Its statements hold their row locks until it ends; the destructor rolls it back.
class HeldTransaction {
public:
    explicit HeldTransaction(db::Connection& connection);
    ~HeldTransaction();
    HeldTransaction(const HeldTransaction&) = delete;
    HeldTransaction& operator=(const HeldTransaction&) = delete;

    // Runs a statement without parameters inside the transaction; throws db::DbError.
    void execute(const QString& sql);
    void commit();
    void rollback();  // idempotent; safe from another thread
    bool isOpen() const;

    // Rolls the transaction back from a helper thread after the given time, unless it has
    // ended before: a test that would otherwise wait for the lock forever fails instead.
    void rollbackAfter(std::chrono::milliseconds delay);
    bool wasRolledBackByTimer() const { return m_timerFired; }

private:
    void end(bool commit);

    db::Connection& m_connection;
    Firebird::ITransaction* m_transaction = nullptr;
    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
    std::thread m_timer;
    std::atomic<bool> m_timerFired = false;
};

// How a no-wait save meets a row another transaction holds: SQLCODE -913 with the
// server's "update conflicts with concurrent update" (checked with EXPECT_, so the test
// goes on).
void ExpectUpdateConflict(const db::DbError& error);

}  // namespace olvex::test
