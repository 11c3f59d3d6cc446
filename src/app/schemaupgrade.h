#pragma once
#include <QString>

class QWidget;

namespace olvex {

// The refusal of a database made by a newer program (empty when this program may open it):
// its tables may have changed in ways this program does not know.
QString NewerDatabaseRefusal(int databaseVersion);

// After the login, on a database older than this program: an administrator is asked to
// upgrade it (a verified backup first, nobody else at work), anyone else is told to call
// one. True when the database is now current; false when the program has to end.
bool EnsureCurrentSchema(QWidget* owner);

}  // namespace olvex
