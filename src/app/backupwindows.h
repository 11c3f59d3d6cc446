#pragma once
#include <QDateTime>
#include <QString>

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

// At the end of the run: when automatic backups are on and the backup folder holds no
// backup of today, one is taken (with a progress bar when it lasts) and only the newest of
// the folder are kept. Failures are shown; the program ends anyway.
void RunAutomaticBackup(QWidget* owner, const QDateTime& now = QDateTime::currentDateTime());

// Registers the two modal forms above.
void RegisterBackupForms();

}  // namespace olvex
