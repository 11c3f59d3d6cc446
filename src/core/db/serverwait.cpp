#include "serverwait.h"

#include <ibase.h>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "connection.h"
#include "fbapi.h"

namespace olvex::db {

namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<ServerWait::Notice> notice;
    std::chrono::milliseconds limit{2000};
    std::thread::id thread;
};

Installed& installed()
{
    static Installed instance;
    return instance;
}

// Set on the threads that run calls: what they call in turn (a blob read inside a fetch)
// runs there directly.
thread_local bool t_runningCall = false;

class PendingCall final : public ServerWait::Call {
public:
    PendingCall(Firebird::IAttachment* cut, std::function<void()> work) : m_cut(cut), m_work(std::move(work)) {}

    // On the call's own thread.
    void run()
    {
        t_runningCall = true;
        try {
            m_work();
        } catch (...) {
            m_error = std::current_exception();
        }
        m_work = nullptr;  // what an abandoned call owns goes here, on this thread
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
    }

    // Waits until the call ends, or at most until the limit; true when it ended.
    bool waitAtMost(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [this] { return endedLocked(); });
    }
    void waitToEnd()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return endedLocked(); });
    }

    bool finished() const override
    {
        const std::lock_guard lock(m_mutex);
        return endedLocked();
    }
    bool gaveUp() const override
    {
        const std::lock_guard lock(m_mutex);
        return m_gaveUp;
    }
    bool done() const
    {
        const std::lock_guard lock(m_mutex);
        return m_done;
    }
    void giveUp() override
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_done || m_gaveUp)
                return;
            m_gaveUp = true;
        }
        if (m_cut) {
            // Closes the client's end of the connection: the waiting call returns with a
            // network error, as does every later one on this attachment.
            Firebird::CheckStatusWrapper status(fb::master()->getStatus());
            m_cut->cancelOperation(&status, fb_cancel_abort);
            status.dispose();
        }
        m_changed.notify_all();
    }
    std::exception_ptr error() const { return m_error; }

private:
    // An abandonable call is over for its caller once given up.
    bool endedLocked() const { return m_done || (m_gaveUp && !m_cut); }

    Firebird::IAttachment* const m_cut;
    std::function<void()> m_work;
    std::exception_ptr m_error;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false;
    bool m_gaveUp = false;
};

// The call the window thread waits for now; touched on the window thread only.
PendingCall* g_waited = nullptr;
std::atomic<bool> g_busy{false};

[[noreturn]] void throwGaveUp()
{
    throw DbError(-901, isc_lost_db_connection, ServerWait::GaveUpMessage());
}

// Runs work on a thread of its own while the window thread waits (see ServerWait). Returns
// the finished call, or null when work ran here directly.
std::shared_ptr<PendingCall> runWaited(bool remote, Firebird::IAttachment* cut, const std::function<void()>& work)
{
    std::shared_ptr<ServerWait::Notice> notice;
    std::chrono::milliseconds limit{};
    {
        Installed& in = installed();
        const std::lock_guard lock(in.mutex);
        if (remote && in.notice && in.thread == std::this_thread::get_id() && !t_runningCall) {
            notice = in.notice;
            limit = in.limit;
        }
    }
    if (!notice) {
        work();
        return nullptr;
    }
    // Something the notice's loop ran (a timer, a paint) wants the server while a call waits:
    // the connection is busy, and waiting behind the hung call would hang this one too.
    if (g_busy)
        throw DbError(-901, 0,
                      QStringLiteral("Program czeka jeszcze na odpowiedź serwera bazy danych na poprzednie polecenie."));
    auto call = std::make_shared<PendingCall>(cut, work);
    g_busy = true;
    g_waited = call.get();
    struct Reset {
        ~Reset()
        {
            g_waited = nullptr;
            g_busy = false;
        }
    } reset;
    std::thread([call] { call->run(); }).detach();
    if (!call->waitAtMost(limit)) {
        notice->waitFor(*call);
        call->waitToEnd();  // the notice must not return before; to be sure
    }
    return call;
}

}  // namespace

void ServerWait::Install(std::shared_ptr<Notice> notice, std::chrono::milliseconds limit)
{
    Installed& in = installed();
    const std::lock_guard lock(in.mutex);
    in.notice = std::move(notice);
    in.limit = limit;
    in.thread = std::this_thread::get_id();
}

bool ServerWait::Busy()
{
    return g_busy;
}

void ServerWait::GiveUp()
{
    if (g_waited)
        g_waited->giveUp();
}

const QString& ServerWait::GaveUpMessage()
{
    static const QString text = QStringLiteral(
        "Przerwano oczekiwanie na serwer bazy danych: serwer nie odpowiadał. Polecenie nie zostało dokończone, "
        "a to, co wpisano, pozostało w oknie. Gdy serwer znów będzie odpowiadał, polecenie można ponowić "
        "(na przykład „Zapisz” lub „Odśwież”); program połączy się wtedy z nim ponownie.");
    return text;
}

namespace {

void runWatched(Connection& connection, const std::function<void()>& work)
{
    const auto call = runWaited(!connection.params().host.isEmpty(), connection.attachment(), work);
    if (!call)
        return;
    if (call->gaveUp()) {
        // The attachment was cut even when the server answered just before.
        connection.markLost();
        if (call->error())
            throwGaveUp();
        return;
    }
    if (const std::exception_ptr error = call->error())
        std::rethrow_exception(error);
}

}  // namespace

void RunWatched(Connection& connection, const std::function<void()>& work)
{
    const Connection::FirstCall first(connection);
    runWatched(connection, work);
}

void RunWatchedWaitingForFeed(Connection& connection, const std::function<void()>& work)
{
    runWatched(connection, work);
}

void RunWatchedAlone(const ConnectionParams& params, std::function<void()> work)
{
    const auto call = runWaited(!params.host.isEmpty(), nullptr, work);
    if (!call)
        return;
    if (call->gaveUp() && !call->done())
        throwGaveUp();
    if (const std::exception_ptr error = call->error())
        std::rethrow_exception(error);
}

}  // namespace olvex::db
