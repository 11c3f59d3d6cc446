#pragma once
#include <QObject>

#include "core/db/connection.h"
#include "core/db/dberror.h"

namespace olvex {

// The schema version kept in db_ver; a failure of the query passes to the caller.
int GetDbVersion(db::Connection& connection);

// The session: the one connection of the run, opened from the configuration file.
class TdmfDB : public QObject {
    Q_OBJECT
public:
    explicit TdmfDB(QObject* parent = nullptr);
    ~TdmfDB() override;

    // Opens the session. On failure the message has been shown and false is returned;
    // the program then ends.
    bool DataModuleCreate();
    void DataModuleDestroy();
    int DbVersion();

    db::Connection cnMain;
};

// The text shown when the database cannot be reached; details = the server's text.
QString ConnectionFailedMessage(const QString& details);
// The same for a failure of the connection itself (the text of a DbError): a database file
// that another program holds open is named as such, with the engine's text as detail.
QString ConnectionFailedMessage(const db::DbError& error);

// Empty when the open database is one of this program; otherwise why it is not (a foreign
// database, or one whose creation was broken off).
QString CheckDatabase(db::Connection& connection);

// The session of the running program (null before it is created).
extern TdmfDB* dmfDB;

}  // namespace olvex
