#include "dbcreate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/db/dberror.h"
#include "core/db/sqlscript.h"
#include "core/text/hashstring.h"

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

void applySchema(db::Connection& connection)
{
    for (const QString& folder : {QStringLiteral("schema"), QStringLiteral("data")})
        for (const QString& path : scriptsOf(folder))
            db::runSqlScript(connection, readScript(path));
}

void createDatabase(const CreateOptions& options)
{
    if (options.target.host.isEmpty() && QFileInfo::exists(options.target.database))
        throw db::DbError(0, 0, QStringLiteral("Plik bazy danych już istnieje: %1").arg(options.target.database));
    db::Connection connection;
    connection.create(options.target);
    try {
        applySchema(connection);
        connection.execute(QStringLiteral("UPDATE app_users SET au_pw = :au_pw WHERE au_id = 1"),
                           {{QStringLiteral("au_pw"), HashString(options.adminPassword)}});
    } catch (...) {
        try {
            connection.drop();  // leave no half-made database behind
        } catch (const db::DbError&) {
        }
        throw;
    }
}

}  // namespace olvex::dbtools
