#pragma once
#include <QString>

#include "core/db/connection.h"

namespace olvex::dbtools {

// The journal triggers DZ$<table>: one per table of the program, read from the system tables
// as they stand, so that a table added by any later step is journaled too. Each writes one
// row of dziennik_zmian through dziennik_zapisz for an insert (the row as inserted), an update
// that changed something (each changed column, old -> new) and a delete (the whole row); an
// insert or a delete leaves out the columns that were NULL.
// Made again (CREATE OR ALTER) every time: running it twice changes nothing. A database
// without the journal table is left as it is.
void MakeJournalTriggers(db::Connection& connection);

// Removes every journal trigger: an upgrade step may then change or drop the columns they
// name. MakeJournalTriggers makes them again.
void DropJournalTriggers(db::Connection& connection);

// The PSQL source of the journal trigger of one table (for a test that reads it).
QString JournalTriggerSource(db::Connection& connection, const QString& table);

}  // namespace olvex::dbtools
