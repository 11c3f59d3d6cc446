#pragma once
#include <QObject>
#include <QPointer>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "core/msg/messages.h"
#include "core/sys/termination.h"
#include "forms/modal.h"

class QWidget;

namespace olvex {

// How the program ends on SIGTERM, SIGINT or SIGHUP (a logout, a shutdown, Ctrl+C): as if
// the user closed it. Open dialogs are cancelled, so an entry dialog drops what was typed
// and nothing half-entered is saved; then the main window closes by its usual rules. When a
// window refuses (its save fails), it is left unsaved and the message loop ends all the
// same. From the request on nobody is asked anything: a message is written to standard
// error and a question answered No, and a new dialog is cancelled at once.
class ProgramTermination : public QObject {
    Q_OBJECT
public:
    explicit ProgramTermination(QObject* parent = nullptr);
    ~ProgramTermination() override;

    void SetMainWindow(QWidget* mainWindow) { m_main = mainWindow; }
    bool Requested() const { return m_signal != 0; }
    int SignalNumber() const { return m_signal; }

    // Starts the close; what a signal does.
    void Request(int signalNumber);
    // True from a request on while its object lives: a call that would wait for a server is
    // given up at once. Should the close not come through (a call that cannot be broken
    // off, or a long step that holds the window thread so that the request is not even
    // read), the process ends by itself kEndWithinSeconds after the signal or the request.
    static bool Ending();
    static constexpr int kEndWithinSeconds = 10;
    // What that last resort does (by default: a line on standard error and _exit(128 +
    // signal)) and after how long; for tests. Returns the previous action.
    using LastResort = std::function<void(int signalNumber)>;
    static LastResort SetLastResort(LastResort end, std::chrono::milliseconds after);

signals:
    // The windows are closed (or were left); the message loop has been told to end.
    void finished();

private:
    void Step();
    void Watch();

    TerminationSignals m_signals;
    std::atomic<bool> m_watching{true};
    std::atomic<std::int64_t> m_requestedAt{0};  // steady clock, nanoseconds; 0: no request
    std::atomic<int> m_requestedSignal{0};
    std::thread m_watchdog;
    QPointer<QWidget> m_main;
    int m_signal = 0;
    MessagePresenter m_previousPresenter;
    ModalHandler m_previousModal;
};

}  // namespace olvex
