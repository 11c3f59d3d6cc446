#pragma once
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

#include "core/db/connection.h"
#include "core/schemaversion.h"

namespace olvex::backup {

// A backup of a later schema than kSchemaVersion is refused: this program would not know its
// tables.
using olvex::kSchemaVersion;

// A backup or restore that did not succeed; the message says why, in Polish, and what to do.
class BackupError : public std::runtime_error {
public:
    enum Kind { NoSpace, NotWritable, NotABackup, Damaged, NewerSchema, Mismatch, InUse, Failed };
    BackupError(Kind kind, const QString& message);
    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

// Rows of every table of a database, by table name.
using TableCounts = QMap<QString, qint64>;
TableCounts CountRows(db::Connection& connection);

// Where the work is: the bytes done of an expected total (0 when unknown).
enum class Phase { Backup, Verify, Restore };
using Progress = std::function<void(Phase phase, qint64 done, qint64 total)>;
// How far the whole work is (0–1000) when a phase is at done of total: a backup's two phases are
// weighted by the time each takes (the backup about 45 %, its check the rest), so that a bar
// moves evenly over both; a restore is its one phase. Never the end before the end.
int PermilleDone(Phase phase, qint64 done, qint64 total);

struct BackupReport {
    QString file;
    qint64 bytes = 0;  // of the compressed file
    TableCounts counts;
};

// Takes a logical backup of the database into file, compressed with gzip. It is written
// under a temporary name beside file, verified by restoring it into a scratch database
// beside the database and comparing the rows of every table, and only then renamed to file.
// A backup that fails is removed and never replaces what file held before. A second backup of
// a database whose backup this program is still taking is refused at once (InUse). With the engine
// in this process (no host) the engine writes an uncompressed backup beside file itself,
// which is compressed while the check restores it, and the compressed file read back must
// hold exactly those bytes; through a server the backup streams across the service manager.
BackupReport BackupDatabase(const db::ConnectionParams& database, const QString& file, const Progress& progress = {});

// A backup restored and verified beside the database it is to replace.
struct RestoredCopy {
    db::ConnectionParams params;  // reaches the copy
    QString serverPath;           // its path as the server (or this process) knows it
    int schemaVersion = 0;
    TableCounts counts;
};

// Restores file (a backup of BackupDatabase, or a plain gbak file) beside target and
// verifies it; target is not touched. Refused at once (InUse) while another program holds
// target; ownAttachment is the caller's own attachment (MON$ATTACHMENT_ID), left out of the
// count because the caller closes it before SwapInRestored.
RestoredCopy RestoreBeside(const QString& file, const db::ConnectionParams& target, const Progress& progress = {},
                           qint64 ownAttachment = 0);
// Puts the restored copy in the place of target. The old file is kept as
// "<name>.przed-odtworzeniem.fdb", whose path is returned (empty when target did not exist).
// Nobody may be attached to target; the files must be reachable from this process.
QString SwapInRestored(const RestoredCopy& copy, const db::ConnectionParams& target);
// The files an earlier restore kept beside the database ("<name>.przed-odtworzeniem[-N].fdb")
// other than kept, the newest (as SwapInRestored returned it); a file another program holds
// open is left out.
QStringList OlderPreviousFiles(const QString& kept);
// Removes the files above; returns those removed.
QStringList RemoveOlderPreviousFiles(const QString& kept);
// Removes a restored copy that will not be used.
void DiscardRestored(const RestoredCopy& copy);

// Removes what an interrupted backup check or restore left beside the database
// ("<name>.sprawdzanie-….fdb", "<name>.odtwarzana.fdb") unless one still runs; returns the
// files removed. A path not visible from this machine is left to the server's administrator.
QStringList ClearLeftovers(const QString& databasePath);

// The file name of a backup: the parish's name in plain letters, the date and time.
// "Parafia św. Józefa" at 2026-12-15 13:56:02 -> "Parafia-sw-Jozefa_2026-12-15_13-56-02.fbk.gz"
QString BackupFileName(const QString& parish, const QDateTime& when);
// The backups in a folder (files named as above), newest first.
QStringList BackupsIn(const QString& folder);
// Whether the folder holds a backup taken on that day.
bool HasBackupOfDay(const QString& folder, const QDate& day);
// Removes all but the newest keep backups of the folder; returns the files removed.
QStringList RemoveOldBackups(const QString& folder, int keep);

}  // namespace olvex::backup
