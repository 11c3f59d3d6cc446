#pragma once
#include <QDateTime>
#include <QString>

#include "core/db/connection.h"

namespace olvex::dbtools {

// The seals of the change journal. The database refuses to change or delete a journal row,
// but an administrator with SYSDBA can switch that trigger off, or the journal's triggers,
// and then remove or rewrite rows. A seal records how many rows were written before a
// moment and the SHA-256 chain over them (each row's hash taken over the previous one's and
// the row's every column), seal after seal in the order of their keys; a check computes the chain
// again and compares it with every seal, then seals the rows written since.
//
// Rows are sealed only up to the start of the oldest transaction still running, so that no
// row written before a seal can turn up after it. Someone who rewrites the journal and
// every seal after it cannot be caught from inside the database: the newest seal's hash, as
// the check prints it, is what the parish keeps outside (on paper or with its backups).
struct JournalCheck {
    qint64 rows = 0;         // rows checked against the seals
    int seals = 0;           // seals found and matching
    qint64 newlySealed = 0;  // rows sealed by this check
    QString hash;            // the newest seal's hash
    QDateTime sealedUntil;   // and its moment
    QString problem;         // empty when the journal matches its seals
};

// Checks the journal against its seals; when it matches and seal is true, adds a seal for
// the rows written since the last one.
JournalCheck CheckJournal(db::Connection& connection, bool seal = true);

}  // namespace olvex::dbtools
