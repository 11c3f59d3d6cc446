#pragma once
#include <QString>

#include "core/db/connection.h"

namespace olvex::dbtools {

struct CreateOptions {
    db::ConnectionParams target;  // database path (embedded) or host/port:path
    QString adminPassword;        // the built-in ADMIN account's password; empty = none
};

// Creates a new database with the whole schema and the reference rows; the row of db_ver
// comes last and marks the database complete. A file of this machine is built as
// DATABASE.part and renamed when complete; an existing file is refused (a leftover .part of
// a broken-off run is replaced, and true returned). On a server an existing database is
// refused, except one whose creation was broken off: that one is made anew, and true is
// returned. Database failures pass as db::DbError.
bool createDatabase(const CreateOptions& options);

// Runs the schema and reference scripts on an open, empty database, then finishSchema.
void applySchema(db::Connection& connection);

// Makes the objects generated from the schema as it now stands (the same for a new database
// and after upgrade steps); run last by applySchema and by the upgrade.
void finishSchema(db::Connection& connection);

}  // namespace olvex::dbtools
