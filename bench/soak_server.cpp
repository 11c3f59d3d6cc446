// The soak run's database server: a private Firebird server (the test support's, on a free
// loopback port with its own security database) kept while this program runs. It writes
// PORT, PASSWORD and PID lines into the given file whenever the server (re)starts, so that
// scripts/soak can pause it (SIGSTOP/SIGCONT on PID) or have it killed and started again
// (SIGUSR1 to this program: SIGKILL of the server, then a new start on the same port).
// SIGTERM or SIGINT stops the server and ends.
//
//   soak_server STATE_FILE
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <exception>
#include <unistd.h>

#include "support/firebirdserver.h"

namespace {

volatile std::sig_atomic_t g_restart = 0;
volatile std::sig_atomic_t g_stop = 0;

void writeState(const QString& path, const olvex::test::FirebirdServer& server)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream(&file) << "PORT=" << server.port() << "\nPASSWORD=" << server.password() << "\nPID=" << server.pid()
                       << "\n";
    file.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: soak_server STATE_FILE\n");
        return 2;
    }
    const QString state = QString::fromLocal8Bit(argv[1]);
    std::signal(SIGUSR1, [](int) { g_restart = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    std::signal(SIGINT, [](int) { g_stop = 1; });
    try {
        olvex::test::FirebirdServer server;
        writeState(state, server);
        while (!g_stop) {
            if (g_restart) {
                g_restart = 0;
                server.restart();
                writeState(state, server);
            }
            ::usleep(100 * 1000);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soak_server: %s\n", e.what());
        return 1;
    }
    return 0;
}
