#include "core/records/currentuser.h"

#include "core/db/connection.h"
#include "core/records/records.h"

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

bool HasPermission(int function)
{
    const TrAppUser& user = currentUserSlot();
    if (user.Administrator)
        return true;
    if (user.Id == 0 || !HasMainConnection())
        return false;
    return cnMain()
        .selectValue(QStringLiteral("SELECT COUNT(*) FROM ap_uf WHERE apuf_au_id = :user AND apuf_uf_id = :function"),
                     {{QStringLiteral("user"), user.Id}, {QStringLiteral("function"), function}})
        .toInt() > 0;
}

bool MaySeeSensitiveNotes()
{
    return HasPermission(kUprAdnotacjePoufne);
}

}  // namespace olvex
