#include "sessionwait.h"

#include "app/termination.h"

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace olvex {

namespace {

constexpr auto kLimit = std::chrono::milliseconds(2000);
constexpr int kPollMs = 50;

}  // namespace

// The count starts kLimit in the past because the call has already waited that long when the
// window appears: half a second later (500 + 2000) / 1000 shows 2 s.
ServerWaitDialog::ServerWaitDialog(db::ServerWait::Call& call, QWidget* parent)
    : QDialog(parent), m_call(call), m_started(QDateTime::currentMSecsSinceEpoch() - kLimit.count())
{
    setObjectName(QStringLiteral("ServerWaitDialog"));
    setWindowTitle(QStringLiteral("Serwer bazy danych"));
    // Above everything, the splash window too; closing it gives up, as the button does.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);
    auto* text = new QLabel(QStringLiteral("Czekam na serwer bazy danych…"), this);
    text->setObjectName(QStringLiteral("lblWaiting"));
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("lblDetail"));
    m_detail->setWordWrap(true);
    m_giveUp = new QPushButton(QStringLiteral("Przerwij"), this);
    m_giveUp->setObjectName(QStringLiteral("btnGiveUp"));
    // Keeps Enter from breaking off the call.
    m_giveUp->setAutoDefault(false);
    connect(m_giveUp, &QPushButton::clicked, this, &ServerWaitDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_giveUp);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 14);
    layout->setSpacing(10);
    layout->addWidget(text);
    layout->addWidget(m_detail);
    layout->addLayout(buttons);
    tick();
    setMinimumWidth(400);
}

// QDialog::reject() is not called, so the window stays open; the gaveUp() test keeps a second
// click or Escape from giving up again.
void ServerWaitDialog::reject()
{
    if (!m_call.gaveUp()) {
        m_call.giveUp();
        tick();
    }
}

void ServerWaitDialog::tick()
{
    if (m_call.gaveUp()) {
        m_detail->setText(QStringLiteral("Przerywam oczekiwanie…"));
        m_giveUp->setEnabled(false);
        return;
    }
    const qint64 seconds = (QDateTime::currentMSecsSinceEpoch() - m_started) / 1000;
    m_detail->setText(QStringLiteral("Serwer nie odpowiada od %1 s. Przerwanie nie usuwa tego, co wpisano w oknie; "
                                     "polecenie można ponowić później.")
                          .arg(seconds));
}

void ServerWaitNotice::waitFor(db::ServerWait::Call& call)
{
    // While the program ends (a signal) nobody waits for the server: what the call was doing
    // is broken off as "Przerwij" would, the server undoes its open transaction.
    if (ProgramTermination::Ending())
        call.giveUp();
    ServerWaitDialog dialog(call, QApplication::activeWindow());
    dialog.show();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kPollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (call.finished())
            loop.quit();
        else
            dialog.tick();
    });
    poll.start();
    // The loop ends only with the call: hiding the window, or the program's exit() that
    // ends every loop, must not leave the call behind.
    while (!call.finished())
        loop.exec();
    dialog.hide();
}

void InstallServerWaitNotice()
{
    db::ServerWait::Install(std::make_shared<ServerWaitNotice>(), kLimit);
}

void RemoveServerWaitNotice()
{
    // A null notice takes the place of the installed one; the limit is passed because Install()
    // asks for it.
    db::ServerWait::Install(nullptr, kLimit);
}

}  // namespace olvex
