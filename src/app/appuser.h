#pragma once
#include <QString>

#include "core/records/currentuser.h"
#include "core/text/passwordhash.h"  // HashPassword, PasswordMatches

namespace olvex {

// True when a stored hash means "no password": blank, or the hash of the empty text.
bool IsEmptyPassword(const QString& storedHash);

// The row of a login; the empty record when no such login exists.
TrAppUser LoadAppUser(const QString& login);
// True while the built-in account (key 1) is the only one.
bool NoUsersYet();
void SetUserPasswordHash(const QString& login, const QString& hash);

// The name of the operating-system user running the program; empty when unknown.
QString OsUserName();

}  // namespace olvex
