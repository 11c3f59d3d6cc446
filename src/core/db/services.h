#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "core/db/connection.h"

namespace olvex::db {

// The service manager of a Firebird server (params.host set) or of the engine in this
// process (empty host), attached as params.user. A logical backup (gbak format) streams
// through the client in both directions, so the backup file lives where this program runs,
// also in server mode, and a backup can be taken while this process has the database open.
//
// Failures arrive as DbError with the service's own text; an exception thrown by a sink or
// a source passes through after the service has been detached (which stops it).
class ServiceManager {
public:
    explicit ServiceManager(const ConnectionParams& params);
    ~ServiceManager();
    ServiceManager(const ServiceManager&) = delete;
    ServiceManager& operator=(const ServiceManager&) = delete;

    // Receives the backup as it is produced, in pieces.
    using Sink = std::function<void(const char* data, qsizetype size)>;
    // Fills data with up to capacity bytes of a backup; 0 at its end.
    using Source = std::function<qsizetype(char* data, qsizetype capacity)>;

    // A logical backup of the database (its path as the server knows it).
    void backup(const QString& database, const Sink& sink);
    // Creates a new database from a logical backup; an existing file is refused. What the
    // restore printed before a failure is in the error's text. Without indexes (left
    // inactive) the restore takes a fraction of the time: enough to check the data.
    enum class Indexes { Active, Inactive };
    void restore(const Source& source, const QString& database, Indexes indexes = Indexes::Active);

    // The same two with the backup in a file the engine reads or writes itself (the server's
    // own path): no data crosses the service manager, which moves it only in small pieces.
    // waiting is called about once a second while the service works; an exception
    // it throws stops the service.
    using Waiting = std::function<void()>;
    void backupToFile(const QString& database, const QString& file, const Waiting& waiting = {});
    void restoreFromFile(const QString& file, const QString& database, Indexes indexes = Indexes::Active,
                         const Waiting& waiting = {});

private:
    void attach();
    // Runs a started action to its end, reading the lines it prints.
    void finish(const Waiting& waiting);
    void detach();

    ConnectionParams m_params;
    void* m_service = nullptr;  // Firebird::IService, kept out of this header
};

}  // namespace olvex::db
