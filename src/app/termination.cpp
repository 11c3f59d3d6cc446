#include "termination.h"

#include <QApplication>
#include <QDialog>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

#include "core/db/serverwait.h"

namespace olvex {

namespace {

std::atomic<bool> g_ending{false};

}  // namespace

bool ProgramTermination::Ending()
{
    return g_ending;
}

ProgramTermination::ProgramTermination(QObject* parent) : QObject(parent)
{
    connect(&m_signals, &TerminationSignals::requested, this, &ProgramTermination::Request);
}

ProgramTermination::~ProgramTermination()
{
    g_ending = false;
    if (Requested()) {
        SetMessagePresenter(m_previousPresenter);
        SetModalHandler(m_previousModal);
    }
}

void ProgramTermination::Request(int signalNumber)
{
    if (Requested())
        return;
    m_signal = signalNumber;
    g_ending = true;
    // The last resort: a call stuck where nothing can break it off (a server that stopped
    // answering in the middle of a detach) must not keep a logout waiting. Nothing was
    // committed since the request; the server rolls back what the process held open.
    std::thread([signalNumber] {
        std::this_thread::sleep_for(std::chrono::seconds(kEndWithinSeconds));
        if (g_ending) {
            static const char text[] = "Program nie zakończył się w wyznaczonym czasie; zamknięto go.\n";
            [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, sizeof text - 1);
            ::_exit(128 + signalNumber);
        }
    }).detach();
    m_previousPresenter = SetMessagePresenter([](const MessageRequest& request) {
        QTextStream(stderr) << request.title << ": " << request.text << "\n";
        return request.buttons == MessageButtons::Ok;  // a question is answered No
    });
    m_previousModal = SetModalHandler([](QDialog&) { return int(QDialog::Rejected); });
    QTimer::singleShot(0, this, &ProgramTermination::Step);
}

void ProgramTermination::Step()
{
    // A call waiting for a server is given up first: the windows below it go only once it
    // has returned into them.
    if (db::ServerWait::Busy()) {
        db::ServerWait::GiveUp();
        QTimer::singleShot(50, this, &ProgramTermination::Step);
        return;
    }
    // Dialogs first, the newest first: each runs a loop of its own, which ends when the
    // dialog goes; the next step then runs in the loop below it.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        auto* dialog = qobject_cast<QDialog*>(*it);
        if (!dialog || !dialog->isVisible())
            continue;
        dialog->reject();
        if (dialog->isVisible())
            dialog->hide();
        QTimer::singleShot(0, this, &ProgramTermination::Step);
        return;
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        QTimer::singleShot(0, this, &ProgramTermination::Step);
        return;
    }
    if (m_main && m_main->isVisible())
        m_main->close();  // by its usual rules; a refusal leaves the window unsaved
    emit finished();
    QCoreApplication::exit(0);
}

}  // namespace olvex
