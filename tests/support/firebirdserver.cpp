#include "firebirdserver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <firebird/Interface.h>
#include <ibase.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextStream>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/db/clientenv.h"
extern char** environ;

namespace olvex::test {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kStartBound = 20s;  // the server retries a busy port only every 10 s
// Firebird 3.0.11 stops within a few hundred milliseconds of SIGTERM, but now and then (about
// one stop in fifteen here) it takes the signal and then idles for good; SIGKILL follows.
constexpr auto kStopBound = 3s;
constexpr int kPortAttempts = 5;

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(("Firebird test server: " + what).toStdString());
}

// A port of 127.0.0.1 that nothing listens on at the moment.
int freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        fail(QStringLiteral("socket() failed"));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    if (!ok)
        fail(QStringLiteral("cannot find a free loopback port"));
    return ntohs(address.sin_port);
}

// The socket inode of whoever listens on 127.0.0.1:port (IPv4), 0 when nobody does.
quint64 listeningInode(int port)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return 0;
    const QString local = QStringLiteral("0100007F:%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (const QByteArray& line : lines) {
        // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() > 9 && f[1] == local.toLatin1() && f[3] == "0A")
            return f[9].toULongLong();
    }
    return 0;
}

bool ownsSocket(pid_t pid, quint64 inode)
{
    const QByteArray wanted = "socket:[" + QByteArray::number(inode) + "]";
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& name : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        char buffer[64] = {};
        const QByteArray path = QFile::encodeName(fds.filePath(name));
        const ssize_t n = ::readlink(path.constData(), buffer, sizeof buffer - 1);
        if (n > 0 && wanted == QByteArray(buffer, n))
            return true;
    }
    return false;
}

QString randomPassword()
{
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString password = QStringLiteral("Ox");
    for (int i = 0; i < 14; ++i)
        password += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))]);
    return password;
}

void writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("cannot write %1").arg(path));
    QTextStream(&file) << text;
}

}  // namespace

bool FirebirdServer::isInstalled()
{
    return QFileInfo(binary()).isExecutable();
}

FirebirdServer::FirebirdServer() : m_dir(QDir::tempPath() + QStringLiteral("/olvex-fbserver-XXXXXX"))
{
    if (!m_dir.isValid())
        fail(QStringLiteral("cannot create a temporary folder: %1").arg(m_dir.errorString()));
    if (!isInstalled())
        fail(QStringLiteral("%1 is not installed").arg(binary()));
    // The server reads every path from its configuration unquoted; keep them plain.
    if (m_dir.path().contains(QLatin1Char(' ')))
        fail(QStringLiteral("the temporary folder %1 contains a space").arg(m_dir.path()));
    for (const char* sub : {"root", "lock", "tmp", "data"})
        QDir(m_dir.path()).mkpath(QLatin1String(sub));
    m_password = randomPassword();
    createSecurityDatabase();
    for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
        m_port = freeLoopbackPort();
        writeConfiguration();
        if (launch())
            return;
    }
    fail(QStringLiteral("every port tried was taken by another process"));
}

FirebirdServer::~FirebirdServer()
{
    stop();
}

QString FirebirdServer::dataFolder() const
{
    return m_dir.filePath(QStringLiteral("data"));
}

db::ConnectionParams FirebirdServer::params(const QString& databasePath) const
{
    db::ConnectionParams p;
    p.host = host();
    p.port = m_port;
    p.database = databasePath;
    p.user = user();
    p.password = m_password;
    return p;
}

QString FirebirdServer::target(const QString& databasePath) const
{
    return params(databasePath).connectionString();
}

QString FirebirdServer::output() const
{
    QFile log(m_dir.filePath(QStringLiteral("server.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}

// A fresh security database holding only SYSDBA with our password (Srp). It is made through
// the embedded engine of this process, told by the attachment's own configuration that the
// new file is its security database, so that the user lands there and not in the system's.
// The attachment is closed before the server opens the file.
void FirebirdServer::createSecurityDatabase()
{
    using namespace Firebird;
    const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("root/security3.fdb")));
    const QByteArray config = "SecurityDatabase = " + path;
    const QByteArray sql = "CREATE USER SYSDBA PASSWORD '" + m_password.toLatin1() + "' USING PLUGIN Srp";
    db::PrepareClientEnvironment();
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    IXpbBuilder* dpb = nullptr;
    IProvider* provider = nullptr;
    IAttachment* attachment = nullptr;
    ITransaction* transaction = nullptr;
    QString error;
    try {
        dpb = master->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&status, isc_dpb_config, config.constData());
        provider = master->getDispatcher();
        attachment = provider->createDatabase(&status, path.constData(), dpb->getBufferLength(&status),
                                              dpb->getBuffer(&status));
        transaction = attachment->startTransaction(&status, 0, nullptr);
        attachment->execute(&status, transaction, 0, sql.constData(), 3, nullptr, nullptr, nullptr, nullptr);
        transaction->commit(&status);
        transaction = nullptr;
        attachment->detach(&status);
        attachment = nullptr;
    } catch (const FbException& e) {
        char text[1024] = {};
        master->getUtilInterface()->formatStatus(text, sizeof text - 1, e.getStatus());
        error = QString::fromLocal8Bit(text);
    }
    if (transaction)
        transaction->release();
    if (attachment)
        attachment->release();
    if (provider)
        provider->release();
    if (dpb)
        dpb->dispose();
    status.dispose();
    if (!error.isEmpty())
        fail(QStringLiteral("cannot create the security database: %1").arg(error));
}

// The server's root folder: our firebird.conf, and links to the installation's files that the
// server looks up relative to its root (character sets, messages, the plugin list).
void FirebirdServer::writeConfiguration()
{
    const QDir root(m_dir.filePath(QStringLiteral("root")));
    writeFile(root.filePath(QStringLiteral("firebird.conf")),
              QStringLiteral("# A private test server: loopback only, its own port and security database.\n"
                             "RemoteBindAddress = 127.0.0.1\n"
                             "RemoteServicePort = %1\n"
                             "SecurityDatabase = %2\n"
                             "AuthServer = Srp\n"
                             "UserManager = Srp\n"
                             "WireCrypt = Enabled\n"
                             "ServerMode = Super\n"
                             "UdfAccess = None\n")
                  .arg(m_port)
                  .arg(root.filePath(QStringLiteral("security3.fdb"))));
    if (!root.exists(QStringLiteral("databases.conf")))
        writeFile(root.filePath(QStringLiteral("databases.conf")), QStringLiteral("# no aliases\n"));
    const QDir installed(
        QFile::decodeName(Firebird::fb_get_master_interface()->getConfigManager()->getRootDirectory()));
    for (const QString& name : {QStringLiteral("lib"), QStringLiteral("firebird.msg"), QStringLiteral("plugins.conf")}) {
        const QString link = root.filePath(name);
        if (!QFileInfo(link).isSymLink() && QFileInfo::exists(installed.filePath(name)))
            QFile::link(installed.filePath(name), link);
    }
    // The character sets: the installation's fbintl.conf names the module as $(root)/intl/fbintl,
    // and the server matches that name against the module's resolved path, so the module must
    // really be in our root. A symbolic link loads but leaves every character set but the
    // built-in ones "not defined".
    const QString module = QStringLiteral("intl/libfbintl.so");
    if (!root.exists(module) && QFileInfo::exists(installed.filePath(module))) {
        root.mkpath(QStringLiteral("intl"));
        const QByteArray from = QFile::encodeName(installed.filePath(module));
        const QByteArray to = QFile::encodeName(root.filePath(module));
        if (::link(from.constData(), to.constData()) != 0 && !QFile::copy(installed.filePath(module), root.filePath(module)))
            fail(QStringLiteral("cannot copy %1").arg(installed.filePath(module)));
    }
}

bool FirebirdServer::launch()
{
    // Everything the child needs is prepared before fork: after it only exec-safe calls run.
    const QByteArray program = QFile::encodeName(binary());
    const QByteArray logPath = QFile::encodeName(m_dir.filePath(QStringLiteral("server.log")));
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("FIREBIRD", 0) == 0 || entry.rfind("ISC_", 0) == 0 || entry.rfind("LC_ALL=", 0) == 0)
            continue;
        environment.push_back(entry);
    }
    // The server names files in UTF-8 whatever the locale it is started in, as
    // scripts/setup-server sets up the system's server: a path with Polish letters opens.
    environment.push_back("LC_ALL=C.UTF-8");
    environment.push_back("FIREBIRD=" + QFile::encodeName(m_dir.filePath(QStringLiteral("root"))).toStdString());
    environment.push_back("FIREBIRD_LOCK=" + QFile::encodeName(m_dir.filePath(QStringLiteral("lock"))).toStdString());
    environment.push_back("FIREBIRD_TMP=" + QFile::encodeName(m_dir.filePath(QStringLiteral("tmp"))).toStdString());
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.constData()), nullptr};
    const pid_t parent = ::getpid();

    const pid_t pid = ::fork();
    if (pid < 0)
        fail(QStringLiteral("fork() failed"));
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(127);
        // Nothing of ours goes along: the embedded engine of this process holds lock files
        // and databases open (and flock()ed), which the server must not share.
        ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        const int out = ::open(logPath.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (in >= 0)
            ::dup2(in, 0);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    m_pid = pid;

    const auto deadline = Clock::now() + kStartBound;
    const auto started = Clock::now();
    while (Clock::now() < deadline) {
        int wstatus = 0;
        if (::waitpid(m_pid, &wstatus, WNOHANG) == m_pid) {
            m_pid = -1;
            fail(QStringLiteral("%1 ended at once (status %2): %3").arg(binary()).arg(wstatus).arg(output()));
        }
        const quint64 inode = listeningInode(m_port);
        if (inode && ownsSocket(m_pid, inode))
            return true;
        if (inode && Clock::now() - started > 1s) {  // someone else got the port between probe and start
            stop();
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    stop();
    fail(QStringLiteral("%1 did not listen on 127.0.0.1:%2 within %3 s: %4")
             .arg(binary())
             .arg(m_port)
             .arg(std::chrono::duration_cast<std::chrono::seconds>(kStartBound).count())
             .arg(output()));
}

void FirebirdServer::kill()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    int wstatus = 0;
    ::waitpid(m_pid, &wstatus, 0);
    m_pid = -1;
}

void FirebirdServer::restart()
{
    kill();
    const auto deadline = Clock::now() + kStartBound;
    while (!launch()) {
        if (Clock::now() > deadline)
            fail(QStringLiteral("port %1 stayed taken").arg(m_port));
        std::this_thread::sleep_for(200ms);
    }
}

void FirebirdServer::pause()
{
    if (m_pid > 0)
        ::kill(m_pid, SIGSTOP);
}

void FirebirdServer::resume()
{
    if (m_pid > 0)
        ::kill(m_pid, SIGCONT);
}

void FirebirdServer::stop()
{
    if (m_pid <= 0)
        return;
    resume();  // a paused server would take SIGTERM only once going on
    ::kill(m_pid, SIGTERM);
    const auto deadline = Clock::now() + kStopBound;
    int wstatus = 0;
    while (Clock::now() < deadline) {
        if (::waitpid(m_pid, &wstatus, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, &wstatus, 0);
    m_pid = -1;
}

}  // namespace olvex::test
