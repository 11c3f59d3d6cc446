/*
 * Holds one user row for the whole process and answers from it who is logged in and what that user
 * may do. CurrentUser returns a copy, so a change reaches the other functions only through
 * SetCurrentUser. Rights other than the administrator flag are asked of ap_uf on every call;
 * nothing is cached here.
 */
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
    // Tested after the administrator flag, so an administrator is answered even without a
    // connection. Key 0, before a row is loaded, has no function.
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

QString HiddenNoteText()
{
    return QStringLiteral("(adnotacja poufna)");
}

QString VisibleNoteTextSql(const QString& note, const QString& kind, const QString& correctedKind)
{
    // HiddenNoteText lands between quotes in the SQL, so it must hold no single quote. A missing
    // corrected kind counts as not sensitive.
    return QStringLiteral("IIF(:poufne = 0 AND (%2.rad_f_poufny = 1 OR COALESCE(%3.rad_f_poufny, 0) = 1), '%4', %1.adn_tresc)")
        .arg(note, kind, correctedKind, HiddenNoteText());
}

QString VisibleKindSql(const QString& kind, const QString& correctedKind)
{
    return QStringLiteral("IIF(:poufne = 0 AND (%1.rad_f_poufny = 1 OR COALESCE(%2.rad_f_poufny, 0) = 1), '%3', %1.rad_nazwa)")
        .arg(kind, correctedKind, QStringLiteral("Adnotacja poufna"));
}

int SensitiveNotesParam()
{
    return MaySeeSensitiveNotes() ? 1 : 0;
}

}  // namespace olvex
