/*
 * Brings termination signals out of the signal handler into ordinary code. The handler notes the
 * first signal and its time and writes the signal's number to a pipe. TerminationSignals reads the
 * pipe through a notifier in the Qt event loop, TerminationWatch on a thread of its own. Both use
 * the same pipe and counters, so only one of them can exist at a time; install throws for a
 * second. A repeated signal of the same number gets its default action.
 */
#include "termination.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace olvex {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};
std::atomic<int> g_received{0};
std::atomic<std::int64_t> g_receivedAt{0};  // steady clock, nanoseconds
std::atomic<int> g_count[65];

void onSignal(int number)
{
    // The handler can interrupt code that is about to read errno, so the value is put back on each
    // way out.
    const int saved = errno;
    // Counted per signal: a second SIGTERM ends the process, but a SIGINT after one SIGTERM is
    // still a first request.
    if (number > 0 && number < 65 && g_count[number].fetch_add(1) > 0) {
        // Asked a second time: the close did not come through. End as without a handler;
        // the signal is blocked while this runs and is delivered when it returns.
        std::signal(number, SIG_DFL);
        std::raise(number);
        errno = saved;
        return;
    }
    int expected = 0;
    if (g_received.load() == 0) {
        // clock_gettime may be called in a signal handler; the steady clock is CLOCK_MONOTONIC.
        timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        // Stored before the number, so code that sees a signal in g_received finds its time as
        // well.
        g_receivedAt = std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
    }
    // Succeeds only while the number is 0, so later signals do not replace the first; their bytes
    // still go into the pipe.
    g_received.compare_exchange_strong(expected, number);
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

// Opens the pipe and takes the signals over; returns the read end.
int install()
{
    if (g_pipe[0] >= 0)
        throw std::logic_error("termination signals are taken over twice");
    // Non-blocking on both ends: a full pipe cannot hang the handler, and the readers can empty
    // the pipe until read fails.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("pipe2 failed");
    // Counts left from an earlier install would make the first signal look like a repeated one.
    g_received = 0;
    g_receivedAt = 0;
    for (auto& c : g_count)
        c = 0;
    struct sigaction action {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int number : kSignals)
        ::sigaction(number, &action, nullptr);
    return g_pipe[0];
}

void uninstall()
{
    // The handlers go before the pipe is closed, or a signal would write to a closed or reused
    // descriptor. The signals get their default action, not the handlers they had before install.
    for (int number : kSignals)
        std::signal(number, SIG_DFL);
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

}  // namespace

struct TerminationSignals::Notifier {
    explicit Notifier(int fd) : notifier(fd, QSocketNotifier::Read) {}
    QSocketNotifier notifier;
};

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    m_notifier = std::make_unique<Notifier>(install());
    connect(&m_notifier->notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        // Several signals may wait behind one activation, and each is emitted.
        while (::read(g_pipe[0], &byte, 1) == 1)
            emit requested(byte);
    });
}

int TerminationSignals::FirstSignal()
{
    return g_received;
}

std::chrono::steady_clock::time_point TerminationSignals::FirstSignalTime()
{
    // Before a signal arrives this is the clock's zero point, so ask FirstSignal first: 0 means
    // none.
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(g_receivedAt.load()));
}

TerminationSignals::~TerminationSignals()
{
    // The notifier watches the pipe's read end and must be gone before uninstall closes it.
    m_notifier.reset();
    uninstall();
}

struct TerminationWatch::Thread {
    std::thread thread;
    int stop[2] = {-1, -1};
};

TerminationWatch::TerminationWatch(std::function<void(int)> onSignalCall) : m_thread(std::make_unique<Thread>())
{
    const int fd = install();
    if (::pipe2(m_thread->stop, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    // The callback runs on this thread, not on the one that made the watch.
    m_thread->thread = std::thread([fd, stop = m_thread->stop[0], call = std::move(onSignalCall)] {
        fd_set set;
        for (;;) {
            FD_ZERO(&set);
            FD_SET(fd, &set);
            FD_SET(stop, &set);
            if (::select(std::max(fd, stop) + 1, &set, nullptr, nullptr, nullptr) < 0) {
                // select is not restarted by SA_RESTART, so a signal handled on this thread ends
                // up here and the wait starts again.
                if (errno == EINTR)
                    continue;
                return;
            }
            // Looked at before the signals, so the destructor is not held up by bytes still
            // waiting; those are dropped.
            if (FD_ISSET(stop, &set))
                return;
            unsigned char byte = 0;
            while (::read(fd, &byte, 1) == 1)
                call(byte);
        }
    });
}

TerminationWatch::~TerminationWatch()
{
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(m_thread->stop[1], &byte, 1);
    // Waiting here means that no callback runs once the pipes are closed. The watch must not be
    // destroyed from inside its own callback, as a thread cannot join itself.
    m_thread->thread.join();
    ::close(m_thread->stop[0]);
    ::close(m_thread->stop[1]);
    uninstall();
}

int TerminationWatch::received() const
{
    return g_received;
}

}  // namespace olvex
