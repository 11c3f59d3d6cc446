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
// each attempt, so after a failed login it holds the last row loaded. Kept here, below the
// windows, because the subsystems ask it too (only an administrator deletes a book-year).
TrAppUser CurrentUser();
void SetCurrentUser(const TrAppUser& user);
QString CurrentLogin();
bool IsAdministrator();

}  // namespace olvex
