#pragma once
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

namespace olvex {

// SIGTERM (a logout, a shutdown), SIGINT (Ctrl+C) and SIGHUP (a closed terminal) reach the
// program as an ordinary call instead of ending it in the middle of a save, and instead of
// the database client's own reaction (which shuts its engine down under the program). The
// handler only writes the signal's number into a pipe; the program reads it at a safe point.
// A second signal of the same kind ends the process at once, as if it had no handler.
//
// One object of either kind per process; it installs the handlers and restores the default
// actions when it goes.

// For programs with an event loop: requested() is emitted in the loop.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // The first signal taken over (0 while none came) and when it came, on the steady clock:
    // known at once, even while the event loop is held up by a long step.
    static int FirstSignal();
    static std::chrono::steady_clock::time_point FirstSignalTime();

signals:
    void requested(int signalNumber);

private:
    struct Notifier;
    std::unique_ptr<Notifier> m_notifier;
};

// For programs without an event loop (olvex-db): onSignal runs on a thread of its own.
class TerminationWatch {
public:
    explicit TerminationWatch(std::function<void(int signalNumber)> onSignal);
    ~TerminationWatch();
    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;

    // The first signal received, 0 while none came.
    int received() const;

private:
    struct Thread;
    std::unique_ptr<Thread> m_thread;
};

}  // namespace olvex
