#pragma once
#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>
#include <thread>

class QLabel;
class QTimer;
class QWidget;

namespace olvex {

// "Plik" › "Kopia zapasowa bazy danych…": the administrator chooses where the backup goes
// (the backup folder and a name with the parish, date and time are proposed), and the
// backup is taken, verified and reported. Registered as the modal form "TKopiaZapasowa".
void RunBackupFromMenu(QWidget* owner);

// "Plik" › "Odtwórz bazę z kopii…": the administrator chooses a backup and confirms; it is
// restored beside the working database and verified. Then the child windows close, the
// session's connection closes, the copy takes the database's place (the old file stays
// as "….przed-odtworzeniem.fdb") and the program ends, to start again on the restored
// data. Registered as the modal form "TOdtworzBaze".
void RunRestoreFromMenu(QWidget* owner);

class TMain;

// The day's automatic backup, taken behind the work: after the login, when automatic backups
// are on and the backup folder holds none of today, on a thread of its own (its own
// attachment, low priority), with its state in the main window's status bar ("Kopia
// zapasowa: 45 %…", then "Kopia z dziś: 09:12"); only the newest backups of the folder are
// kept. Closing the main window waits only while it still runs: the close shows its progress
// and the user may postpone it to the next start. A program ending on a signal postpones it
// at once. A postponed or failed backup leaves no file behind; a failure stands in the
// status bar and is shown at the close.
class TDailyBackup : public QObject {
public:
    enum class State { Idle, Running, Done, Failed, Postponed };

    // Starts after each login of main and watches its close.
    explicit TDailyBackup(TMain& main);
    ~TDailyBackup() override;  // postpones a backup still running

    // Takes the backup of the day of now unless the folder holds one (or it is switched off).
    void Start(const QDateTime& now = QDateTime::currentDateTime());
    // Stops a running backup; the next start of the program takes it.
    void Postpone();
    State state() const { return m_state; }
    // How far a running backup is (0–100).
    int percent() const;
    QString failure() const { return m_failure; }
    // The one of this program's main window, null when none.
    static TDailyBackup* Current();
    QLabel* panel() const { return m_panel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shared;
    void poll();
    void finish();
    void waitAtClose();

    TMain& m_main;
    QLabel* m_panel;
    QTimer* m_timer;
    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
    State m_state = State::Idle;
    QString m_failure;
    bool m_failureShown = false;
    QDateTime m_taken;
};

// Registers the two modal forms of the menu above.
void RegisterBackupForms();

}  // namespace olvex
