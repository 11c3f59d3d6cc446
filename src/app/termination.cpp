#include "termination.h"

#include <QApplication>
#include <QDialog>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include "core/db/serverwait.h"

namespace olvex {

ProgramTermination::ProgramTermination(QObject* parent) : QObject(parent)
{
    connect(&m_signals, &TerminationSignals::requested, this, &ProgramTermination::Request);
}

ProgramTermination::~ProgramTermination()
{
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
