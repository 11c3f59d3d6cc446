#pragma once
#include <QString>

namespace olvex {

// One row of app_users in memory: who may work with the program.
struct TrAppUser {
    int Id = 0;
    QString Login;
    QString PwHash;
    QString FirstName;
    QString LastName;
    QString Note;
    bool Active = false;
    bool Administrator = false;
};

// The logged-in user, empty (key 0) until a login attempt loads a row. It is replaced by
// each attempt, so after a failed login it holds the last row loaded.
TrAppUser CurrentUser();
void SetCurrentUser(const TrAppUser& user);
QString CurrentLogin();
bool IsAdministrator();

// The stored form of a password: HashString of it, unchanged (no trimming here).
QString HashPassword(const QString& password);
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
