#pragma once
#include <QFile>
#include <QString>
#include <memory>
#include <stdexcept>

namespace olvex::files {

// What a file the program writes is; an existing file at its path is replaced only by one of
// the same kind.
enum class FileKind { Pdf, Csv, Spreadsheet, Backup };

// A file that was not written; the message says why, in Polish. systemError() is the
// operating system's error number (ENOSPC, EACCES...), 0 when the path itself was refused.
class FileRefused : public std::runtime_error {
public:
    FileRefused(const QString& message, int systemError = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_systemError(systemError)
    {
    }
    const QString& message() const { return m_message; }
    int systemError() const { return m_systemError; }

private:
    QString m_message;
    int m_systemError;
};

// Why path cannot take a new file of kind: it is a folder, a database, or an existing file of
// another kind. Empty when it can.
QString RefusalOf(const QString& path, FileKind kind);

// The one way the program writes a file of the user's (PDFs, exports, backups): the path is
// checked first (RefusalOf), the content goes into "<path>.part" beside it, readable by the
// owner and the group only (0640), and commit() puts it in the place of path once it is whole
// and on the disk. An object that goes without commit() removes what it wrote; path keeps
// what it held before. A ".part" that another writer holds is refused as busy; one left by a
// writer that was killed is taken over.
class OutputFile {
public:
    OutputFile(const QString& path, FileKind kind);  // throws FileRefused
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    QString path() const { return m_path; }
    QString partialPath() const { return m_partial; }
    // The partial file open for writing, for QIODevice writers (QPdfWriter, text).
    QFile& device() { return *m_device; }
    // The descriptor itself, for writers of their own (zlib takes a dup() of it).
    int descriptor() const { return m_fd; }

    // Finishes: flushes, syncs and renames; throws FileRefused naming the cause.
    void commit();

private:
    QString m_path;
    QString m_partial;
    int m_fd = -1;
    std::unique_ptr<QFile> m_device;
    bool m_committed = false;
};

// The message of a file that could not be written for the system's reason error.
QString CannotWriteMessage(const QString& path, int error);

// Removes the "<pattern>.part" files of folder that no writer holds (left by a program that
// was killed); returns the files removed.
QStringList RemoveAbandonedPartials(const QString& folder, const QString& pattern);
// Whether a file is held by a live writer or database engine (an exclusive lock is taken
// on it elsewhere).
bool IsHeldElsewhere(const QString& path);

}  // namespace olvex::files
