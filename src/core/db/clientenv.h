#pragma once
#include <QString>

namespace olvex::db {

// What the Firebird client needs from the process before its first use, whoever runs the
// program and whatever its locale:
// - file names are UTF-8 (as Qt writes them): the character type is made UTF-8 when the
//   environment's is not (no LANG, a locale that is not generated), or the client cannot
//   transliterate a path with Polish letters;
// - a lock folder the user may write: the system's /tmp/firebird (group firebird, 0770)
//   when it exists and is writable, else the user's own (see UserLockFolder). An embedded
//   database is opened exclusively (the engine locks the file itself), so two programs can
//   never use one file through two lock folders.
// Called by the client's first use; idempotent; a FIREBIRD_LOCK already set is kept.
void PrepareClientEnvironment();

// The user's own lock folder, BASE-UID (/tmp/firebird-UID), made with mode 0700; empty when
// it exists and is not a folder of this user's that no one else may write (another user
// made it, or put a link there).
QString UserLockFolder(const QByteArray& base = "/tmp/firebird");

// The character type made UTF-8 when it is not; C.UTF-8 is always present on Debian.
void EnsureUtf8CharacterType();

}  // namespace olvex::db
