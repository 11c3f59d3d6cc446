#pragma once
#include <QDialog>

#include "core/db/serverwait.h"

class QLabel;
class QPushButton;

namespace olvex {

// The window that shows the program waiting for a database server which does not answer:
// "Czekam na serwer bazy danych…" with the time waited and a "Przerwij" button. Giving up
// (the button, Escape, the close box, the program's own end) breaks the call off; the
// window stays until the call is over.
class ServerWaitDialog : public QDialog {
    Q_OBJECT
public:
    explicit ServerWaitDialog(db::ServerWait::Call& call, QWidget* parent = nullptr);

    void reject() override;
    // Brings the time waited up to date.
    void tick();

private:
    db::ServerWait::Call& m_call;
    QLabel* m_detail;
    QPushButton* m_giveUp;
    qint64 m_started;
};

// The notice of the session: shows ServerWaitDialog over the active window while a call waits.
class ServerWaitNotice : public db::ServerWait::Notice {
public:
    void waitFor(db::ServerWait::Call& call) override;
};

// Installs the notice for the window thread with the program's limit (2 s).
void InstallServerWaitNotice();
void RemoveServerWaitNotice();

}  // namespace olvex
