#include "termination.h"

#include <QApplication>
#include <QDialog>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <chrono>
#include <thread>
#include <unistd.h>

#include "core/db/serverwait.h"

namespace olvex {

namespace {

std::atomic<bool> g_ending{false};

void EndTheProcess(int signalNumber)
{
    static const char text[] = "Program nie zakończył się w wyznaczonym czasie; zamknięto go.\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, sizeof text - 1);
    ::_exit(128 + signalNumber);
}

ProgramTermination::LastResort& lastResort()
{
    static ProgramTermination::LastResort end = EndTheProcess;
    return end;
}

std::chrono::milliseconds& lastResortAfter()
{
    static std::chrono::milliseconds after = std::chrono::seconds(ProgramTermination::kEndWithinSeconds);
    return after;
}

}  // namespace

ProgramTermination::LastResort ProgramTermination::SetLastResort(LastResort end, std::chrono::milliseconds after)
{
    LastResort previous = lastResort();
    lastResort() = end ? std::move(end) : LastResort(EndTheProcess);
    lastResortAfter() = after;
    return previous;
}

bool ProgramTermination::Ending()
{
    return g_ending;
}

ProgramTermination::ProgramTermination(QObject* parent) : QObject(parent)
{
    connect(&m_signals, &TerminationSignals::requested, this, &ProgramTermination::Request);
    m_watchdog = std::thread([this] { Watch(); });
}

// The last resort, on a thread of its own: it counts from the signal itself, which the
// window thread reads only between its steps; a step of a minute (a long query, a large
// print) would otherwise keep a logout waiting that long.
void ProgramTermination::Watch()
{
    using Clock = std::chrono::steady_clock;
    while (m_watching) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const int signalNumber =
            TerminationSignals::FirstSignal() ? TerminationSignals::FirstSignal() : m_requestedSignal.load();
        Clock::time_point since = Clock::time_point::max();
        if (TerminationSignals::FirstSignal())
            since = TerminationSignals::FirstSignalTime();
        if (const std::int64_t at = m_requestedAt; at != 0)
            since = std::min(since, Clock::time_point(std::chrono::nanoseconds(at)));
        if (since == Clock::time_point::max() || Clock::now() - since < lastResortAfter())
            continue;
        if (m_watching) {
            lastResort()(signalNumber ? signalNumber : SIGTERM);
            return;
        }
    }
}

ProgramTermination::~ProgramTermination()
{
    m_watching = false;
    m_watchdog.join();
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
    // The last resort (Watch) counts from here too: a request that came without a signal.
    m_requestedSignal = signalNumber;
    m_requestedAt =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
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
