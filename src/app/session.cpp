#include "session.h"

#include "app/config.h"
#include "app/schemaupgrade.h"
#include "app/sessionwait.h"
#include "core/dataset/dataset.h"
#include "core/db/dberror.h"
#include "core/msg/messages.h"
#include "core/records/records.h"

namespace olvex {

TdmfDB* dmfDB = nullptr;

// An empty table raises a DbError, as a failed query does, so callers have one kind of failure to
// catch.
int GetDbVersion(db::Connection& connection)
{
    const QList<QVariantList> rows = connection.selectRows(QStringLiteral("SELECT metadata FROM db_ver"));
    if (rows.isEmpty())
        throw db::DbError(0, 0, QStringLiteral("Tabela db_ver jest pusta."));
    return rows.first().value(0).toInt();
}

QString ConnectionFailedMessage(const QString& details)
{
    return QStringLiteral("Połączenie do bazy danych nie powiodło się. \nAplikacja zostanie zamknięta. \n"
                          "Szczegóły błędu: \n") +
           details;
}

QString ConnectionFailedMessage(const db::DbError& error)
{
    // An embedded engine of another process holds the file: "Database already opened with
    // engine instance, incompatible with current" (possibly after an I/O error code).
    constexpr long kOpenedByAnotherEngine = 335545107;  // isc_already_opened
    if (error.gdsCode() == kOpenedByAnotherEngine || db::IsDatabaseInUse(error) ||
        error.message().contains(QStringLiteral("already opened with engine instance")))
        return QStringLiteral("Plik bazy danych jest używany przez inny program (być może drugą kopię tego "
                              "programu) i nie może być teraz otwarty. \nAplikacja zostanie zamknięta. \n"
                              "Szczegóły błędu: \n") +
               error.message();
    // No server answers: the advice to press "Odśwież" of a lost connection does not fit a
    // program that is about to close; the engine's own text follows as the detail.
    if (db::IsConnectionLost(error))
        return ConnectionFailedMessage(
            QStringLiteral("Serwer bazy danych nie odpowiada albo nie jest uruchomiony. Sprawdź, czy komputer z "
                           "serwerem jest włączony i dostępny w sieci, i uruchom program ponownie.") +
            (error.detail().isEmpty() ? QString() : QStringLiteral("\n") + error.detail()));
    return ConnectionFailedMessage(error.message());
}

QString CheckDatabase(db::Connection& connection)
{
    const QString where = connection.params().connectionString();
    switch (KindOfDatabase(connection)) {
    case DatabaseKind::Complete:
        return {};
    case DatabaseKind::Unfinished:
        return QStringLiteral("Baza danych %1 jest niekompletna: jej tworzenie zostało przerwane. "
                              "Należy ją utworzyć od nowa (olvex-db create).")
            .arg(where);
    case DatabaseKind::Foreign:
        break;
    }
    return QStringLiteral("Baza danych %1 nie jest bazą danych tego programu.").arg(where);
}

TdmfDB::TdmfDB(QObject* parent) : QObject(parent)
{
    dmfDB = this;
}

TdmfDB::~TdmfDB()
{
    DataModuleDestroy();
    // A newer session may have taken over the pointer; it is then left alone.
    if (dmfDB == this)
        dmfDB = nullptr;
}

bool TdmfDB::DataModuleCreate()
{
    const QString missing = CheckIniFile();
    if (!missing.isEmpty()) {
        ShowError(missing);
        return false;
    }
    try {
        db::ConnectionParams params;
        SetupConnection(params);
        // A server that stops answering is shown as such and can be given up.
        InstallServerWaitNotice();
        cnMain.open(params);
        QString unusable = CheckDatabase(cnMain);
        if (unusable.isEmpty())
            unusable = NewerDatabaseRefusal(GetDbVersion(cnMain));
        if (!unusable.isEmpty()) {
            cnMain.close();
            ShowError(ConnectionFailedMessage(unusable));
            return false;
        }
    } catch (const db::DbError& e) {
        cnMain.close();
        ShowError(ConnectionFailedMessage(e));
        return false;
    } catch (const ConfigError& e) {
        ShowError(e.message());
        return false;
    } catch (const std::exception& e) {
        ShowError(QString::fromLocal8Bit(e.what()));
        return false;
    }
    SetMainConnection(&cnMain);
    // The long lists shared by windows and pickers (the persons) are read once per run.
    Dataset::KeepSharedRows(true);
    return true;
}

void TdmfDB::DataModuleDestroy()
{
    Dataset::KeepSharedRows(false);
    // Also reached after a failed start and again from the destructor, when the connection may be
    // closed already.
    if (cnMain.isOpen())
        SetMainConnection(nullptr);
    cnMain.close();
    // Removed after close(), so that a server that hangs while closing is still covered by the
    // notice.
    RemoveServerWaitNotice();
}

int TdmfDB::DbVersion()
{
    return GetDbVersion(cnMain);
}

}  // namespace olvex
