#pragma once
#include <QString>

#include "core/db/connection.h"

namespace olvex::dbtools {

struct CreateOptions {
    db::ConnectionParams target;  // database path (embedded) or host/port:path
    QString adminPassword;        // the built-in ADMIN account's password; empty = none
};

// Creates a new database with the whole schema and the reference rows.
// Refuses an existing embedded file; database failures pass as db::DbError.
void createDatabase(const CreateOptions& options);

// Runs the schema and reference scripts on an open, empty database.
void applySchema(db::Connection& connection);

}  // namespace olvex::dbtools
