/*
 * Brings an existing database up to the program's schema version by running numbered SQL scripts
 * compiled into the program. UpgradeDatabase is the full path: it reads the version from db_ver,
 * makes sure nobody else is connected, writes a backup, and then hands over to ApplyUpgradeSteps.
 * Each step commits together with its new version number, so a failure leaves the database at the
 * last complete step and the upgrade can be run again from there. The journal triggers are dropped
 * before the steps and made again by finishSchema after them.
 */
#include "dbupgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/backup/backup.h"
#include "core/db/dberror.h"
#include "core/db/sqlscript.h"
#include "core/schemaversion.h"
#include "dbcreate.h"
#include "journaltriggers.h"

namespace olvex::dbtools {

namespace {

std::vector<UpgradeStep> readSteps()
{
    // "012_add_x.sql" passes and gives version 12; "12_add.sql" or a name with capitals stops the
    // program's upgrade with a logic error instead of being skipped silently.
    static const QRegularExpression stepName(QStringLiteral("^(\\d{3})_[a-z0-9_]+\\.sql$"));
    QDir dir(QStringLiteral(":/db/upgrade"));
    std::vector<UpgradeStep> steps;
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch match = stepName.match(name);
        if (!match.hasMatch())
            throw std::logic_error(("upgrade step with a wrong name: " + name).toStdString());
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw std::logic_error(("cannot read upgrade step " + name).toStdString());
        steps.push_back({match.captured(1).toInt(), name, QString::fromUtf8(file.readAll())});
    }
    // Version 1 is the schema before any step, so the numbers start at 2 and may have no gap or
    // duplicate. With steps 002 to 005, expected ends at 6 and kSchemaVersion has to be 5.
    int expected = 2;
    for (const UpgradeStep& step : steps)
        if (step.version != expected++)
            throw std::logic_error(("upgrade steps not numbered 002, 003, ...: " + step.name).toStdString());
    if (expected - 1 != kSchemaVersion)
        throw std::logic_error("the newest upgrade step is not the program's schema version");
    return steps;
}

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

}  // namespace

const std::vector<UpgradeStep>& UpgradeSteps()
{
    // Read once, on the first call, and shared from then on. If reading throws, the variable stays
    // uninitialised and the next call tries again.
    static const std::vector<UpgradeStep> steps = readSteps();
    return steps;
}

// Keeps the text as a QString beside what(), so that UpgradeDatabase can add the backup's path to
// it and throw it anew.
UpgradeError::UpgradeError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

int SchemaVersionOf(db::Connection& connection)
{
    // MAX gives one row with null for an empty table, which marks a database whose creation never
    // reached its last insert.
    const QVariant version = connection.selectValue(QStringLiteral("SELECT MAX(metadata) FROM db_ver"));
    if (version.isNull())
        throw UpgradeError(QStringLiteral("Baza danych nie ma zapisanej wersji (tabela db_ver jest pusta): "
                                          "nie jest to kompletna baza programu."));
    return version.toInt();
}

int ApplyUpgradeSteps(db::Connection& connection, const StepStarted& started)
{
    return ApplyUpgradeSteps(connection, UpgradeSteps(), started);
}

// With a database at version 3 and steps 2 to 5, steps 2 and 3 are passed over, 4 and 5 run, and 2
// is returned. The steps must be in ascending order, since each script builds on the one before.
int ApplyUpgradeSteps(db::Connection& connection, const std::vector<UpgradeStep>& steps, const StepStarted& started)
{
    const int from = SchemaVersionOf(connection);
    if (from > kSchemaVersion)
        throw UpgradeError(QStringLiteral("Baza danych pochodzi z nowszej wersji programu (wersja bazy danych %1, "
                                          "ten program zna wersję %2). Zainstaluj nowszą wersję programu.")
                               .arg(from)
                               .arg(kSchemaVersion));
    int applied = 0;
    // The steps may change or drop columns the journal triggers name: the triggers are made
    // again after them (below), for the tables as the steps leave them.
    if (from < kSchemaVersion)
        DropJournalTriggers(connection);
    for (const UpgradeStep& step : steps) {
        if (step.version <= from)
            continue;
        if (started)
            started(step);
        try {
            // The script and the version number share one transaction: a number without its
            // changes would skip the step next time, and changes without the number would run it
            // twice.
            connection.inOneTransaction([&] {
                db::runSqlScript(connection, step.script);
                connection.execute(QStringLiteral("UPDATE db_ver SET metadata = :v"),
                                   {{QStringLiteral("v"), step.version}});
            });
        } catch (const db::DbError& error) {
            try {
                // The triggers were dropped before the loop and must come back even when a step
                // fails. An error here is swallowed so that the step's own failure is the one
                // reported.
                finishSchema(connection);  // the last complete step's database keeps its journal
            } catch (const db::DbError&) {
            }
            throw UpgradeError(QStringLiteral("Nie udało się zaktualizować bazy danych do wersji %1 (krok %2). "
                                              "Baza danych pozostaje w wersji %3.\n%4")
                                   .arg(step.version)
                                   .arg(step.name)
                                   .arg(step.version - 1)
                                   .arg(error.message()));
        }
        ++applied;
    }
    // The steps are already committed, so a failure here is reported separately and does not claim
    // an older version.
    if (applied > 0) {
        try {
            finishSchema(connection);
        } catch (const db::DbError& error) {
            throw UpgradeError(QStringLiteral("Baza danych ma już wersję %1, ale nie udało się odtworzyć obiektów "
                                              "wyprowadzanych ze schematu; powtórz aktualizację.\n%2")
                                   .arg(kSchemaVersion)
                                   .arg(error.message()));
        }
    }
    return applied;
}

void EnsureAlone(db::Connection& connection)
{
    // Counts the other attachments: the query leaves out this connection and the server's own
    // system ones, so the caller's connection may stay open.
    const int others = connection
                           .selectValue(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                                       "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                                       "AND MON$SYSTEM_FLAG = 0"))
                           .toInt();
    if (others > 0)
        throw UpgradeError(QStringLiteral("Z bazy danych korzystają teraz inne stanowiska lub programy (%1). "
                                          "Zamknij program na wszystkich stanowiskach i ponów aktualizację.")
                               .arg(others));
}

QString UpgradeBackupFile(const db::ConnectionParams& target, int from, int to, const QDateTime& when,
                          const QString& folder)
{
    const QFileInfo database(target.database);
    const QString name = QStringLiteral("%1_przed-aktualizacja-%2-%3_%4.fbk.gz")
                             .arg(database.completeBaseName())
                             .arg(from)
                             .arg(to)
                             .arg(when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")));
    // A server's database path belongs to the server's machine, so folder is used there; for a
    // local file the backup goes beside it and folder is ignored. "olvex.fdb" going from 3 to 5
    // gives "olvex_przed-aktualizacja-3-5_", then the time and ".fbk.gz".
    const QString place = target.host.isEmpty() ? database.absolutePath() : folder;
    return QDir(place).filePath(name);
}

UpgradeReport UpgradeDatabase(const db::ConnectionParams& target, const QString& backupFile,
                              const StepStarted& started)
{
    UpgradeReport report;
    {
        // Lives only for the checks and is closed before the backup starts. A database already up
        // to date returns here, with from equal to to and no backup file in the report.
        db::Connection connection;
        connection.open(target);
        report.from = SchemaVersionOf(connection);
        report.to = report.from;
        if (report.from == kSchemaVersion)
            return report;
        if (report.from > kSchemaVersion)
            ApplyUpgradeSteps(connection);  // refuses with the newer-database message
        EnsureAlone(connection);
    }
    try {
        // Nothing has been changed yet, so a failed backup ends the upgrade with the database as
        // it was.
        backup::BackupDatabase(target, backupFile);
    } catch (const backup::BackupError& error) {
        throw UpgradeError(QStringLiteral("Nie udało się wykonać kopii zapasowej przed aktualizacją, baza danych "
                                          "nie została zmieniona.\n%1")
                               .arg(error.message()));
    }
    report.backupFile = backupFile;
    db::Connection connection;
    connection.open(target);
    // Asked again, because another workstation may have connected while the backup ran and this
    // program held no connection of its own.
    EnsureAlone(connection);
    try {
        ApplyUpgradeSteps(connection, started);
    } catch (const UpgradeError& error) {
        // From here on steps may have been committed, so the message also tells the user where the
        // copy from before the upgrade lies.
        throw UpgradeError(error.message() + QStringLiteral("\nKopia sprzed aktualizacji: %1").arg(nativePath(backupFile)));
    }
    report.to = kSchemaVersion;
    return report;
}

}  // namespace olvex::dbtools
