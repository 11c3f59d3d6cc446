#include "session.h"

#include "app/config.h"
#include "core/dataset/dataset.h"
#include "core/db/dberror.h"
#include "core/msg/messages.h"
#include "core/records/records.h"

namespace olvex {

TdmfDB* dmfDB = nullptr;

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

TdmfDB::TdmfDB(QObject* parent) : QObject(parent)
{
    dmfDB = this;
}

TdmfDB::~TdmfDB()
{
    DataModuleDestroy();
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
        cnMain.open(params);
    } catch (const db::DbError& e) {
        ShowError(ConnectionFailedMessage(e.message()));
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
    if (cnMain.isOpen())
        SetMainConnection(nullptr);
    cnMain.close();
}

int TdmfDB::DbVersion()
{
    return GetDbVersion(cnMain);
}

}  // namespace olvex
