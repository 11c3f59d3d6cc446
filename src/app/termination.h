#pragma once
#include <QObject>
#include <QPointer>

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
    // off), the process ends by itself kEndWithinSeconds after the request.
    static bool Ending();
    static constexpr int kEndWithinSeconds = 10;

signals:
    // The windows are closed (or were left); the message loop has been told to end.
    void finished();

private:
    void Step();

    TerminationSignals m_signals;
    QPointer<QWidget> m_main;
    int m_signal = 0;
    MessagePresenter m_previousPresenter;
    ModalHandler m_previousModal;
};

}  // namespace olvex
