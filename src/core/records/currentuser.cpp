/*
 * Keeps one user record for the whole process in a function-local static and hands it out and
 * takes it in by copy.
 */
#include "core/records/currentuser.h"

namespace olvex {

namespace {

TrAppUser& currentUserSlot()
{
    static TrAppUser user;
    return user;
}

}  // namespace

TrAppUser CurrentUser()
{
    return currentUserSlot();
}

void SetCurrentUser(const TrAppUser& user)
{
    currentUserSlot() = user;
}

QString CurrentLogin()
{
    return currentUserSlot().Login;
}

bool IsAdministrator()
{
    return currentUserSlot().Administrator;
}

}  // namespace olvex
