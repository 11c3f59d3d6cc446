#include "clientenv.h"

#include <QFile>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

namespace olvex::db {

namespace {

constexpr const char* kSystemLockFolder = "/tmp/firebird";

bool isUtf8(const char* codeset)
{
    return codeset && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
}

}  // namespace

void EnsureUtf8CharacterType()
{
    if (isUtf8(nl_langinfo(CODESET)))
        return;
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        std::setlocale(LC_CTYPE, "C.utf8");
}

QString UserLockFolder(const QByteArray& base)
{
    const QByteArray path = base + '-' + QByteArray::number(getuid());
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat info {};
    if (lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()
        || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {};
    return QFile::decodeName(path);
}

void PrepareClientEnvironment()
{
    EnsureUtf8CharacterType();
    if (std::getenv("FIREBIRD_LOCK"))
        return;
    // A missing system folder is not made here: made by an ordinary user it would shut the
    // server and the other users out until the next boot.
    if (access(kSystemLockFolder, R_OK | W_OK | X_OK) == 0)
        return;
    const QString own = UserLockFolder(kSystemLockFolder);
    if (!own.isEmpty())
        setenv("FIREBIRD_LOCK", QFile::encodeName(own).constData(), 1);
}

}  // namespace olvex::db
