/*
 * Decides whether the program may work with the database's schema version and upgrades an older
 * one on request. The upgrade needs the database to itself, so the session's connection is closed
 * around it and reopened with the same parameters. Failures are kept as text and shown once the
 * connection is back.
 */
#include "schemaupgrade.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>

#include "app/config.h"
#include "app/session.h"
#include "core/dataset/dataset.h"
#include "core/msg/messages.h"
#include "core/records/currentuser.h"
#include "core/records/records.h"
#include "core/schemaversion.h"
#include "dbupgrade.h"

namespace olvex {

namespace {

const QString kProgramEnds = QStringLiteral("\nAplikacja zostanie zamknięta.");

// A wait cursor for the length of the upgrade.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// An equal or older version gives an empty text; older ones are left to EnsureCurrentSchema().
QString NewerDatabaseRefusal(int databaseVersion)
{
    if (databaseVersion <= kSchemaVersion)
        return {};
    return QStringLiteral("Baza danych ma wersję %1, nowszą niż ta, którą zna ten program (%2). Zainstaluj nowszą "
                          "wersję programu.")
        .arg(databaseVersion)
        .arg(kSchemaVersion);
}

// Must run after the login, since IsAdministrator() decides who may upgrade. Each path that
// returns false has shown a message first.
bool EnsureCurrentSchema(QWidget* owner)
{
    Q_UNUSED(owner);
    db::Connection& connection = cnMain();
    const int version = GetDbVersion(connection);
    // A newer version passes too; TdmfDB::DataModuleCreate() has already turned it away through
    // NewerDatabaseRefusal().
    if (version >= kSchemaVersion)
        return true;
    const QString older = QStringLiteral("Baza danych ma wersję %1, a ten program wymaga wersji %2.")
                              .arg(version)
                              .arg(kSchemaVersion);
    if (!IsAdministrator()) {
        ShowError(older + QStringLiteral(" Bazę danych musi zaktualizować administrator: poproś go, aby uruchomił "
                                         "program i zalogował się.") +
                  kProgramEnds);
        return false;
    }
    if (!AskYesNo(older + QStringLiteral("\n\nZaktualizować bazę danych teraz? Najpierw zostanie wykonana i sprawdzona "
                                         "kopia zapasowa. Pozostałe stanowiska muszą w tym czasie zakończyć pracę "
                                         "z programem."))) {
        ShowInfo(QStringLiteral("Baza danych nie została zaktualizowana.") + kProgramEnds);
        return false;
    }
    // A copy, because it must outlive the closing of the connection and serves to open it again.
    const db::ConnectionParams params = connection.params();
    const QString backupFile = dbtools::UpgradeBackupFile(params, version, kSchemaVersion,
                                                          QDateTime::currentDateTime(), ReadBackupSettings().Folder);
    // Our own attachment would count as another workstation at work; the rows read so far
    // belong to the old tables.
    Dataset::KeepSharedRows(false);
    connection.close();
    dbtools::UpgradeReport report;
    QString failure;
    {
        // The inner block ends before any message is shown, so the wait cursor is gone by then.
        BusyCursor busy;
        try {
            report = dbtools::UpgradeDatabase(params, backupFile);
        } catch (const dbtools::UpgradeError& e) {
            failure = e.message();
        } catch (const std::exception& e) {
            failure = QStringLiteral("Nie zaktualizowano bazy danych: ") + QString::fromLocal8Bit(e.what());
        }
    }
    // Reopened whether the upgrade succeeded or not.
    try {
        connection.open(params);
    } catch (const std::exception& e) {
        ShowFailure(e);
        return false;
    }
    // Rows are shared again only after the reopening, so they are read from the tables as they now
    // stand.
    Dataset::KeepSharedRows(true);
    if (!failure.isEmpty()) {
        ShowError(failure + kProgramEnds);
        return false;
    }
    ShowInfo(QStringLiteral("Baza danych została zaktualizowana z wersji %1 do wersji %2.\nKopia sprzed aktualizacji: %3")
                 .arg(report.from)
                 .arg(report.to)
                 .arg(QDir::toNativeSeparators(report.backupFile)));
    return true;
}

}  // namespace olvex
