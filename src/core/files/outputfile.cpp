/*
 * Replaces a file on disk only when its new content is complete, so a failed write leaves the old
 * one as it was. The path passes RefusalOf first, which judges an existing file by its leading
 * bytes. The constructor then opens and locks a partial file, the caller writes through device()
 * or descriptor(), and commit() syncs and renames it. The flock on the partial file is shared
 * state between programs: it keeps two writers apart and tells IsHeldElsewhere, and so the
 * cleanup, which partial files are still in use.
 */
#include "outputfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace olvex::files {

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString refusal(const QString& path, const QString& why)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside a path stays plain
    // text.
    return QStringLiteral("Nie można zapisać pliku %1: %2").arg(shown(path), why);
}

// The first page of a Firebird database: a header page (type 1), a page size that is a
// power of two from 1 KB to 32 KB, and an on-disk structure version with the Firebird flag.
bool looksLikeDatabase(const QByteArray& head)
{
    // Twenty bytes are the least that the words at offsets 16 and 18 need.
    if (head.size() < 20 || head[0] != 1)
        return false;
    // Reads a little-endian word: bytes 00 20 give 0x2000, 8192. The quint8 casts keep a byte
    // above 0x7f from being sign-extended.
    const auto word = [&](int at) { return quint16(quint8(head[at]) | (quint8(head[at + 1]) << 8)); };
    const quint16 pageSize = word(16);
    const quint16 ods = word(18);
    // A power of two shares no bit with the number below it: 8192 & 8191 is 0, while 5000 & 4999
    // is not.
    const bool powerOfTwo = pageSize >= 1024 && pageSize <= 32768 && (pageSize & (pageSize - 1)) == 0;
    return powerOfTwo && (ods & 0x8000) && (ods & 0x7fff) >= 8 && (ods & 0x7fff) <= 20;
}

// Only the last suffix counts, in either case: "a.FDB" is a database name, "a.fdb.pdf" is not.
bool isDatabaseName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("fdb") || suffix == QLatin1String("gdb");
}

// An unreadable file and an empty one both give an empty array; *readable tells them apart.
QByteArray headOf(const QString& path, qint64 size, bool* readable)
{
    QFile file(path);
    *readable = file.open(QIODevice::ReadOnly);
    return *readable ? file.read(size) : QByteArray();
}

QString kindMismatch(const QByteArray& head, FileKind kind)
{
    if (head.isEmpty())
        return {};  // an empty file holds nothing to lose
    switch (kind) {
    case FileKind::Pdf:
        if (!head.startsWith("%PDF-"))
            return QStringLiteral("istniejący plik o tej nazwie nie jest plikiem PDF i nie zostanie zastąpiony. "
                                  "Podaj inną nazwę.");
        break;
    case FileKind::Csv:
        if (head.contains('\0'))
            return QStringLiteral("istniejący plik o tej nazwie nie jest plikiem tekstowym i nie zostanie "
                                  "zastąpiony. Podaj inną nazwę.");
        break;
    case FileKind::Spreadsheet:
        // This is the signature of a ZIP container, so another ZIP file passes as a spreadsheet
        // too.
        if (!head.startsWith("PK\x03\x04"))
            return QStringLiteral("istniejący plik o tej nazwie nie jest arkuszem kalkulacyjnym i nie zostanie "
                                  "zastąpiony. Podaj inną nazwę.");
        break;
    case FileKind::Backup:
        if (!head.startsWith("\x1f\x8b"))
            return QStringLiteral("istniejący plik o tej nazwie nie jest kopią zapasową i nie zostanie "
                                  "zastąpiony. Podaj inną nazwę.");
        break;
    }
    return {};
}

}  // namespace

QString CannotWriteMessage(const QString& path, int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return refusal(path, QStringLiteral("brak miejsca na dysku."));
    case EACCES:
    case EPERM:
    case EROFS:
        return refusal(path, QStringLiteral("brak uprawnień do zapisu w folderze %1 (albo jest on tylko do odczytu).")
                                 .arg(shown(QFileInfo(path).absolutePath())));
    case ENOENT:
    case ENOTDIR:
        return refusal(path, QStringLiteral("folder %1 nie istnieje.").arg(shown(QFileInfo(path).absolutePath())));
    default:
        return refusal(path, QString::fromLocal8Bit(strerror(error)));
    }
}

QString RefusalOf(const QString& path, FileKind kind)
{
    if (path.trimmed().isEmpty())
        return QStringLiteral("Nie podano nazwy pliku.");
    const QFileInfo info(path);
    if (info.isDir())
        return refusal(path, QStringLiteral("to jest folder. Podaj nazwę pliku."));
    // Comes before the existence check, so the name is refused for a new file as well.
    if (isDatabaseName(path))
        return refusal(path, QStringLiteral("nazwa pliku bazy danych (.fdb) jest zastrzeżona dla baz danych. "
                                            "Podaj inną nazwę."));
    if (!info.exists())
        return {};
    if (!info.isFile())
        return refusal(path, QStringLiteral("to nie jest zwykły plik. Podaj inną nazwę."));
    bool readable = false;
    const QByteArray head = headOf(path, 4096, &readable);
    if (!readable)
        return refusal(path, QStringLiteral("istniejący plik o tej nazwie nie daje się odczytać (brak uprawnień) "
                                            "i nie zostanie zastąpiony."));
    // Asked before the kind, so that a database gets its own message whichever kind is being
    // written.
    if (looksLikeDatabase(head))
        return refusal(path, QStringLiteral("to jest plik bazy danych i nie zostanie zastąpiony. Podaj inną nazwę."));
    const QString mismatch = kindMismatch(head, kind);
    return mismatch.isEmpty() ? QString() : refusal(path, mismatch);
}

// The path is made absolute at once, so a later change of the working directory cannot move the
// target.
OutputFile::OutputFile(const QString& path, FileKind kind)
    : m_path(QFileInfo(path).absoluteFilePath())
{
    const QString refused = RefusalOf(path, kind);
    if (!refused.isEmpty())
        throw FileRefused(refused);
    m_partial = m_path + QStringLiteral(".part");
    const QByteArray name = QFile::encodeName(m_partial);
    // No O_TRUNC here: the file may belong to a running writer, and its content must stay
    // untouched until the lock is obtained.
    m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0640);
    if (m_fd < 0)
        throw FileRefused(CannotWriteMessage(m_path, errno), errno);
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
        m_partial.clear();  // another writer's
        throw FileRefused(refusal(path, QStringLiteral("ten plik jest właśnie zapisywany przez inny program. "
                                                       "Spróbuj ponownie za chwilę.")));
    }
    struct stat st {};
    // The mode given to open() counts only for a new file and is cut by the umask; fchmod sets it
    // exactly.
    if (::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // A partial file left by a writer that was killed is started afresh, private.
        if (::ftruncate(m_fd, 0) != 0 || ::fchmod(m_fd, 0640) != 0) {
            // Saved first, since close and remove may overwrite errno.
            const int error = errno;
            ::close(m_fd);
            m_fd = -1;
            QFile::remove(m_partial);
            throw FileRefused(CannotWriteMessage(m_path, error), error);
        }
    }
    m_device = std::make_unique<QFile>();
    // The descriptor stays owned by this object, so destroying the QFile leaves it open, and
    // locked, until the explicit close.
    m_device->open(m_fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
}

OutputFile::~OutputFile()
{
    // The QFile goes first because it may still flush its buffer, which needs an open descriptor.
    m_device.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
        if (!m_committed)
            QFile::remove(m_partial);
    }
}

void OutputFile::commit()
{
    // Releases everything before throwing; with m_fd at -1 the destructor has nothing left to do.
    const auto fail = [this](int error) {
        m_device.reset();
        ::close(m_fd);
        m_fd = -1;
        QFile::remove(m_partial);
        throw FileRefused(CannotWriteMessage(m_path, error), error);
    };
    // Cleared so that an older error is not reported; when the flush fails without setting errno,
    // EIO stands in.
    errno = 0;
    if (!m_device->flush() || m_device->error() != QFileDevice::NoError)
        fail(errno ? errno : EIO);
    // EINVAL means that the descriptor does not support syncing, as with a pipe, so it is no write
    // failure.
    if (::fsync(m_fd) != 0 && errno != EINVAL)
        fail(errno);
    if (QFileInfo(m_path).isDir())  // a folder made meanwhile
        fail(EISDIR);
    // Both names are in one folder, so the rename is atomic: a reader finds the old file or the
    // whole new one. The sync has to come earlier, or a power cut could leave the new name on
    // unwritten content.
    if (::rename(QFile::encodeName(m_partial).constData(), QFile::encodeName(m_path).constData()) != 0)
        fail(errno);
    m_committed = true;
    m_device.reset();
    ::close(m_fd);  // the lock goes with the descriptor
    m_fd = -1;
    // The folder's entry on the disk too, so that a power cut keeps the new name.
    const int folder = ::open(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    // A failure here is not reported, since the new file is already in place.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// Probes by trying to take the lock without waiting; closing the descriptor gives it back. A flock
// belongs to the opening, not the process, so a file held by an OutputFile of this same program
// counts as held too.
bool IsHeldElsewhere(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

QStringList RemoveAbandonedPartials(const QString& folder, const QString& pattern)
{
    QStringList removed;
    const QDir dir(folder);
    // The pattern is a wildcard for the final name: "*.pdf" finds "a.pdf.part" in this folder, not
    // in its subfolders.
    for (const QString& name : dir.entryList({pattern + QStringLiteral(".part")}, QDir::Files | QDir::Hidden)) {
        const QString file = dir.filePath(name);
        if (QFileInfo(file).isSymLink())
            continue;  // not one of ours: a writer makes plain files
        // The lock is asked about first, so a file still being written is not deleted; one that
        // cannot be deleted is left out of the result.
        if (!IsHeldElsewhere(file) && QFile::remove(file))
            removed << file;
    }
    return removed;
}

}  // namespace olvex::files
