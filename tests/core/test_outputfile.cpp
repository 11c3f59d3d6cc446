/*
 * Checks which existing paths a new output file may replace, and what happens to the old file
 * while the new one is written. The first test runs a table of paths and kinds through RefusalOf,
 * where an empty answer means the path is allowed. The second takes OutputFile through an
 * abandoned write, a committed one over a leftover .part file, and two writers at once.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/files/outputfile.h"
#include "support/tempdatabase.h"

namespace {

using namespace olvex;
using files::FileKind;

// A failed ASSERT_TRUE leaves only this helper: the calling test goes on, with the failure
// recorded.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A file that can't be opened reads as empty, so a comparison with expected text fails for a
// missing file too.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What an existing path holds decides whether a new file may take its place; a database is
// known by its first page whatever its name.
TEST(OutputFile, ReplacesOnlyAFileOfItsOwnKind)
{
    QTemporaryDir dir;
    test::TempDatabase database;
    const QString renamedDatabase = dir.filePath(QStringLiteral("baza.pdf"));
    ASSERT_TRUE(QFile::copy(database.path(), renamedDatabase));
    writeFile(dir.filePath(QStringLiteral("stary.pdf")), "%PDF-1.7\n");
    writeFile(dir.filePath(QStringLiteral("lista.csv")), "Nazwisko;Imię\r\n");
    writeFile(dir.filePath(QStringLiteral("pusty.pdf")), "");
    struct Case {
        const char* name;
        QString path;
        FileKind kind;
        bool allowed;
    };
    // The same path can be allowed for one kind and refused for another: stary.pdf passes as Pdf
    // but not as Backup. nowa.FDB is not on the disk, so its name alone has to cause the refusal,
    // in capitals too.
    const Case cases[] = {
        {"new file", dir.filePath(QStringLiteral("nowy.pdf")), FileKind::Pdf, true},
        {"older PDF", dir.filePath(QStringLiteral("stary.pdf")), FileKind::Pdf, true},
        {"empty file", dir.filePath(QStringLiteral("pusty.pdf")), FileKind::Pdf, true},
        {"older CSV", dir.filePath(QStringLiteral("lista.csv")), FileKind::Csv, true},
        {"text as PDF", dir.filePath(QStringLiteral("lista.csv")), FileKind::Pdf, false},
        {"PDF as backup", dir.filePath(QStringLiteral("stary.pdf")), FileKind::Backup, false},
        {"database named as PDF", renamedDatabase, FileKind::Pdf, false},
        {"database as CSV", database.path(), FileKind::Csv, false},
        {"database name for a new file", dir.filePath(QStringLiteral("nowa.FDB")), FileKind::Csv, false},
        {"folder", dir.path(), FileKind::Pdf, false},
        {"no name", QStringLiteral("  "), FileKind::Pdf, false},
        {"device", QStringLiteral("/dev/null"), FileKind::Csv, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString refusal = files::RefusalOf(c.path, c.kind);
        EXPECT_EQ(refusal.isEmpty(), c.allowed) << refusal.toStdString();
        if (!c.allowed) {
            EXPECT_TRUE(refusal.startsWith(QStringLiteral("Nie"))) << refusal.toStdString();
        }
    }
}

// The old content stays until commit; a file never committed leaves nothing; the new file is
// private; a partial file a killed writer left is taken over.
TEST(OutputFile, OldFileStaysUntilTheNewOneIsWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wykaz.pdf"));
    writeFile(path, "%PDF-stary");
    {
        // The block ends without commit(), so the destructor has to drop the partial file.
        files::OutputFile out(path, FileKind::Pdf);
        out.device().write("%PDF-nowy, przerwany");
        EXPECT_EQ(readFile(path), QByteArray("%PDF-stary"));
    }
    EXPECT_EQ(readFile(path), QByteArray("%PDF-stary"));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));

    // The leftover is longer than the new content, so if it were not cut first, its tail would
    // follow "%PDF-nowy".
    writeFile(path + QStringLiteral(".part"), "resztki po przerwanym zapisie, dłuższe niż nowy plik");
    {
        files::OutputFile out(path, FileKind::Pdf);
        out.device().write("%PDF-nowy");
        out.commit();
    }
    EXPECT_EQ(readFile(path), QByteArray("%PDF-nowy"));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::WriteGroup), 0);

    // Another writer of the same file at the same time is refused, not mixed in.
    files::OutputFile first(path, FileKind::Pdf);
    // first is still alive here and holds the partial file, so the second constructor has to
    // throw.
    EXPECT_THROW(files::OutputFile(path, FileKind::Pdf), files::FileRefused);
}

}  // namespace
