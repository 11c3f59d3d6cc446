/*
 * Reads and changes rows of app_users over the main connection and finds the name of the
 * operating-system user. Each call runs its own statement with bound parameters and keeps nothing
 * between calls, so a caller sees the table as it is at that moment.
 */
#include "appuser.h"

#include <QVariantMap>
#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "core/db/connection.h"
#include "core/records/records.h"
#include "core/text/hashstring.h"

namespace olvex {

namespace {

// A null flag counts as off, any number other than 0 as on.
bool isSet(const QVariant& flag)
{
    return !flag.isNull() && flag.toInt() != 0;
}

}  // namespace

bool IsEmptyPassword(const QString& storedHash)
{
    // Trimmed first, so a hash stored with blanks around it still compares equal.
    const QString hash = storedHash.trimmed();
    return hash.isEmpty() || hash == HashString(QString());
}

TrAppUser LoadAppUser(const QString& login)
{
    const QList<QVariantList> rows = cnMain().selectRows(
        QStringList{QStringLiteral("SELECT au_id, au_login, au_pw, au_first_name, au_last_name, au_active, "
                                   "au_administrator, au_note"),
                    QStringLiteral("FROM app_users"), QStringLiteral("WHERE au_login = :au_login")}
            .join(QLatin1Char('\n')),
        {{QStringLiteral("au_login"), login}});
    TrAppUser user;
    if (rows.isEmpty())
        return user;
    // Values are read by position, so this order must follow the SELECT list: au_id is 0, au_note
    // is 7.
    const QVariantList& row = rows.first();
    user.Id = row.value(0).toInt();
    user.Login = row.value(1).toString();
    user.PwHash = row.value(2).toString();
    user.FirstName = row.value(3).toString();
    user.LastName = row.value(4).toString();
    user.Active = isSet(row.value(5));
    user.Administrator = isSet(row.value(6));
    user.Note = row.value(7).toString();
    return user;
}

bool NoUsersYet()
{
    // Key 1 is left out of the count, so the answer is also true for an empty table.
    const QVariant count = cnMain().selectValue(
        QStringList{QStringLiteral("SELECT COUNT(*) AS ua_count"), QStringLiteral("FROM app_users"),
                    QStringLiteral("WHERE au_id <> :au_id")}
            .join(QLatin1Char('\n')),
        {{QStringLiteral("au_id"), 1}});
    return count.toLongLong() == 0;
}

void SetUserPasswordHash(const QString& login, const QString& hash)
{
    // The hash is written as given; turning a password into a hash is the caller's work. A login
    // that matches no row changes nothing.
    cnMain().execute(QStringList{QStringLiteral("UPDATE app_users"), QStringLiteral("SET au_pw = :au_pw"),
                                 QStringLiteral("WHERE au_login = :au_login")}
                         .join(QLatin1Char('\n')),
                     {{QStringLiteral("au_pw"), hash}, {QStringLiteral("au_login"), login}});
}

QString OsUserName()
{
    // The account the process runs as; the environment only when the password database
    // does not know it (a container without an entry for the user id).
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system states no limit; 16384 bytes are used then.
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    // A user id without an entry also returns 0, but leaves found null, so both are tested. The
    // name points into buffer and is copied into the QString before buffer goes.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    for (const char* variable : {"LOGNAME", "USER"})
        if (const QString value = qEnvironmentVariable(variable); !value.isEmpty())
            return value;
    return {};
}

}  // namespace olvex
