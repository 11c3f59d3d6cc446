#pragma once
#include <QDateTime>
#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

#include "core/db/connection.h"

namespace olvex::dbtools {

// One numbered upgrade step, db/upgrade/NNN_name.sql: it takes a database of version
// NNN - 1 to version NNN. A step runs in one transaction together with its db_ver update,
// so it is applied whole or not at all. (Firebird makes new objects known only when their
// transaction commits: a step's statements may change rows of tables that existed before it,
// not of tables or columns it makes itself; rows for those go into the next step.)
struct UpgradeStep {
    int version = 0;
    QString name;    // the file name, 004_margin_notes.sql
    QString script;  // its text
};

// The compiled-in steps in order of their numbers. The numbers run 2, 3, … without a gap
// or a repeat; anything else is a fault of the build and throws std::logic_error.
const std::vector<UpgradeStep>& UpgradeSteps();

// A failed or refused upgrade, in the user's words.
class UpgradeError : public std::runtime_error {
public:
    explicit UpgradeError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The schema version recorded in the database (db_ver).
int SchemaVersionOf(db::Connection& connection);

// Called before each step is applied.
using StepStarted = std::function<void(const UpgradeStep& step)>;

// Applies every step above the database's version, in order, each in its own transaction,
// then finishSchema. Stops at the first failure with UpgradeError naming the step; the
// database is then at the last complete step. A database newer than this program is
// refused. Returns the number of steps applied.
int ApplyUpgradeSteps(db::Connection& connection, const StepStarted& started = {});
// The same over the given steps (in order).
int ApplyUpgradeSteps(db::Connection& connection, const std::vector<UpgradeStep>& steps,
                      const StepStarted& started = {});

// Refuses (UpgradeError) while anyone else is attached: changing tables under another
// workstation's open windows is not allowed by the engine and not wanted by the parish.
void EnsureAlone(db::Connection& connection);

// The backup file taken before an upgrade of a file on this machine: beside it,
// "<name>_przed-aktualizacja-<from>-<to>_<date>_<time>.fbk.gz"; for a database on a server,
// the same name in folder.
QString UpgradeBackupFile(const db::ConnectionParams& target, int from, int to, const QDateTime& when,
                          const QString& folder);

struct UpgradeReport {
    int from = 0;
    int to = 0;
    QString backupFile;  // empty when nothing had to be done
};

// The whole upgrade of a database: when it is older than the program, refuses while others
// are attached, takes a verified backup into backupFile (BackupDatabase) and applies the
// steps. Nothing is changed when the backup fails.
UpgradeReport UpgradeDatabase(const db::ConnectionParams& target, const QString& backupFile,
                              const StepStarted& started = {});

}  // namespace olvex::dbtools
