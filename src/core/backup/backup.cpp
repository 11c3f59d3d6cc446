#include "backup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include "core/db/dberror.h"
#include "core/db/services.h"
#include "core/files/outputfile.h"
#include "localpipe.h"

namespace olvex::backup {

namespace {

// The databases whose backup this program is taking, by their path as the server knows them.
class RunningBackups {
public:
    explicit RunningBackups(const QString& database) : m_database(database)
    {
        std::lock_guard lock(mutex());
        if (!running().contains(database)) {
            running().insert(database);
            m_taken = true;
        }
    }
    ~RunningBackups()
    {
        if (!m_taken)
            return;
        std::lock_guard lock(mutex());
        running().remove(m_database);
    }
    RunningBackups(const RunningBackups&) = delete;
    RunningBackups& operator=(const RunningBackups&) = delete;
    bool taken() const { return m_taken; }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static QSet<QString>& running()
    {
        static QSet<QString> s;
        return s;
    }
    QString m_database;
    bool m_taken = false;
};

// The suffix and the time format are repeated in the pattern of takenAt; change them together, or
// existing backups are no longer recognised.
const QString kSuffix = QStringLiteral(".fbk.gz");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");

// isc_io_error: the database file could not be opened (also: it does not exist).
constexpr long kIoError = 335544344;

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Turns a system error number into a BackupError whose kind tells the caller what the user can do:
// free some space, choose another folder, or neither. Callers must save errno before any cleanup,
// because a later system call can overwrite it.
[[noreturn]] void failWriting(const QString& file, int error)
{
    const QString folder = nativePath(QFileInfo(file).absolutePath());
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
        throw BackupError(BackupError::NoSpace,
                          QStringLiteral("Brak miejsca na dysku w folderze %1: kopia zapasowa nie zmieściła się. "
                                         "Zwolnij miejsce albo wybierz inny folder; poprzednie kopie pozostały bez zmian.")
                              .arg(folder));
    if (error == EACCES || error == EPERM || error == EROFS || error == ENOENT || error == ENOTDIR)
        throw BackupError(BackupError::NotWritable,
                          QStringLiteral("Nie można zapisać kopii zapasowej w folderze %1: folder nie istnieje, "
                                         "jest tylko do odczytu albo brak uprawnień do zapisu.")
                              .arg(folder));
    throw BackupError(BackupError::Failed, QStringLiteral("Nie można zapisać kopii zapasowej %1: %2")
                                               .arg(nativePath(file), QString::fromLocal8Bit(strerror(error))));
}

// The compressed backup being written into the partial file of out; the caller commits out
// once the backup is verified.
class GzWriter {
public:
    explicit GzWriter(files::OutputFile& out) : m_out(out)
    {
        const int fd = ::dup(out.descriptor());
        // Level 1: a backup compresses well even so, and the parish waits for it.
        m_file = fd < 0 ? nullptr : gzdopen(fd, "wb1");
        if (!m_file) {
            if (fd >= 0)
                ::close(fd);
            failWriting(out.path(), ENOMEM);
        }
        gzbuffer(m_file, 256 * 1024);
    }
    ~GzWriter()
    {
        if (m_file)
            gzclose(m_file);
    }
    GzWriter(const GzWriter&) = delete;
    GzWriter& operator=(const GzWriter&) = delete;

    void write(const char* data, qsizetype size)
    {
        // Cleared first, so that a value left by an earlier call is not taken for the cause of
        // this failure.
        errno = 0;
        // gzwrite returns 0 on error but also for a length of 0, so empty blocks are skipped
        // rather than reported as failures.
        if (size > 0 && gzwrite(m_file, data, static_cast<unsigned>(size)) <= 0)
            fail();
        m_written += size;
    }
    // Counts the bytes before compression, which makes it comparable with the size of the database
    // in the progress display.
    qint64 written() const { return m_written; }

    // Finishes the compressed stream and makes sure it is on the disk.
    void close()
    {
        errno = 0;
        const int result = gzclose(m_file);
        m_file = nullptr;
        if (result != Z_OK)
            failWriting(m_out.path(), errno ? errno : EIO);
        if (::fsync(m_out.descriptor()) != 0 && errno != EINVAL)
            failWriting(m_out.path(), errno);
    }

private:
    void fail()
    {
        int zError = 0;
        gzerror(m_file, &zError);
        failWriting(m_out.path(), zError == Z_ERRNO && errno ? errno : EIO);
    }

    files::OutputFile& m_out;
    gzFile m_file = nullptr;
    qint64 m_written = 0;
};

// A backup being read: compressed with gzip, or a plain gbak file as it is.
class GzReader {
public:
    explicit GzReader(const QString& path) : m_path(path)
    {
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw BackupError(BackupError::NotABackup, QStringLiteral("Nie można odczytać pliku %1: %2")
                                                           .arg(nativePath(path), QString::fromLocal8Bit(strerror(errno))));
        // The size on disk, thus compressed for a gzip file, to match the unit of offset().
        m_size = QFileInfo(path).size();
        m_file = gzdopen(fd, "rb");
        if (!m_file) {
            ::close(fd);
            throw BackupError(BackupError::Failed, QStringLiteral("Brak pamięci."));
        }
        gzbuffer(m_file, 256 * 1024);
    }
    ~GzReader()
    {
        if (m_file)
            gzclose(m_file);
    }
    GzReader(const GzReader&) = delete;
    GzReader& operator=(const GzReader&) = delete;

    // Returns the number of unpacked bytes, 0 at the end of the file. gzread passes a file without
    // a gzip header through unchanged, which is how plain gbak files are read by the same code.
    qsizetype read(char* data, qsizetype capacity)
    {
        const int got = gzread(m_file, data, static_cast<unsigned>(capacity));
        if (got < 0) {
            int zError = 0;
            const char* text = gzerror(m_file, &zError);
            m_damage = QString::fromLocal8Bit(text);
            throw BackupError(BackupError::Damaged, damagedMessage(m_path, m_damage));
        }
        return got;
    }
    // Compressed bytes read so far, of size().
    qint64 offset() const { return gzoffset(m_file); }
    qint64 size() const { return m_size; }

    static QString damagedMessage(const QString& path, const QString& detail)
    {
        return QStringLiteral("Plik kopii zapasowej %1 jest uszkodzony i nie może być odtworzony.\nSzczegóły: %2")
            .arg(nativePath(path), detail);
    }

private:
    QString m_path;
    gzFile m_file = nullptr;
    qint64 m_size = 0;
    QString m_damage;
};

// A logical backup begins with the backup program's record (0) and its format number
// (attribute 2, four bytes); anything else is not one.
bool looksLikeBackup(const QByteArray& head)
{
    return head.size() >= 3 && head[0] == 0 && head[1] == 2 && head[2] == 4;
}

QString NotABackupMessage(const QString& path)
{
    return QStringLiteral("Plik %1 nie jest kopią zapasową bazy danych programu.").arg(nativePath(path));
}

// Takes params by value: the caller's set stays as it was, and host and login carry over to the
// other database.
db::ConnectionParams withDatabase(db::ConnectionParams params, const QString& database)
{
    params.database = database;
    return params;
}

struct DatabaseFile {
    QString serverPath;  // as the server (or the engine in this process) opened it
    qint64 bytes = 0;
};

DatabaseFile describe(db::Connection& connection)
{
    // Pages times page size gives the size of the database, used as the total for backup progress.
    // An empty result yields an empty path, and the callers then fall back on the configured one.
    const auto rows = connection.selectRows(
        QStringLiteral("SELECT MON$DATABASE_NAME, MON$PAGES * MON$PAGE_SIZE FROM MON$DATABASE"));
    if (rows.isEmpty())
        return {};
    return {rows.first().value(0).toString().trimmed(), rows.first().value(1).toLongLong()};
}

// A file name beside path: its folder, its name without ".fdb", and the given ending.
QString beside(const QString& path, const QString& ending)
{
    // For "/db/parafia.fdb" and ".odtwarzana.fdb" this gives "/db/parafia.odtwarzana.fdb". Without
    // a slash the index is -1, so the whole path is the stem and the folder part is empty.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    QString stem = path.mid(slash + 1);
    if (stem.endsWith(QLatin1String(".fdb"), Qt::CaseInsensitive))
        stem.chop(4);
    return path.left(slash + 1) + stem + ending;
}

// Meant for cleanup inside catch blocks: a database error here is swallowed so that it does not
// replace the one being reported. A database that does not exist is simply left at that.
void dropQuietly(const db::ConnectionParams& params)
{
    try {
        db::Connection connection;
        connection.open(params);
        connection.drop();
    } catch (const db::DbError&) {
        // Nothing more can be done about a scratch file that will not go.
    }
}

// A database left by a restore that failed: dropped when it can be opened, else its file
// is removed (embedded).
void removeDatabase(const db::ConnectionParams& params)
{
    dropQuietly(params);
    // An empty host means the engine runs in this process and the path is a local file. With a
    // server the path belongs to the other machine and must not be deleted here.
    if (params.host.isEmpty())
        QFile::remove(params.database);
}

int schemaVersionOf(db::Connection& connection, const QString& file)
{
    try {
        return connection.selectValue(QStringLiteral("SELECT MAX(metadata) FROM db_ver")).toInt();
    } catch (const db::DbError&) {
        // A database without the table db_ver was restored correctly but is not one of this
        // program's, hence NotABackup rather than a database error.
        throw BackupError(BackupError::NotABackup, NotABackupMessage(file));
    }
}

// Why a restore into serverPath stopped: the disk, the folder's rights or another program may be
// at fault as well as the backup, and only a damaged backup is called damaged.
BackupError restoreFailure(const QString& file, const QString& serverPath, const db::DbError& e)
{
    const QString folder = nativePath(QFileInfo(serverPath).absolutePath());
    const QString detail = QStringLiteral("\nSzczegóły: ") + e.message();
    const int error = e.systemError();
    const QString text = e.message();
    if (error == ENOSPC || error == EDQUOT || error == EFBIG || text.contains(QLatin1String("No space left")) ||
        text.contains(QLatin1String("File too large")) || text.contains(QLatin1String("Disk quota")))
        return BackupError(BackupError::NoSpace,
                           QStringLiteral("Brak miejsca na dysku w folderze %1: odtwarzana baza danych nie zmieściła "
                                          "się. Kopia zapasowa %2 nie jest uszkodzona; zwolnij miejsce i spróbuj "
                                          "ponownie. Obecna baza danych pozostała bez zmian.")
                                   .arg(folder, nativePath(file)) +
                               detail);
    if (error == EACCES || error == EPERM || error == EROFS || text.contains(QLatin1String("Permission denied")) ||
        text.contains(QLatin1String("Read-only file system")))
        return BackupError(BackupError::NotWritable,
                           QStringLiteral("Brak uprawnień do zapisu w folderze %1 (albo jest on tylko do odczytu): "
                                          "nie można w nim odtworzyć bazy danych. Kopia zapasowa %2 nie jest "
                                          "uszkodzona. Obecna baza danych pozostała bez zmian.")
                                   .arg(folder, nativePath(file)) +
                               detail);
    if (db::IsDatabaseInUse(e))
        return BackupError(BackupError::InUse,
                           QStringLiteral("Plik %1 jest używany przez inny program; nie można w jego miejscu odtworzyć "
                                          "bazy danych.")
                                   .arg(nativePath(serverPath)) +
                               detail);
    return BackupError(BackupError::Damaged, GzReader::damagedMessage(file, e.message()));
}

// Restores the backup file into a new database at serverPath through the service manager of
// params; the reader's damage and a foreign file get their own messages.
void restoreInto(const QString& file, const db::ConnectionParams& params, const QString& serverPath,
                 Phase phase, const Progress& progress, db::ServiceManager::Indexes indexes)
{
    GzReader reader(file);
    char head[64];
    const qsizetype headSize = reader.read(head, sizeof head);
    if (!looksLikeBackup(QByteArray(head, headSize)))
        throw BackupError(BackupError::NotABackup, NotABackupMessage(file));
    // The whole file is read once before the engine sees any of it: gzip's check sum stands
    // at its end, and damaged data fed to the engine's restore can bring the process down.
    {
        GzReader whole(file);
        std::vector<char> buffer(1 << 20);
        while (whole.read(buffer.data(), static_cast<qsizetype>(buffer.size())) > 0) {
        }
    }
    qsizetype headUsed = 0;
    db::ServiceManager service(params);
    try {
        service.restore(
            [&](char* data, qsizetype capacity) -> qsizetype {
                if (headUsed < headSize) {
                    const qsizetype n = std::min(capacity, headSize - headUsed);
                    std::memcpy(data, head + headUsed, n);
                    headUsed += n;
                    return n;
                }
                const qsizetype got = reader.read(data, capacity);
                if (progress)
                    progress(phase, reader.offset(), reader.size());
                return got;
            },
            serverPath, indexes);
    } catch (const db::DbError& e) {
        removeDatabase(withDatabase(params, serverPath));
        throw restoreFailure(file, serverPath, e);
    } catch (...) {
        removeDatabase(withDatabase(params, serverPath));
        throw;
    }
}

// The uncompressed backup the engine writes beside the compressed one; never committed, so
// it goes with its object (and a killed program's is cleared by the next backup).
const QString kPlainEnding = QStringLiteral(".niespakowana");

// A failure of the engine writing the backup file: the disk and the rights are named.
[[noreturn]] void failEngineWriting(const QString& file, const db::DbError& e)
{
    const int error = e.systemError();
    const QString text = e.message();
    if (error == ENOSPC || error == EDQUOT || error == EFBIG || text.contains(QLatin1String("No space left")) ||
        text.contains(QLatin1String("free disk space exhausted")) || text.contains(QLatin1String("File too large")) ||
        text.contains(QLatin1String("Disk quota")))
        failWriting(file, ENOSPC);
    if (error == EACCES || error == EPERM || error == EROFS || text.contains(QLatin1String("Permission denied")) ||
        text.contains(QLatin1String("Read-only file system")))
        failWriting(file, EACCES);
    throw e;
}

// Thrown inside a worker once the caller's progress asked to stop.
struct Stopped {};

// Compresses the file at plainPath into writer; returns the CRC-32 and the length of what
// it read, for the comparison with the compressed file read back.
std::pair<quint32, qint64> compressFile(const QString& plainPath, GzWriter& writer, const std::atomic<bool>& stop)
{
    const int fd = ::open(QFile::encodeName(plainPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        failWriting(plainPath, errno);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    std::vector<char> buffer(1 << 20);
    uLong crc = crc32(0, nullptr, 0);
    qint64 length = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            failWriting(plainPath, error);
        }
        if (got == 0)
            break;
        if (stop) {
            ::close(fd);
            throw Stopped();
        }
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(got));
        length += got;
        try {
            writer.write(buffer.data(), got);
        } catch (...) {
            ::close(fd);
            throw;
        }
    }
    ::close(fd);
    writer.close();
    return {static_cast<quint32>(crc), length};
}

// The same for a compressed file: what it holds once uncompressed.
std::pair<quint32, qint64> uncompressedChecksum(const QString& path)
{
    GzReader reader(path);
    std::vector<char> buffer(1 << 20);
    uLong crc = crc32(0, nullptr, 0);
    qint64 length = 0;
    for (;;) {
        const qsizetype got = reader.read(buffer.data(), static_cast<qsizetype>(buffer.size()));
        if (got <= 0)
            break;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(got));
        length += got;
    }
    return {static_cast<quint32>(crc), length};
}

// The share of the database's size that the plain backup and a check restored without
// indexes take, measured on the demo parish at scales 100 and 300: the totals the progress
// expects.
constexpr double kPlainShare = 0.60;
constexpr double kCheckShare = 0.75;

qint64 expected(qint64 databaseBytes, double share)
{
    return std::max<qint64>(1, qint64(double(databaseBytes) * share));
}

using Worker = std::function<void(const std::atomic<bool>& stop)>;

// Runs the workers on threads of their own while this thread calls report about every 50 ms:
// the service manager answers only about once a second, and the progress callback belongs to
// the caller's thread. An exception of report stops the workers (they see stop and end) and
// passes on once they ended. Returns each worker's failure, if any, in their order.
std::vector<std::exception_ptr> runReporting(const std::vector<Worker>& workers, const std::function<void()>& report)
{
    std::atomic<bool> stop{false};
    std::atomic<int> running{int(workers.size())};
    std::vector<std::exception_ptr> failures(workers.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < workers.size(); ++i)
        threads.emplace_back([&, i] {
            try {
                workers[i](stop);
            } catch (...) {
                failures[i] = std::current_exception();
            }
            --running;
        });
    try {
        while (running > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (report && running > 0)
                report();
        }
    } catch (...) {
        stop = true;
        for (std::thread& t : threads)
            t.join();
        throw;
    }
    for (std::thread& t : threads)
        t.join();
    return failures;
}

// The waiting callback of a service worker: the caller's stop ends the service.
db::ServiceManager::Waiting stopping(const std::atomic<bool>& stop)
{
    return [&stop] {
        if (stop)
            throw Stopped();
    };
}

void openPlainBeside(files::OutputFile& out, std::optional<files::OutputFile>& plain)
{
    try {
        plain.emplace(out.path() + kPlainEnding, files::FileKind::Backup);
    } catch (const files::FileRefused& e) {
        failWriting(out.path(), e.systemError() ? e.systemError() : EACCES);
    }
}

qint64 sizeOf(const QString& path)
{
    return QFileInfo(path).size();
}

// The plain backup file at plainPath compressed into out on one thread while the engine of
// scratchParams restores it into the scratch database on another; the compressed file read
// back must hold exactly what was restored. Returns the rows of the restored copy.
TableCounts compressAndCheck(const QString& plainPath, files::OutputFile& out, const db::ConnectionParams& scratchParams,
                             qint64 databaseBytes, const Progress& progress)
{
    std::pair<quint32, qint64> compressed;
    TableCounts restored;
    const QString& scratch = scratchParams.database;
    const auto failures = runReporting(
        {[&](const std::atomic<bool>& stop) {
             GzWriter writer(out);
             compressed = compressFile(plainPath, writer, stop);
         },
         [&](const std::atomic<bool>& stop) {
             try {
                 try {
                     db::ServiceManager service(scratchParams);
                     service.restoreFromFile(plainPath, scratch, db::ServiceManager::Indexes::Inactive,
                                             stopping(stop));
                 } catch (const db::DbError& e) {
                     removeDatabase(scratchParams);
                     throw restoreFailure(plainPath, scratch, e);
                 }
                 db::Connection check;
                 check.open(scratchParams);
                 restored = CountRows(check);
                 check.drop();
             } catch (...) {
                 // A check broken off may still hold its file in the engine: the file goes all the same.
                 removeDatabase(scratchParams);
                 throw;
             }
         }},
        [&] {
            if (progress)
                progress(Phase::Verify, sizeOf(scratch), expected(databaseBytes, kCheckShare));
        });
    // A full disk is named before what it caused in the check.
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    if (uncompressedChecksum(out.partialPath()) != compressed)
        throw BackupError(BackupError::Mismatch,
                          QStringLiteral("Kopia zapasowa nie przeszła sprawdzenia: spakowany plik %1 różni się od "
                                         "sprawdzonej kopii. Kopia nie została zapisana; poprzednie kopie "
                                         "pozostały bez zmian.")
                              .arg(nativePath(out.path())));
    if (progress)
        progress(Phase::Verify, databaseBytes, databaseBytes);
    return restored;
}

// The backup by the engine of this process: it writes the plain backup file beside out,
// which is then compressed and checked (above). afterBackup runs once the engine's backup is
// done (the second count of rows). Returns the rows of the restored copy.
TableCounts backupByEngine(const db::ConnectionParams& database, const QString& databasePath, qint64 databaseBytes,
                           files::OutputFile& out, const db::ConnectionParams& scratchParams,
                           const Progress& progress, const std::function<void()>& afterBackup)
{
    std::optional<files::OutputFile> plain;
    openPlainBeside(out, plain);
    const QString plainPath = plain->partialPath();
    const auto failures = runReporting({[&](const std::atomic<bool>& stop) {
                                           db::ServiceManager service(database);
                                           service.backupToFile(databasePath, plainPath, stopping(stop));
                                       }},
                                       [&] {
                                           if (progress)
                                               progress(Phase::Backup, sizeOf(plainPath),
                                                        expected(databaseBytes, kPlainShare));
                                       });
    if (failures.front()) {
        try {
            std::rethrow_exception(failures.front());
        } catch (const db::DbError& e) {
            failEngineWriting(plainPath, e);
        }
    }
    if (progress)
        progress(Phase::Backup, databaseBytes, databaseBytes);
    afterBackup();
    return compressAndCheck(plainPath, out, scratchParams, databaseBytes, progress);
}

// A folder of this user's own beside the backup for the check of a server's backup by the
// engine of this process (mkdtemp, 0700): the scratch database is nobody else's to read. A
// killed program's folder is removed by the next backup (clearOldCheckFolders).
const QString kCheckFolderPrefix = QStringLiteral(".olvex-sprawdzanie-");

class CheckFolder {
public:
    explicit CheckFolder(const QString& besideFile)
    {
        QByteArray name = QFile::encodeName(QFileInfo(besideFile).absolutePath() + QLatin1Char('/') +
                                            kCheckFolderPrefix + QStringLiteral("XXXXXX"));
        if (!::mkdtemp(name.data()))
            failWriting(besideFile, errno);
        m_path = QFile::decodeName(name);
        // Held while the check runs: another backup into the same folder leaves the folder alone.
        m_lock = ::open(QFile::encodeName(filePath(QStringLiteral("zajety"))).constData(),
                        O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (m_lock >= 0)
            ::flock(m_lock, LOCK_EX);
    }
    ~CheckFolder()
    {
        QDir(m_path).removeRecursively();
        if (m_lock >= 0)
            ::close(m_lock);
    }
    CheckFolder(const CheckFolder&) = delete;
    CheckFolder& operator=(const CheckFolder&) = delete;
    QString filePath(const QString& name) const { return m_path + QLatin1Char('/') + name; }

private:
    QString m_path;
    int m_lock = -1;
};

void clearOldCheckFolders(const QString& folder)
{
    const QDir dir(folder);
    const auto entries = dir.entryInfoList({kCheckFolderPrefix + QLatin1Char('*')},
                                           QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            continue;  // not one of ours
        QDir check(entry.absoluteFilePath());
        const QStringList files = check.entryList(QDir::Files | QDir::Hidden);
        bool held = files.isEmpty() && entry.lastModified().secsTo(QDateTime::currentDateTime()) < 3600;
        for (const QString& file : files)
            held = held || files::IsHeldElsewhere(check.filePath(file));
        if (!held)
            check.removeRecursively();
    }
}

// The backup of a database behind a server on this machine: the server writes it into a pipe
// of this user's (LocalPipe) as fast as it writes a file, this process keeps it as the plain
// file beside out, and the engine of this process checks it in a scratch database of its own
// while it is compressed. Nothing when the server did not come to the pipe (it may not see
// this machine's temporary folder, or may not run here after all): the caller then streams
// the backup through the service manager. afterBackup as for backupByEngine.
std::optional<TableCounts> backupThroughPipe(const db::ConnectionParams& database, const QString& databasePath,
                                             qint64 databaseBytes, files::OutputFile& out, const Progress& progress,
                                             const std::function<void()>& afterBackup)
{
    std::unique_ptr<LocalPipe> pipe;
    try {
        pipe = std::make_unique<LocalPipe>();
    } catch (const std::runtime_error& e) {
        qInfo("backup: no pipe for the server (%s); the backup goes through the service manager", e.what());
        return std::nullopt;
    }
    std::optional<files::OutputFile> plain;
    openPlainBeside(out, plain);
    std::atomic<bool> serviceEnded{false};
    std::exception_ptr serviceFailure;
    std::atomic<bool> stop{false};
    std::thread service([&] {
        try {
            db::ServiceManager manager(database);
            manager.backupToFile(databasePath, pipe->path(), stopping(stop));
        } catch (...) {
            serviceFailure = std::current_exception();
        }
        serviceEnded = true;
    });
    qint64 received = 0;
    try {
        std::vector<char> buffer(1 << 20);
        QElapsedTimer clock;
        clock.start();
        qint64 reported = -1000;
        for (;;) {
            const bool ended = serviceEnded;
            const qsizetype got = pipe->read(buffer.data(), qsizetype(buffer.size()), 100);
            if (got == 0 || (got == LocalPipe::kNothingYet && ended && !pipe->writerCame()))
                break;
            if (got == -1)
                failWriting(plain->partialPath(), errno);
            for (qsizetype written = 0; got > 0 && written < got;) {
                const ssize_t n = ::write(plain->descriptor(), buffer.data() + written, size_t(got - written));
                if (n < 0 && errno != EINTR)
                    failWriting(plain->partialPath(), errno);
                written += std::max<ssize_t>(n, 0);
            }
            received += std::max<qsizetype>(got, 0);
            if (progress && clock.elapsed() >= reported + 50) {
                reported = clock.elapsed();
                progress(Phase::Backup, received, expected(databaseBytes, kPlainShare));
            }
        }
    } catch (...) {
        stop = true;
        pipe->closeReading();  // a server still writing stops at once
        service.join();
        throw;
    }
    pipe->closeReading();
    service.join();
    if (!pipe->writerCame()) {
        QString reason = QStringLiteral("it did not open the pipe");
        if (serviceFailure) {
            try {
                std::rethrow_exception(serviceFailure);
            } catch (const db::DbError& e) {
                reason = e.message();
            } catch (...) {
            }
        }
        qInfo("backup: the server on this machine did not write into the pipe (%s); the backup goes through the "
              "service manager",
              qUtf8Printable(reason));
        return std::nullopt;
    }
    if (serviceFailure)
        std::rethrow_exception(serviceFailure);
    if (::fsync(plain->descriptor()) != 0 && errno != EINVAL)
        failWriting(plain->partialPath(), errno);
    if (progress)
        progress(Phase::Backup, databaseBytes, databaseBytes);
    afterBackup();
    // The check by the engine of this process, in a folder of this user's.
    CheckFolder folder(out.path());
    db::ConnectionParams scratch = database;
    scratch.host.clear();
    scratch.password.clear();
    scratch.database = folder.filePath(QStringLiteral("sprawdzanie.fdb"));
    return compressAndCheck(plain->partialPath(), out, scratch, databaseBytes, progress);
}

// The same, except that a disk too small for the plain file and the check beside the backup
// (about 1.4 times the database for a while) sends the backup through the service manager,
// which keeps only the compressed file here.
std::optional<TableCounts> pipedUnlessTheDiskIsFull(const db::ConnectionParams& database, const QString& databasePath,
                                                    qint64 databaseBytes, files::OutputFile& out,
                                                    const Progress& progress, db::Connection& source,
                                                    TableCounts& after)
{
    try {
        return backupThroughPipe(database, databasePath, databaseBytes, out, progress,
                                 [&] { after = CountRows(source); });
    } catch (const BackupError& e) {
        if (e.kind() != BackupError::NoSpace)
            throw;
        qInfo("backup: no room for the check beside %s; the backup goes through the service manager",
              qUtf8Printable(out.path()));
    }
    // What was compressed so far goes.
    if (::ftruncate(out.descriptor(), 0) != 0 || ::lseek(out.descriptor(), 0, SEEK_SET) != 0)
        failWriting(out.path(), errno);
    return std::nullopt;
}

}  // namespace

// The message is kept twice: as a standard string for what(), and as the original QString for
// display.
BackupError::BackupError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message)
{
}

int PermilleDone(Phase phase, qint64 done, qint64 total)
{
    // Measured on the demo parish at scales 100 and 300: the backup takes 40–48 % of the time.
    constexpr int kBackupPermille = 450;
    const qint64 share = total > 0 ? std::clamp<qint64>(done * 1000 / total, 0, 999) : 0;
    switch (phase) {
    case Phase::Backup:
        return int(share * kBackupPermille / 1000);
    case Phase::Verify:
        return kBackupPermille + int(share * (1000 - kBackupPermille) / 1000);
    case Phase::Restore:
        break;
    }
    return int(share);
}

TableCounts CountRows(db::Connection& connection)
{
    // Takes user tables only: system relations, views and relation types other than 0 are left
    // out, so the counts of a database and its restored copy cover the same kinds of table.
    const auto tables = connection.selectRows(
        QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                       "AND COALESCE(RDB$RELATION_TYPE, 0) = 0 ORDER BY 1"));
    // One statement counts them all (a statement per table costs more than the counting).
    // The names come from the database's own catalogue, quoted as identifiers.
    QStringList parts;
    QStringList names;
    for (const auto& row : tables) {
        const QString table = row.value(0).toString();
        QString quoted = table;
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        // Each part carries the table's index in names, because names grows after the number is
        // taken. Two tables A and B give "SELECT 0, COUNT(*) FROM "A" UNION ALL SELECT 1, COUNT(*)
        // FROM "B"", and the index leads back to the name whatever the order of the rows.
        parts << QStringLiteral("SELECT %1, COUNT(*) FROM \"%2\"").arg(names.size()).arg(quoted);
        names << table;
    }
    TableCounts counts;
    // With no tables the joined statement would be empty, so nothing is sent.
    if (parts.isEmpty())
        return counts;
    for (const auto& row : connection.selectRows(parts.join(QStringLiteral(" UNION ALL "))))
        counts[names.value(row.value(0).toInt())] = row.value(1).toLongLong();
    return counts;
}

BackupReport BackupDatabase(const db::ConnectionParams& database, const QString& file, const Progress& progress)
{
    const QFileInfo target(file);
    if (!QDir().mkpath(target.absolutePath()))
        failWriting(file, EACCES);
    files::RemoveAbandonedPartials(target.absolutePath(), QStringLiteral("*") + kSuffix);
    files::RemoveAbandonedPartials(target.absolutePath(), QStringLiteral("*") + kPlainEnding);
    clearOldCheckFolders(target.absolutePath());

    // The path is checked before the database is touched: a backup is never written over it.
    std::optional<files::OutputFile> out;
    try {
        out.emplace(target.absoluteFilePath(), files::FileKind::Backup);
    } catch (const files::FileRefused& e) {
        if (e.systemError())
            failWriting(file, e.systemError());
        throw BackupError(BackupError::NotWritable, e.message());
    }

    db::Connection source;
    try {
        source.open(database);
    } catch (const db::DbError& e) {
        if (!db::IsDatabaseInUse(e))
            throw;
        throw BackupError(BackupError::InUse,
                          QStringLiteral("Nie można wykonać kopii zapasowej: plik bazy danych %1 jest otwarty w innym "
                                         "programie (tym programie na tym komputerze, isql albo serwerze bazy "
                                         "danych), który nie dopuszcza drugiego połączenia. Wykonaj kopię z menu "
                                         "tego programu albo zamknij go i spróbuj ponownie.")
                                  .arg(nativePath(database.connectionString())) +
                              QStringLiteral("\nSzczegóły: ") + e.message());
    }
    const DatabaseFile described = describe(source);
    const QString databasePath = described.serverPath.isEmpty() ? database.database : described.serverPath;
    const RunningBackups running(databasePath);
    if (!running.taken())
        throw BackupError(BackupError::InUse,
                          QStringLiteral("Kopia zapasowa tej bazy danych jest właśnie wykonywana (na przykład "
                                         "dzisiejsza kopia automatyczna). Poczekaj, aż się zakończy; drugiej kopii "
                                         "w tym samym czasie nie wykonano."));
    ClearLeftovers(databasePath);
    const TableCounts before = CountRows(source);
    const QString scratch =
        beside(databasePath, QStringLiteral(".sprawdzanie-%1.fdb")
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    const db::ConnectionParams scratchParams = withDatabase(database, scratch);
    TableCounts after;
    TableCounts restored;
    if (database.host.isEmpty()) {
        // The engine runs in this process: it writes the backup file itself, and the check
        // restores from that file while it is being compressed.
        // No attachment of this program stays open while the engine works: one cancelled by
        // a signal (olvex-db) during the engine's backup made its detach spin.
        source.close();
        restored = backupByEngine(database, databasePath, described.bytes, *out, scratchParams, progress, [&] {
            db::Connection again;
            again.open(database);
            after = CountRows(again);
        });
    } else if (const auto piped = IsThisMachine(database.host) ? pipedUnlessTheDiskIsFull(database, databasePath,
                                                                                           described.bytes, *out,
                                                                                           progress, source, after)
                                                                 : std::nullopt) {
        restored = *piped;
    } else {
        {
            GzWriter writer(*out);
            db::ServiceManager service(database);
            service.backup(databasePath, [&](const char* data, qsizetype size) {
                writer.write(data, size);
                if (progress)
                    progress(Phase::Backup, writer.written(), expected(described.bytes, kPlainShare));
            });
            writer.close();
        }
        after = CountRows(source);
        source.close();
        // Verification: the backup restored into a scratch database beside the source.
        try {
            // The check counts rows: the indexes need not be built.
            restoreInto(out->partialPath(), database, scratch, Phase::Verify, progress,
                        db::ServiceManager::Indexes::Inactive);
            db::Connection check;
            check.open(scratchParams);
            restored = CountRows(check);
            check.drop();
        } catch (...) {
            dropQuietly(scratchParams);
            throw;
        }
    }
    BackupReport report;
    // Another workstation may write while the backup runs: a table that changed meanwhile
    // must hold a count between the two readings.
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const qint64 low = std::min(before.value(it.key(), it.value()), it.value());
        const qint64 high = std::max(before.value(it.key(), it.value()), it.value());
        const qint64 got = restored.value(it.key(), -1);
        if (got < low || got > high)
            throw BackupError(BackupError::Mismatch,
                              QStringLiteral("Kopia zapasowa nie przeszła sprawdzenia: tabela %1 ma w bazie %2 "
                                             "wierszy, a w kopii %3. Kopia nie została zapisana; poprzednie kopie "
                                             "pozostały bez zmian.")
                                  .arg(it.key())
                                  .arg(it.value())
                                  .arg(got < 0 ? 0 : got));
    }
    report.counts = restored;
    try {
        out->commit();
    } catch (const files::FileRefused& e) {
        failWriting(file, e.systemError() ? e.systemError() : EIO);
    }
    report.file = target.absoluteFilePath();
    report.bytes = QFileInfo(report.file).size();
    return report;
}

namespace {

[[noreturn]] void refuseInUse(const QString& where, const QString& detail)
{
    throw BackupError(BackupError::InUse,
                      QStringLiteral("Baza danych %1 jest w użyciu: otworzył ją inny program (ten program na innym "
                                     "stanowisku, isql albo serwer bazy danych). Nie odtworzono bazy danych. Zamknij "
                                     "go i spróbuj ponownie.")
                              .arg(nativePath(where)) +
                          (detail.isEmpty() ? QString() : QStringLiteral("\nSzczegóły: ") + detail));
}

// Attaches to the database a restore is to replace; false when there is none yet. Another
// process's hold on the file, and an attachment of anyone else, are refused as "in use".
bool attachToReplaced(db::Connection& connection, const db::ConnectionParams& target, qint64 ownAttachment = 0)
{
    try {
        connection.open(target);
    } catch (const db::DbError& e) {
        if (db::IsDatabaseInUse(e))
            refuseInUse(target.connectionString(), e.message());
        if (e.gdsCode() != kIoError)
            throw;
        const bool missing = target.host.isEmpty() ? !QFileInfo::exists(target.database)
                                                   : (e.systemError() == ENOENT || e.systemError() == 0);
        if (missing)
            return false;
        if (e.systemError() == EACCES || e.systemError() == EPERM)
            throw BackupError(BackupError::NotWritable,
                              QStringLiteral("Brak uprawnień do pliku bazy danych %1; nie odtworzono bazy danych.")
                                      .arg(nativePath(target.connectionString())) +
                                  QStringLiteral("\nSzczegóły: ") + e.message());
        refuseInUse(target.connectionString(), e.message());
    }
    const int others = connection
                           .selectValue(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                                       "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                                       "AND MON$ATTACHMENT_ID <> :own AND MON$SYSTEM_FLAG = 0"),
                                        {{QStringLiteral("own"), ownAttachment}})
                           .toInt();
    if (others > 0)
        throw BackupError(BackupError::InUse,
                          QStringLiteral("Baza danych %1 jest w użyciu (otwartych połączeń: %2). Zamknij program "
                                         "na pozostałych stanowiskach i spróbuj ponownie.")
                              .arg(nativePath(target.connectionString()))
                              .arg(others));
    return true;
}

bool renameFile(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

RestoredCopy RestoreBeside(const QString& file, const db::ConnectionParams& target, const Progress& progress,
                           qint64 ownAttachment)
{
    // Where the working database is, as the server knows it; refused at once when in use.
    QString serverPath = target.host.isEmpty() ? QFileInfo(target.database).absoluteFilePath() : target.database;
    {
        db::Connection existing;
        if (attachToReplaced(existing, target, ownAttachment)) {
            const QString described = describe(existing).serverPath;
            if (!described.isEmpty())
                serverPath = described;
        }
    }
    ClearLeftovers(serverPath);
    RestoredCopy copy;
    copy.serverPath = beside(serverPath, QStringLiteral(".odtwarzana.fdb"));
    copy.params = withDatabase(target, copy.serverPath);
    restoreInto(file, target, copy.serverPath, Phase::Restore, progress, db::ServiceManager::Indexes::Active);
    try {
        db::Connection check;
        check.open(copy.params);
        copy.schemaVersion = schemaVersionOf(check, file);
        if (copy.schemaVersion > kSchemaVersion)
            throw BackupError(BackupError::NewerSchema,
                              QStringLiteral("Kopia %1 pochodzi z nowszej wersji programu (wersja bazy danych %2, ten "
                                             "program zna wersję %3). Zainstaluj nowszą wersję programu i odtwórz "
                                             "kopię ponownie.")
                                  .arg(nativePath(file))
                                  .arg(copy.schemaVersion)
                                  .arg(kSchemaVersion));
        copy.counts = CountRows(check);
    } catch (...) {
        dropQuietly(copy.params);
        throw;
    }
    return copy;
}

QString SwapInRestored(const RestoredCopy& copy, const db::ConnectionParams& target)
{
    QString targetPath = target.host.isEmpty() ? QFileInfo(target.database).absoluteFilePath() : target.database;
    // The attachment stays open while the files change places: nobody else can attach to
    // the old file meanwhile (the engine holds its lock), and it goes with the old file.
    db::Connection existing;
    const bool exists = attachToReplaced(existing, target);
    if (exists) {
        const QString described = describe(existing).serverPath;
        if (!described.isEmpty())
            targetPath = described;
    }
    if (!QFileInfo::exists(copy.serverPath))
        throw BackupError(BackupError::Failed,
                          QStringLiteral("Kopia została odtworzona i sprawdzona na serwerze jako %1, ale tego pliku "
                                         "nie widać z tego komputera. Zamień pliki na serwerze: %2 na %1.")
                              .arg(copy.serverPath, targetPath));
    QString kept;
    if (exists) {
        kept = beside(targetPath, QStringLiteral(".przed-odtworzeniem.fdb"));
        for (int n = 2; QFileInfo::exists(kept); ++n)
            kept = beside(targetPath, QStringLiteral(".przed-odtworzeniem-%1.fdb").arg(n));
        // The old file gets its second name first and the new one takes the working name in
        // one step: at no moment is the working name without a database.
        if (::link(QFile::encodeName(targetPath).constData(), QFile::encodeName(kept).constData()) != 0)
            throw BackupError(BackupError::NotWritable,
                              QStringLiteral("Nie można zachować poprzedniej bazy danych jako %1: %2. Nie odtworzono "
                                             "bazy danych.")
                                  .arg(nativePath(kept), QString::fromLocal8Bit(strerror(errno))));
    }
    if (!renameFile(copy.serverPath, targetPath)) {
        const int error = errno;
        if (exists)
            QFile::remove(kept);
        throw BackupError(BackupError::NotWritable, QStringLiteral("Nie można zmienić nazwy pliku %1: %2")
                                                        .arg(nativePath(copy.serverPath),
                                                             QString::fromLocal8Bit(strerror(error))));
    }
    existing.close();
    return kept;
}

QStringList ClearLeftovers(const QString& databasePath)
{
    QStringList removed;
    const QFileInfo database(databasePath);
    if (!database.dir().exists())
        return removed;  // a path on a server, not visible here
    QString stem = database.fileName();
    if (stem.endsWith(QLatin1String(".fdb"), Qt::CaseInsensitive))
        stem.chop(4);
    const QDir dir = database.dir();
    const QStringList patterns = {stem + QStringLiteral(".sprawdzanie-*.fdb"), stem + QStringLiteral(".odtwarzana.fdb")};
    for (const QString& name : dir.entryList(patterns, QDir::Files)) {
        const QString path = dir.filePath(name);
        // A check or restore still running holds its file.
        if (!files::IsHeldElsewhere(path) && QFile::remove(path))
            removed << path;
    }
    return removed;
}

QStringList OlderPreviousFiles(const QString& kept)
{
    static const QRegularExpression ending(QStringLiteral(R"(\.przed-odtworzeniem(-\d+)?\.fdb$)"));
    const QFileInfo info(kept);
    const auto match = ending.match(info.fileName());
    if (kept.isEmpty() || !match.hasMatch())
        return {};
    const QString stem = QRegularExpression::escape(info.fileName().left(match.capturedStart()));
    const QRegularExpression sibling(QLatin1Char('^') + stem + ending.pattern());
    QStringList older;
    const QDir dir = info.dir();
    for (const QString& name : dir.entryList({QStringLiteral("*.przed-odtworzeniem*.fdb")}, QDir::Files)) {
        const QString path = dir.filePath(name);
        if (name != info.fileName() && sibling.match(name).hasMatch() && !files::IsHeldElsewhere(path))
            older << path;
    }
    return older;
}

QStringList RemoveOlderPreviousFiles(const QString& kept)
{
    QStringList removed;
    for (const QString& path : OlderPreviousFiles(kept))
        if (QFile::remove(path))
            removed << path;
    return removed;
}

void DiscardRestored(const RestoredCopy& copy)
{
    dropQuietly(copy.params);
}

QString BackupFileName(const QString& parish, const QDateTime& when)
{
    // Plain letters travel everywhere (memory sticks, mail): "ł" has no decomposition.
    QString plain = parish.normalized(QString::NormalizationForm_KD);
    plain.replace(QChar(0x0142), QLatin1Char('l')).replace(QChar(0x0141), QLatin1Char('L'));
    QString stem;
    for (const QChar c : plain) {
        // A separator adds a hyphen only after a letter or digit, so runs like ". " give a single
        // one and the name does not begin with one. Other characters vanish without a trace.
        if (c.unicode() < 128 && c.isLetterOrNumber())
            stem += c;
        else if ((c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.')) &&
                 !stem.isEmpty() && !stem.endsWith(QLatin1Char('-')))
            stem += QLatin1Char('-');
    }
    while (stem.endsWith(QLatin1Char('-')))
        stem.chop(1);
    // A name with no usable characters, or an empty one, still needs a stem before the underscore.
    if (stem.isEmpty())
        stem = QStringLiteral("olvex");
    return stem + QLatin1Char('_') + when.toString(kTimeFormat) + kSuffix;
}

namespace {

// The time a backup was taken, from its name; nothing for other files.
std::optional<QDateTime> takenAt(const QString& name)
{
    // Anchored at the end of the name, so the parish part may be anything. The pattern checks only
    // the digits; a month 13 passes it and is rejected by isValid below.
    static const QRegularExpression pattern(QStringLiteral(R"(_(\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2})\.fbk\.gz$)"));
    const auto match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    const QDateTime when = QDateTime::fromString(match.captured(1), kTimeFormat);
    if (!when.isValid())
        return std::nullopt;
    return when;
}

}  // namespace

// Lists full paths, newest first, by the time in the name and not the file's own time, which
// copying may change. Files with the suffix but no readable time are skipped, so RemoveOldBackups
// does not touch them.
QStringList BackupsIn(const QString& folder)
{
    QList<std::pair<QDateTime, QString>> found;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*") + kSuffix}, QDir::Files))
        if (const auto when = takenAt(name))
            found.append({*when, dir.filePath(name)});
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Equal times fall back on the path, which keeps the order the same from call to call.
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    QStringList files;
    for (const auto& entry : found)
        files << entry.second;
    return files;
}

bool HasBackupOfDay(const QString& folder, const QDate& day)
{
    // The optional can be read directly because BackupsIn lists only names from which takenAt
    // obtained a time.
    for (const QString& file : BackupsIn(folder))
        if (takenAt(QFileInfo(file).fileName())->date() == day)
            return true;
    return false;
}

QStringList RemoveOldBackups(const QString& folder, int keep)
{
    QStringList removed;
    const QStringList files = BackupsIn(folder);
    // The list starts with the newest, so everything from index keep on is surplus: with five
    // files and keep 3, those at 3 and 4 go. A keep of 0 or less counts as 1, which spares the
    // newest backup. Files that cannot be deleted are left out of the result.
    for (qsizetype i = std::max(keep, 1); i < files.size(); ++i)
        if (QFile::remove(files[i]))
            removed << files[i];
    return removed;
}

}  // namespace olvex::backup
