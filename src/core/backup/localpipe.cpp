#include "localpipe.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace olvex::backup {

namespace {

bool isLoopback(const sockaddr* address)
{
    if (address->sa_family == AF_INET)
        return (ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr) >> 24) == 127;
    if (address->sa_family == AF_INET6) {
        const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        return IN6_IS_ADDR_LOOPBACK(&a) ||
               (IN6_IS_ADDR_V4MAPPED(&a) && a.s6_addr[12] == 127);
    }
    return false;
}

bool sameAddress(const sockaddr* a, const sockaddr* b)
{
    if (a->sa_family != b->sa_family)
        return false;
    if (a->sa_family == AF_INET)
        return reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr ==
               reinterpret_cast<const sockaddr_in*>(b)->sin_addr.s_addr;
    if (a->sa_family == AF_INET6)
        return std::memcmp(&reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr,
                           &reinterpret_cast<const sockaddr_in6*>(b)->sin6_addr, sizeof(in6_addr)) == 0;
    return false;
}

QString randomName()
{
    QString name;
    for (int i = 0; i < 4; ++i)
        name += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return name;
}

[[noreturn]] void fail(const char* what, int error)
{
    throw std::runtime_error(std::string(what) + ": " + std::strerror(error));
}

}  // namespace

bool IsThisMachine(const QString& host)
{
    QString name = host.trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    if (name.isEmpty())
        return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.toUtf8().constData(), nullptr, &hints, &found) != 0 || !found)
        return false;
    ifaddrs* own = nullptr;
    ::getifaddrs(&own);
    bool here = false;
    for (const addrinfo* a = found; a && !here; a = a->ai_next) {
        here = isLoopback(a->ai_addr);
        for (const ifaddrs* i = own; i && !here; i = i->ifa_next)
            here = i->ifa_addr && sameAddress(a->ai_addr, i->ifa_addr);
    }
    if (own)
        ::freeifaddrs(own);
    ::freeaddrinfo(found);
    return here;
}

namespace {

// The folders of pipes of this user that no backup waits on any more (a program killed before
// the server came): older than any backup's wait for its server.
void removeStalePipes()
{
    const QDir temp(QDir::tempPath());
    const QDateTime stale = QDateTime::currentDateTime().addSecs(-600);
    for (const QFileInfo& folder : temp.entryInfoList({QStringLiteral("olvex-kopia-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (folder.isSymLink() || folder.ownerId() != ::getuid() || folder.lastModified() > stale)
            continue;
        QDir dir(folder.absoluteFilePath());
        for (const QString& name : dir.entryList(QDir::System | QDir::Files | QDir::Hidden))
            ::unlink(QFile::encodeName(dir.filePath(name)).constData());
        ::rmdir(QFile::encodeName(folder.absoluteFilePath()).constData());
    }
}

}  // namespace

LocalPipe::LocalPipe()
{
    // Qt gives no temporary folder when the one named does not exist.
    const QString temp = QDir::tempPath();
    if (!QDir::isAbsolutePath(temp) || temp == QStringLiteral("/"))
        fail("no temporary folder", ENOENT);
    removeStalePipes();
    QByteArray folder = QFile::encodeName(temp + QStringLiteral("/olvex-kopia-XXXXXX"));
    if (!::mkdtemp(folder.data()))
        fail("mkdtemp", errno);
    m_folder = QFile::decodeName(folder);
    // Others may pass through to the pipe they know the name of, never list the folder.
    if (::chmod(folder.constData(), 0711) != 0) {
        const int error = errno;
        ::rmdir(folder.constData());
        fail("chmod", error);
    }
    m_path = m_folder + QLatin1Char('/') + randomName();
    const QByteArray pipe = QFile::encodeName(m_path);
    // Made private first, then opened to writers: the mode is set whatever the umask.
    if (::mkfifo(pipe.constData(), 0600) != 0 || ::chmod(pipe.constData(), 0622) != 0) {
        const int error = errno;
        ::unlink(pipe.constData());
        ::rmdir(folder.constData());
        fail("mkfifo", error);
    }
    m_named = true;
    // Open at once without waiting for a writer; a writer's open then never blocks.
    m_fd = ::open(pipe.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        removeNames();
        fail("open", error);
    }
}

LocalPipe::~LocalPipe()
{
    closeReading();
    removeNames();
}

qsizetype LocalPipe::read(char* data, qsizetype capacity, int timeoutMs)
{
    if (m_fd < 0) {
        errno = EBADF;
        return -1;
    }
    pollfd wait{m_fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, timeoutMs);
    if (ready < 0)
        return errno == EINTR ? kNothingYet : -1;
    // Before any writer came, nothing is ready (a pipe reports its end only after a writer).
    if (ready == 0)
        return kNothingYet;
    if (!m_writerCame) {
        m_writerCame = true;
        // Nobody else may come once the writer is here.
        removeNames();
    }
    const ssize_t got = ::read(m_fd, data, static_cast<size_t>(capacity));
    if (got < 0)
        return errno == EAGAIN || errno == EINTR ? kNothingYet : -1;
    return got;
}

void LocalPipe::closeReading()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void LocalPipe::removeNames()
{
    if (!m_named)
        return;
    m_named = false;
    ::unlink(QFile::encodeName(m_path).constData());
    ::rmdir(QFile::encodeName(m_folder).constData());
}

}  // namespace olvex::backup
