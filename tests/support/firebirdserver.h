#pragma once
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/types.h>

#include "core/db/connection.h"

namespace olvex::test {

// A Firebird server of the test's own: /usr/sbin/firebird (SuperServer) started as a child
// process on a free TCP port of 127.0.0.1 only, with its own configuration folder, lock folder
// and security database, whose SYSDBA password the object chooses. Nothing is shared with a
// system server (port 3050, /tmp/firebird, the system security database).
//
// The constructor returns once the server listens; the destructor stops the process by its
// PID (SIGTERM, then SIGKILL) and removes every file. Connections to it must be closed first.
// Should the test program die, the server gets SIGTERM from the kernel.
class FirebirdServer {
public:
    static QString binary() { return QStringLiteral("/usr/sbin/firebird"); }
    static bool isInstalled();

    FirebirdServer();  // throws std::runtime_error with the server's output when it cannot start
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    QString user() const { return QStringLiteral("SYSDBA"); }
    QString password() const { return m_password; }
    pid_t pid() const { return m_pid; }

    // A folder the server may create databases in, removed with the object.
    QString dataFolder() const;
    // Parameters reaching databasePath (a path on this machine) through the server as SYSDBA.
    db::ConnectionParams params(const QString& databasePath) const;
    // host/port:path, as a user would type it.
    QString target(const QString& databasePath) const;
    // What the server wrote to its standard output and error.
    QString output() const;

    // Ends the server as a crash would (SIGKILL); restart() starts it again on the same port
    // with the same files, as an administrator brings a server back.
    void kill();
    void restart();
    // Stops the server's process (SIGSTOP) as a hung host would: connections stay open and
    // nothing answers. resume() lets it go on (SIGCONT); the destructor resumes it too.
    void pause();
    void resume();

private:
    void writeConfiguration();
    void createSecurityDatabase();
    bool launch();  // false when another process took the port first
    void stop();

    QTemporaryDir m_dir;
    QString m_password;
    int m_port = 0;
    pid_t m_pid = -1;
};

}  // namespace olvex::test

// Skips the calling test (or, in SetUpTestSuite, the whole suite) when the server program is
// not installed. scripts/install-deps installs it, so normally the server tests run.
#define OLVEX_SKIP_WITHOUT_FIREBIRD_SERVER()                                                           \
    do {                                                                                               \
        if (!::olvex::test::FirebirdServer::isInstalled())                                             \
            GTEST_SKIP() << ::olvex::test::FirebirdServer::binary().toStdString()                      \
                         << " is not installed (package firebird3.0-server, see scripts/install-deps)"; \
    } while (false)
