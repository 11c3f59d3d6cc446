/*
 * Takes and restores database backups, by hand from the menu and once a day behind the user's
 * work. The two menu commands run in the calling thread, with a progress window fed by a callback
 * from the backup code, and report failures through one common wrapper. The daily backup runs on a
 * worker thread that touches no widget: it writes to a small shared record, which a timer in the
 * window's thread reads to update the status bar. Both commands look at the running daily backup
 * first, since a manual backup must not overlap it and a restore has to stop it.
 */
#include "backupwindows.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "app/config.h"
#include "app/mainwindow.h"
#include "app/termination.h"
#include "core/backup/backup.h"
#include "core/db/dberror.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "dict/places.h"
#include "forms/childforms.h"
#include "forms/modal.h"

namespace olvex {

namespace {

const QString kBackupFilter = QStringLiteral("Kopie zapasowe bazy danych (*.fbk.gz *.fbk);;Wszystkie pliki (*)");

// A progress bar over the program while a backup or restore works; it shows itself only
// when the work lasts. The work runs in this thread: the bar is painted between its steps.
class ProgressWindow {
public:
    // Shows no Cancel button, so a running backup or restore cannot be broken off from here.
    explicit ProgressWindow(QWidget* owner) : m_dialog(owner)
    {
        m_dialog.setObjectName(QStringLiteral("dlgPostepKopii"));
        m_dialog.setWindowTitle(QStringLiteral("Kopia zapasowa"));
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setCancelButton(nullptr);
        // Work that ends sooner than about 0.8 seconds shows no window at all.
        m_dialog.setMinimumDuration(800);
        // With automatic closing and resetting on, reaching 1000 would reset and hide the dialog
        // while work may still go on. Off, it stays until this object is destroyed.
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.setRange(0, 1000);
        m_dialog.setMinimumWidth(420);
        m_dialog.setValue(0);
        m_clock.start();
    }

    // The returned function holds a pointer to this object, so it must not be called after the
    // ProgressWindow is gone. Both callers create the window in the same block as the call that
    // uses it.
    backup::Progress callback()
    {
        return [this](backup::Phase phase, qint64 done, qint64 total) {
            // Limits repainting to once in 50 ms, except that a change of phase passes at once.
            // After an update at 200 ms, a report at 230 is dropped and one at 250 goes through.
            if (m_clock.elapsed() < m_lastUpdate + 50 && phase == m_phase)
                return;
            m_lastUpdate = m_clock.elapsed();
            // The phase field starts as Backup, so a first report of that phase is no change; the
            // empty label is what gets its text set.
            if (phase != m_phase || m_dialog.labelText().isEmpty()) {
                m_phase = phase;
                m_dialog.setLabelText(phase == backup::Phase::Backup   ? QStringLiteral("Zapisywanie kopii zapasowej bazy danych…")
                                      : phase == backup::Phase::Verify ? QStringLiteral("Sprawdzanie kopii zapasowej…")
                                                                       : QStringLiteral("Odtwarzanie bazy danych z kopii…"));
            }
            // The larger of the new and the shown value is taken, so the bar does not step back
            // when a report comes in lower.
            m_dialog.setValue(std::max(backup::PermilleDone(phase, done, total), m_dialog.value()));
            // The work blocks this thread's event loop, so repaints happen here. User input stays
            // queued, which keeps a click from starting another command in the middle of the work;
            // timers and other events still run.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
    }

private:
    QProgressDialog m_dialog;
    QElapsedTimer m_clock;
    // Lies far enough below zero that the first report passes the 50 ms limit even at clock time
    // 0.
    qint64 m_lastUpdate = -1000;
    backup::Phase m_phase = backup::Phase::Backup;
};

// The file chooser, run through the modal seam; empty when cancelled.
QString chooseFile(QWidget* owner, const QString& name, const QString& caption, bool save, const QString& proposed)
{
    QFileDialog dialog(owner, caption);
    dialog.setObjectName(name);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(kBackupFilter.split(QStringLiteral(";;")));
    const QFileInfo start(proposed);
    // The folder is created before the dialog opens, so that the dialog can start in it on the
    // first use. It stays even if the user cancels.
    QDir().mkpath(start.absolutePath());
    dialog.setDirectory(start.absolutePath());
    if (save)
        dialog.selectFile(start.fileName());
    if (ExecModal(dialog) != QDialog::Accepted)
        return {};
    // An empty selection gives an empty string, which callers treat like a cancel.
    return dialog.selectedFiles().value(0);
}

// The name only goes into the proposed file name, so a database error yields an empty one instead
// of stopping the backup. Trimming removes the joining space when either part is empty.
QString parishName()
{
    try {
        const TrParafia parish = OurParish();
        return (parish.Wezwanie + QLatin1Char(' ') + parish.Miejscowosc).trimmed();
    } catch (const db::DbError&) {
        return {};
    }
}

// Runs a step; a refusal shows its own message, a database failure its text.
template <typename Step>
bool guarded(Step step)
{
    // By the time this returns false the user has already seen the message, so callers only clean
    // up and leave. Objects created inside the step are destroyed before a message appears, which
    // takes the progress window off the screen first.
    try {
        step();
        return true;
    } catch (const backup::BackupError& e) {
        ShowError(e.message());
    } catch (const std::exception& e) {
        ShowFailure(e);
    }
    return false;
}

}  // namespace

void RunBackupFromMenu(QWidget* owner)
{
    // Never two backups of one database at once: the day's own is let finish.
    if (const TDailyBackup* daily = TDailyBackup::Current(); daily && daily->state() == TDailyBackup::State::Running) {
        ShowError(QStringLiteral("Trwa dzisiejsza automatyczna kopia zapasowa bazy danych (%1 %). Poczekaj, aż się "
                                 "zakończy (jej postęp widać na pasku stanu), i wykonaj kopię ponownie.")
                      .arg(daily->percent()));
        return;
    }
    // The settings are read from the configuration file on each call, so an edited folder counts
    // without a restart.
    const TrBackupSettings settings = ReadBackupSettings();
    const QString proposed =
        QDir(settings.Folder).filePath(backup::BackupFileName(parishName(), QDateTime::currentDateTime()));
    QString file = chooseFile(owner, QStringLiteral("dlgKopiaZapasowa"), QStringLiteral("Kopia zapasowa bazy danych"),
                              true, proposed);
    if (file.isEmpty())
        return;
    // A typed name without the ending gets it: "kopia" becomes "kopia.fbk.gz", while "KOPIA.GZ"
    // stays as typed.
    if (!file.endsWith(QLatin1String(".gz"), Qt::CaseInsensitive))
        file += QStringLiteral(".fbk.gz");
    backup::BackupReport report;
    const bool done = guarded([&] {
        ProgressWindow progress(owner);
        report = backup::BackupDatabase(cnMain().params(), file, progress.callback());
    });
    if (done)
        ShowInfo(QStringLiteral("Kopia zapasowa bazy danych została zapisana i sprawdzona:\n%1")
                     .arg(QDir::toNativeSeparators(report.file)));
}

// The order matters: the copy is restored beside the database first, then the child windows and
// the session's connection close, and last the files are swapped. Every exit before the swap
// leaves the session connected to the working database.
void RunRestoreFromMenu(QWidget* owner)
{
    const TrBackupSettings settings = ReadBackupSettings();
    // The name "x" is a dummy: the chooser takes the folder part of the path and uses the file
    // name only when saving.
    const QString file = chooseFile(owner, QStringLiteral("dlgOdtworzBaze"), QStringLiteral("Odtwórz bazę z kopii"),
                                    false, QDir(settings.Folder).filePath(QStringLiteral("x")));
    if (file.isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("Baza danych zostanie zastąpiona danymi z kopii:\n%1\n\nObecna baza zostanie "
                                 "zachowana obok jako plik \"….przed-odtworzeniem.fdb\". Po odtworzeniu wszystkie "
                                 "okna zostaną zamknięte, a program zakończy pracę. Kontynuować?")
                      .arg(QDir::toNativeSeparators(file))))
        return;
    // The day's backup holds an attachment of its own, which a restore refuses: it is taken
    // at the next start, on the restored data.
    if (TDailyBackup* daily = TDailyBackup::Current())
        daily->Postpone();
    // Kept as a copy, because the parameters are needed after the connection closes, both for the
    // swap and for reopening.
    const db::ConnectionParams params = cnMain().params();
    backup::RestoredCopy copy;
    if (!guarded([&] {
            ProgressWindow progress(owner);
            // The session's own attachment is closed before the swap; anyone else's refuses.
            const qint64 own =
                cnMain().selectValue(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();
            copy = backup::RestoreBeside(file, params, progress.callback(), own);
        }))
        return;
    // Nothing may hold the working database while the files change places.
    if (QMdiArea* area = MdiAreaOf(MainFormWidget())) {
        // A child window may refuse to close, for example over unsaved input. The list is
        // therefore checked afterwards, and if one remains the restored copy is discarded.
        area->closeAllSubWindows();
        if (!area->subWindowList().isEmpty()) {
            backup::DiscardRestored(copy);
            ShowError(QStringLiteral("Nie odtworzono bazy danych: nie wszystkie okna zostały zamknięte."));
            return;
        }
    }
    // From here on each path must either reopen the connection or end the program.
    cnMain().close();
    QString kept;
    // If the swap fails, the message has already been shown; the copy is dropped and the session
    // goes on with its former database.
    if (!guarded([&] { kept = backup::SwapInRestored(copy, params); })) {
        backup::DiscardRestored(copy);
        cnMain().open(params);  // the working database as it was
        return;
    }
    // Only the newest previous file stays: each is as large as the database.
    QString removedNote;
    const QStringList older = backup::OlderPreviousFiles(kept);
    if (!older.isEmpty()) {
        qint64 bytes = 0;
        QStringList names;
        for (const QString& path : older) {
            bytes += QFileInfo(path).size();
            names << QDir::toNativeSeparators(path);
        }
        // The size is shown in millions of bytes without decimals, so 734,000,000 bytes read as
        // 734 MB. The file list and the newest path are filled in by one call, so a percent sign
        // inside a path is not taken for a placeholder.
        if (AskYesNo(QStringLiteral("Obok bazy danych pozostały pliki sprzed wcześniejszych odtworzeń (%1, razem %2 MB):\n"
                                    "%3\n\nNajnowszy z nich, %4, zostaje. Usunąć starsze?")
                         .arg(older.size())
                         .arg(QLocale(QLocale::Polish).toString(double(bytes) / 1e6, 'f', 0))
                         .arg(names.join(QLatin1Char('\n')), QDir::toNativeSeparators(kept)))) {
            const QStringList removed = backup::RemoveOlderPreviousFiles(kept);
            // Counts the files reported as removed, not the ones that were offered.
            removedNote = QStringLiteral("\n\nUsunięto starsze pliki sprzed odtworzenia: %1.").arg(removed.size());
        }
    }
    ShowInfo(QStringLiteral("Baza danych została odtworzona z kopii:\n%1\n\nPoprzednia baza pozostała jako:\n%2%3\n\n"
                            "Program zostanie teraz zamknięty; uruchom go ponownie.")
                 .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(kept), removedNote));
    // Closing the main window runs its usual close handling. The daily backup no longer holds it
    // up, because it was stopped before the restore began.
    if (QWidget* main = MainFormWidget())
        main->close();
    else
        QCoreApplication::quit();
}

namespace {

// Integer division drops the last digit: 457 per mille gives 45 percent.
int percentOf(backup::Phase phase, qint64 done, qint64 total)
{
    return backup::PermilleDone(phase, done, total) / 10;
}

// Thrown from the progress callback to stop a postponed backup.
struct BackupPostponed {};

const QString kPostponedText = QStringLiteral("Kopia zapasowa odłożona do następnego uruchomienia");

// Set by the constructor; the destructor clears it only if it still points to the object being
// destroyed, so a later instance is not lost.
TDailyBackup* g_current = nullptr;

}  // namespace

// What the worker thread and the window share.
struct TDailyBackup::Shared {
    // The worker writes the percent and the window reads it; the cancel flag goes the other way.
    // Both are atomic because neither side takes a lock.
    std::atomic<int> percent{0};
    std::atomic<bool> cancel{false};
    // Set last by the worker. That store publishes the two plain fields below, so the window may
    // read them without a lock once it has seen true or joined the thread.
    std::atomic<bool> finished{false};
    bool postponed = false;  // read after finished
    QString failure;         // idem
};

// The label belongs to the main window and the timer to this object. Nothing starts here: the
// login signal starts a backup, and the event filter catches the close of the main window.
TDailyBackup::TDailyBackup(TMain& main)
    : m_main(main), m_panel(new QLabel(&main)), m_timer(new QTimer(this))
{
    m_panel->setObjectName(QStringLiteral("stbBackupPanel"));
    m_panel->hide();
    main.statusBar()->addPermanentWidget(m_panel);
    m_timer->setInterval(200);
    connect(m_timer, &QTimer::timeout, this, &TDailyBackup::poll);
    // The lambda calls Start without an argument, so the time is taken at each login and not once
    // at construction.
    connect(&main, &TMain::loggedIn, this, [this] { Start(); });
    main.installEventFilter(this);
    g_current = this;
}

TDailyBackup* TDailyBackup::Current()
{
    return g_current;
}

// Destroying a std::thread that is still joinable ends the program, so the worker is cancelled and
// joined first. The wait lasts until the worker next reports progress or finishes.
TDailyBackup::~TDailyBackup()
{
    if (g_current == this)
        g_current = nullptr;
    if (m_worker.joinable()) {
        m_shared->cancel = true;
        m_worker.join();
    }
}

void TDailyBackup::Start(const QDateTime& now)
{
    // Without an open main connection there are no parameters to copy and no parish name to read.
    if (m_state == State::Running || !HasMainConnection() || !cnMain().isOpen())
        return;
    const TrBackupSettings settings = ReadBackupSettings();
    if (!settings.Automatic || backup::HasBackupOfDay(settings.Folder, now.date()))
        return;
    // Parameters and file name are worked out here, in the window's thread, so that the worker
    // does not use the session's connection.
    const db::ConnectionParams params = cnMain().params();
    const QString file = QDir(settings.Folder).filePath(backup::BackupFileName(parishName(), now));
    // Each run gets a new record, so a cancel or finished flag from an earlier run cannot affect
    // it.
    m_shared = std::make_shared<Shared>();
    m_state = State::Running;
    m_failure.clear();
    m_failureShown = false;
    m_taken = now;
    m_panel->setStyleSheet({});
    m_panel->setToolTip(QDir::toNativeSeparators(file));
    m_panel->setText(QStringLiteral("Kopia zapasowa: 0 %…"));
    m_panel->show();
    // Assigning to a thread that is still joinable would end the program. That cannot happen here,
    // since a running state is refused above and finish() joins before it sets another state. The
    // worker gets its own copies and shares ownership of the record.
    m_worker = std::thread([shared = m_shared, params, file, folder = settings.Folder, keep = settings.Keep] {
        // The work of the day goes first: this thread and the engine's threads it starts.
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
        try {
            // The progress report is the one place where a cancel takes effect: the exception
            // unwinds out of the backup call.
            backup::BackupDatabase(params, file, [&](backup::Phase phase, qint64 done, qint64 total) {
                if (shared->cancel)
                    throw BackupPostponed();
                // Only the worker writes this value, so reading and then storing it loses no
                // update.
                shared->percent = std::max(shared->percent.load(), percentOf(phase, done, total));
            });
            // Reached only when the new backup succeeded, so a failed or postponed run deletes no
            // older ones.
            backup::RemoveOldBackups(folder, keep);
        } catch (const BackupPostponed&) {
            shared->postponed = true;
        } catch (const backup::BackupError& e) {
            shared->failure = e.message();
        } catch (const std::exception& e) {
            shared->failure = QStringLiteral("Nie wykonano kopii zapasowej bazy danych.\nSzczegóły: ") +
                              QString::fromLocal8Bit(e.what());
        }
        shared->finished = true;
    });
    m_timer->start();
}

int TDailyBackup::percent() const
{
    return m_shared && m_state == State::Running ? m_shared->percent.load() : 0;
}

// Runs in the window's thread on each timer tick, so it may touch the label.
void TDailyBackup::poll()
{
    if (m_state != State::Running)
        return;
    if (m_shared->finished) {
        finish();
        return;
    }
    m_panel->setText(QStringLiteral("Kopia zapasowa: %1 %…").arg(m_shared->percent.load()));
}

// Joining comes before reading the result. When called from poll() the worker is already at its
// end and the wait is short; when called from Postpone() it blocks until the worker has stopped.
void TDailyBackup::finish()
{
    m_timer->stop();
    if (m_worker.joinable())
        m_worker.join();
    if (m_shared->postponed) {
        m_state = State::Postponed;
        m_panel->setText(kPostponedText);
    } else if (!m_shared->failure.isEmpty()) {
        m_state = State::Failed;
        m_failure = m_shared->failure;
        m_panel->setText(QStringLiteral("Kopia zapasowa nie powiodła się"));
        m_panel->setToolTip(m_failure);
        m_panel->setStyleSheet(QStringLiteral("color: #b00000;"));
    } else {
        m_state = State::Done;
        // Shows the time the backup was started: one begun at 09:12 and done at 09:20 reads 09:12.
        m_panel->setText(QStringLiteral("Kopia z dziś: ") + m_taken.toString(QStringLiteral("HH:mm")));
    }
}

void TDailyBackup::Postpone()
{
    if (m_state != State::Running)
        return;
    // One that finished meanwhile is whole and stays.
    m_shared->cancel = true;
    // The state need not become Postponed: a worker past its last progress report ends as Done or
    // Failed.
    finish();
}

// Sees the close event before the main window does and holds it by working inside this call. The
// event is then passed on, so the close itself is not refused here.
bool TDailyBackup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_main && event->type() == QEvent::Close) {
        if (m_state == State::Running && !m_shared->finished && !ProgramTermination::Ending())
            waitAtClose();
        // Checked again because the wait may have finished or postponed the backup already.
        if (m_state == State::Running)
            m_shared->finished ? finish() : Postpone();
        // The flag lets each failure appear once, even if the window is asked to close again;
        // Start() clears it.
        if (m_state == State::Failed && !m_failureShown) {
            m_failureShown = true;
            ShowError(m_failure);
        }
    }
    return QObject::eventFilter(watched, event);
}

// The close waits for a backup still running, showing its progress; the user may postpone it.
void TDailyBackup::waitAtClose()
{
    QDialog dialog(&m_main);
    dialog.setObjectName(QStringLiteral("dlgKopiaPrzyZamknieciu"));
    dialog.setWindowTitle(QStringLiteral("Kopia zapasowa"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(QStringLiteral("Trwa dzisiejsza kopia zapasowa bazy danych. Program zakończy pracę, "
                                            "gdy kopia zostanie zapisana i sprawdzona."),
                             &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* bar = new QProgressBar(&dialog);
    bar->setObjectName(QStringLiteral("pbKopia"));
    bar->setRange(0, 100);
    bar->setValue(m_shared->percent);
    layout->addWidget(bar);
    auto* postpone = new QPushButton(QStringLiteral("Odłóż do następnego uruchomienia"), &dialog);
    postpone->setObjectName(QStringLiteral("btnOdloz"));
    // Otherwise pressing Enter in the dialog could trigger this button and postpone the backup.
    postpone->setAutoDefault(false);
    layout->addWidget(postpone, 0, Qt::AlignRight);
    dialog.setMinimumWidth(420);
    // Escape and closing the dialog also reject it, so they postpone the backup just as the button
    // does.
    connect(postpone, &QPushButton::clicked, &dialog, &QDialog::reject);
    QTimer watch;
    watch.setInterval(100);
    // The status bar timer keeps running under this dialog and may call finish() first. The shared
    // record stays in place, so the finished flag still reads true and the dialog closes.
    connect(&watch, &QTimer::timeout, &dialog, [&] {
        bar->setValue(m_shared->percent);
        if (m_shared->finished || ProgramTermination::Ending())
            dialog.accept();
    });
    watch.start();
    // Does nothing if the backup has already been finished, since Postpone() acts only on a
    // running one.
    if (ExecModal(dialog) != QDialog::Accepted || ProgramTermination::Ending())
        Postpone();
}

// Both forms ignore their argument and return an empty value; the result reaches the user through
// messages.
void RegisterBackupForms()
{
    RegisterModalForm(QStringLiteral("TKopiaZapasowa"), [](QWidget* owner, const QVariant&) {
        RunBackupFromMenu(owner);
        return QVariant();
    });
    RegisterModalForm(QStringLiteral("TOdtworzBaze"), [](QWidget* owner, const QVariant&) {
        RunRestoreFromMenu(owner);
        return QVariant();
    });
}

}  // namespace olvex
