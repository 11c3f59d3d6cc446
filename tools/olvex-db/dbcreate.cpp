#include "dbcreate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/db/dberror.h"
#include "core/db/sqlscript.h"
#include "core/records/records.h"
#include "core/schemaversion.h"
#include "core/text/hashstring.h"
#include "journaltriggers.h"
#include "core/text/passwordhash.h"

namespace olvex::dbtools {

namespace {

// The compiled-in scripts of one folder, in name order (NN_subsystem.sql).
QStringList scriptsOf(const QString& folder)
{
    QDir dir(QStringLiteral(":/db/") + folder);
    QStringList paths;
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

QString readScript(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    return QString::fromUtf8(file.readAll());
}

}  // namespace

void finishSchema(db::Connection& connection)
{
    MakeJournalTriggers(connection);
}

void applySchema(db::Connection& connection)
{
    for (const QString& folder : {QStringLiteral("schema"), QStringLiteral("data")})
        for (const QString& path : scriptsOf(folder))
            db::runSqlScript(connection, readScript(path));
    finishSchema(connection);
}

namespace {

// True when the target is a database whose creation was broken off (see KindOfDatabase);
// it is dropped, to be made again instead of being refused.
bool dropUnfinished(const db::ConnectionParams& target)
{
    db::Connection connection;
    try {
        connection.open(target);
    } catch (const db::DbError&) {
        return false;  // no database there, or none that can be opened: creating decides
    }
    if (KindOfDatabase(connection) != DatabaseKind::Unfinished)
        return false;
    connection.drop();
    return true;
}

}  // namespace

namespace {

// Creates the database at target, whole or not at all: on failure it is dropped again.
void build(const db::ConnectionParams& target, const QString& adminPassword)
{
    db::Connection connection;
    connection.create(target);
    try {
        applySchema(connection);
        connection.execute(QStringLiteral("UPDATE app_users SET au_pw = :au_pw WHERE au_id = 1"),
                           {{QStringLiteral("au_pw"), HashPassword(adminPassword)}});
        // Last: the row that says the database is complete.
        connection.execute(QStringLiteral("INSERT INTO db_ver (metadata) VALUES (:v)"),
                           {{QStringLiteral("v"), kSchemaVersion}});
    } catch (...) {
        try {
            connection.drop();  // leave no half-made database behind
        } catch (const db::DbError&) {
        }
        throw;
    }
}

}  // namespace

bool createDatabase(const CreateOptions& options)
{
    if (!options.target.host.isEmpty()) {
        // On a server the file cannot be renamed: a database left unfinished is made anew.
        const bool remade = dropUnfinished(options.target);
        build(options.target, options.adminPassword);
        return remade;
    }
    // A file of this machine is built under a name of its own and gets its name when it is
    // complete: a creation broken off (killed, a full disk) never leaves a half-made file
    // under the database's name. An existing file is not opened (opening writes to it).
    const QString path = options.target.database;
    if (QFileInfo::exists(path))
        throw db::DbError(0, 0, QStringLiteral("Plik bazy danych już istnieje: %1").arg(path));
    const QString partial = path + QStringLiteral(".part");
    const bool remade = QFileInfo::exists(partial) && QFile::remove(partial);  // left by a broken-off run
    db::ConnectionParams building = options.target;
    building.database = partial;
    build(building, options.adminPassword);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw db::DbError(0, 0, QStringLiteral("Nie można nadać nazwy plikowi bazy danych: %1").arg(path));
    }
    return remade;
}

}  // namespace olvex::dbtools
