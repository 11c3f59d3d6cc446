// Backups and restores of real databases: embedded, through olvex-db, and through a server.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QSysInfo>
#include <QThread>
#include <optional>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/backup/backup.h"
#include "core/backup/localpipe.h"
#include "core/db/dberror.h"
#include "dbcreate.h"
#include "demodata.h"
#include "support/firebirdserver.h"
#include "support/programs.h"
#include "support/tempdatabase.h"

// Takes backups of real Firebird databases, restores them and compares row counts per table, and
// for chosen rows the text as well, with what was there before. A restore has two steps:
// RestoreBeside builds a copy next to the target, then SwapInRestored puts it in the target's
// place and returns the path where the old file was kept, or nothing if there was none. The
// Backups tests share one filled database whose counts are read once, so they leave it unchanged
// and write to their own scratch folder. Refusals arrive as BackupError and are judged by kind and
// by wording. File names, the clearing out of old backups, the olvex-db commands and a server are
// tried separately.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using namespace olvex;
using backup::BackupError;

// Rows with Polish letters whose whole text must come back unchanged.
const QString kChosenRows = QStringLiteral(
    "SELECT o_id, o_nazwisko, o_imie1, o_imie2, o_nazwisko_rodowe, o_miejsce_ur, o_data_ur FROM osoby "
    "WHERE o_nazwisko SIMILAR TO '%[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]%' ORDER BY o_id ROWS 5");

// Creates a database with a small demo parish and gives the row count of its every table.
backup::TableCounts CreateDemoParish(const db::ConnectionParams& params)
{
    dbtools::createDatabase({params, QString()});
    db::Connection c;
    c.open(params);
    dbtools::fillDemoData(c, 1);
    return backup::CountRows(c);
}

// Makes one string of a result, with cells parted by a bar and rows by a line break, so that two
// results compare at once. N rows give N - 1 line breaks; NULL and empty text look the same here.
QString textOf(const QList<QVariantList>& rows)
{
    QStringList lines;
    for (const auto& row : rows) {
        QStringList cells;
        for (const auto& cell : row)
            cells << cell.toString();
        lines << cells.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char('\n'));
}

// The parameters are taken by value, so changing the path leaves the caller's alone. The
// connection ends with the function, which matters because a swap is refused while somebody is
// attached.
backup::TableCounts countsOf(db::ConnectionParams params, const QString& path)
{
    params.database = path;
    db::Connection c;
    c.open(params);
    return backup::CountRows(c);
}

// A file that cannot be opened gives an empty array instead of an error.
QByteArray sha1OfFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) : QByteArray();
}

ino_t inodeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// isql in a process of its own, attached to a database as another program would be.
class OtherProgram {
public:
    explicit OtherProgram(const QString& database)
    {
        m_isql.setChildProcessModifier([] { ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC); });
        m_isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), database});
        m_isql.waitForStarted(10'000);
        m_isql.write("SELECT 'ATTACHED' FROM RDB$DATABASE;\n");
        QByteArray seen;
        for (int i = 0; i < 100 && !seen.contains("ATTACHED\n"); ++i) {
            m_isql.waitForReadyRead(100);
            seen += m_isql.readAll();
        }
        m_attached = seen.contains("ATTACHED");
    }
    ~OtherProgram()
    {
        m_isql.write("QUIT;\n");
        m_isql.closeWriteChannel();
        if (!m_isql.waitForFinished(10'000))
            m_isql.kill();
        m_isql.waitForFinished(5'000);
    }
    bool attached() const { return m_attached; }

private:
    QProcess m_isql;
    bool m_attached = false;
};

// A demo parish (scale 1) with the rows it is checked by.
class Backups : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = std::make_unique<test::TempDatabase>();
        dbtools::fillDemoData(database->connection(), 1);
        // Counts and chosen rows are read straight after filling and serve the whole suite as the
        // reference.
        counts = backup::CountRows(database->connection());
        chosen = textOf(database->connection().selectRows(kChosenRows));
    }
    // The pointer is static, so without this the database would live on until the program exits.
    static void TearDownTestSuite() { database.reset(); }

    // A backup of the demo parish, taken once and shared.
    static QString demoBackup()
    {
        // Made by whichever test asks first, so the tests can run alone or in any order. If the
        // backup throws, the name stays empty and the next caller tries again.
        static QString file;
        if (file.isEmpty())
            file = backup::BackupDatabase(database->params(), database->folder() + QStringLiteral("/kopie/demo.fbk.gz")).file;
        return file;
    }

    static std::unique_ptr<test::TempDatabase> database;
    static backup::TableCounts counts;
    static QString chosen;
    // Belongs to the test object, so each test starts with an empty folder of its own, removed
    // when the test ends; the search for leftover *.fdb files relies on that.
    QTemporaryDir scratch;
};

std::unique_ptr<test::TempDatabase> Backups::database;
backup::TableCounts Backups::counts;
QString Backups::chosen;

TEST_F(Backups, FreshDatabaseHasTheSchemaVersionOfThisProgram)
{
    // This is the number that decides whether a backup may be restored: the test of a newer schema
    // raises it by one and expects a refusal.
    EXPECT_EQ(database->connection().selectValue(QStringLiteral("SELECT metadata FROM db_ver")).toInt(),
              backup::kSchemaVersion);
}

TEST_F(Backups, BackupWhileTheDatabaseIsOpenInThisProcessRestoresEveryRow)
{
    // The fixture's connection stays attached the whole time, as the program's does.
    ASSERT_GT(chosen.count(QLatin1Char('\n')), 1) << "the demo parish has surnames with Polish letters";
    const backup::BackupReport report = backup::BackupDatabase(
        database->params(), scratch.filePath(QStringLiteral("Parafia_2026-01-01_10-00-00.fbk.gz")));
    EXPECT_TRUE(QFileInfo::exists(report.file));
    // The backup is written under the name with .part added and gets its own name when done, so
    // nothing may remain under the first.
    EXPECT_FALSE(QFileInfo::exists(report.file + QStringLiteral(".part")));
    EXPECT_EQ(report.counts, counts);
    // Equal counts alone would also hold between two empty databases; this makes sure there were
    // persons to carry over.
    EXPECT_GT(report.counts.value(QStringLiteral("OSOBY")), 100);

    db::ConnectionParams target = database->params();
    target.database = scratch.filePath(QStringLiteral("odtworzona.fdb"));
    const backup::RestoredCopy copy = backup::RestoreBeside(report.file, target);
    // No file stood at the target, so there is no old database to keep and the returned path is
    // empty.
    EXPECT_EQ(backup::SwapInRestored(copy, target), QString()) << "nothing was there to keep";
    db::Connection restored;
    restored.open(target);
    EXPECT_EQ(backup::CountRows(restored), counts);
    EXPECT_EQ(textOf(restored.selectRows(kChosenRows)), chosen);
    // The generators come back too: the next person does not collide with one restored.
    EXPECT_EQ(restored.selectValue(QStringLiteral("SELECT GEN_ID(g_osoby, 0) FROM RDB$DATABASE")),
              database->connection().selectValue(QStringLiteral("SELECT GEN_ID(g_osoby, 0) FROM RDB$DATABASE")));
}

TEST_F(Backups, RestoreOverAWorkingDatabaseKeepsTheOldFileBesideIt)
{
    const QString working = scratch.filePath(QStringLiteral("olvex.fdb"));
    dbtools::createDatabase({[&] {
                                 db::ConnectionParams p = database->params();
                                 p.database = working;
                                 return p;
                             }(),
                             QString()});
    db::ConnectionParams target = database->params();
    target.database = working;
    const backup::TableCounts before = countsOf(target, working);
    // The fresh database and the demo parish must differ in their counts, or the comparisons below
    // could not tell the old file from the restored one.
    ASSERT_NE(before, counts);

    const backup::RestoredCopy copy = backup::RestoreBeside(demoBackup(), target);
    EXPECT_EQ(countsOf(target, working), before) << "the working database is not touched before the swap";
    {
        // Someone still works on it: no swap.
        db::Connection user;
        // Stays attached until the end of this block. The refused swap must leave the restored
        // copy usable, because the same copy is swapped in right after the block.
        user.open(target);
        try {
            backup::SwapInRestored(copy, target);
            ADD_FAILURE() << "swapped under an open connection";
        } catch (const BackupError& e) {
            EXPECT_EQ(e.kind(), BackupError::InUse);
            EXPECT_TRUE(e.message().contains(QStringLiteral("jest w użyciu"))) << e.message().toStdString();
        }
    }
    const QString kept = backup::SwapInRestored(copy, target);
    // The mark goes in before the extension: olvex.fdb is kept as olvex.przed-odtworzeniem.fdb in
    // the same folder.
    EXPECT_EQ(kept, scratch.filePath(QStringLiteral("olvex.przed-odtworzeniem.fdb")));
    EXPECT_EQ(countsOf(target, kept), before);
    // The copy is moved into place, not duplicated, so its former path must be empty now.
    EXPECT_FALSE(QFileInfo::exists(copy.serverPath));
    db::Connection restored;
    restored.open(target);
    EXPECT_EQ(backup::CountRows(restored), counts);
}

// What restore says of files it cannot use; the working database stays as it was and no
// half-restored file is left beside it.
TEST_F(Backups, RestoreRefusesFilesItCannotUse)
{
    const QByteArray good = [] {
        QFile f(demoBackup());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QByteArray flipped = good;
    // Changes 64 bytes from the middle on; XOR with a value other than zero alters each of them.
    // The beginning stays intact, so the file still passes for a backup and has to be found
    // damaged further in. The backup must be at least 128 bytes long for the loop to stay inside
    // it.
    for (qsizetype i = flipped.size() / 2; i < flipped.size() / 2 + 64; ++i)
        flipped[i] = char(flipped[i] ^ 0x5a);
    struct Case {
        const char* name;
        QByteArray content;
        BackupError::Kind kind;
        const char* says;
    };
    // Two kinds of refusal are told apart: the first two files never were backups, while the last
    // two begin as a real one and break later.
    const Case cases[] = {
        {"text file", QByteArray("[database]\nembedded=yes\n"), BackupError::NotABackup,
         "nie jest kopią zapasową bazy danych programu"},
        {"empty file", QByteArray(), BackupError::NotABackup, "nie jest kopią zapasową bazy danych programu"},
        {"bytes changed in the middle", flipped, BackupError::Damaged, "jest uszkodzony"},
        {"cut off in the middle", good.left(good.size() / 2), BackupError::Damaged, "jest uszkodzony"},
    };
    const QString working = scratch.filePath(QStringLiteral("praca.fdb"));
    db::ConnectionParams target = database->params();
    target.database = working;
    dbtools::createDatabase({target, QString()});
    const backup::TableCounts before = countsOf(target, working);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = scratch.filePath(QStringLiteral("plik.fbk.gz"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.content);
        // Closed before the restore reads the file, since QFile may still hold written bytes in
        // its buffer. The same name serves all cases, and Truncate drops what the previous one
        // left.
        out.close();
        try {
            backup::RestoreBeside(file, target);
            ADD_FAILURE() << "restored";
        } catch (const BackupError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.message().toStdString();
        }
        EXPECT_EQ(countsOf(target, working), before);
        EXPECT_EQ(QDir(scratch.path()).entryList({QStringLiteral("*.fdb")}, QDir::Files), QStringList{QStringLiteral("praca.fdb")});
    }
}

TEST_F(Backups, RestoreRefusesABackupOfANewerSchema)
{
    db::ConnectionParams newer = database->params();
    newer.database = scratch.filePath(QStringLiteral("nowsza.fdb"));
    dbtools::createDatabase({newer, QString()});
    {
        db::Connection c;
        c.open(newer);
        // With a schema version of 1 the database now claims 2. Taking its backup below still
        // succeeds; the refusal belongs to the restore.
        c.execute(QStringLiteral("UPDATE db_ver SET metadata = :v"), {{QStringLiteral("v"), backup::kSchemaVersion + 1}});
    }
    const QString file = backup::BackupDatabase(newer, scratch.filePath(QStringLiteral("nowsza.fbk.gz"))).file;
    db::ConnectionParams target = database->params();
    target.database = scratch.filePath(QStringLiteral("cel.fdb"));
    try {
        backup::RestoreBeside(file, target);
        ADD_FAILURE() << "restored";
    } catch (const BackupError& e) {
        EXPECT_EQ(e.kind(), BackupError::NewerSchema);
        EXPECT_TRUE(e.message().contains(QStringLiteral("z nowszej wersji programu"))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(target.database));
    // The copy in the making would carry this name, with the mark before the extension; neither it
    // nor the target may be left after a refusal.
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath(QStringLiteral("cel.odtwarzana.fdb"))));
}

// A backup that cannot be written says why and leaves an older backup of the same name as it was.
TEST_F(Backups, BackupThatCannotBeWrittenLeavesTheOldOne)
{
    const QString file = scratch.filePath(QStringLiteral("stara.fbk.gz"));
    QFile::copy(demoBackup(), file);
    const QByteArray before = sha1OfFile(file);
    // The kernel's full device stands for a full disk.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), file + QStringLiteral(".part")));
    try {
        // The link made above stands where the backup writes its .part file. On Linux /dev/full
        // can be opened, but writes to it fail for lack of space, so the error comes in the middle
        // of the work.
        backup::BackupDatabase(database->params(), file);
        ADD_FAILURE() << "written to a full disk";
    } catch (const BackupError& e) {
        EXPECT_EQ(e.kind(), BackupError::NoSpace) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Brak miejsca na dysku"))) << e.message().toStdString();
    }
    EXPECT_EQ(sha1OfFile(file), before);
    // QFileInfo follows links and /dev/full exists, so a link left behind would still be seen
    // here.
    EXPECT_FALSE(QFileInfo(file + QStringLiteral(".part")).exists());

    // A folder that cannot be made (a file stands in its way).
    try {
        // The path treats the older backup as a folder, which fails before any data is written and
        // is therefore reported as another kind of error.
        backup::BackupDatabase(database->params(), file + QStringLiteral("/kopia.fbk.gz"));
        ADD_FAILURE() << "written under a file";
    } catch (const BackupError& e) {
        EXPECT_EQ(e.kind(), BackupError::NotWritable) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Nie można zapisać kopii zapasowej w folderze")));
    }
    EXPECT_EQ(sha1OfFile(file), before);
}

// The engine writing the uncompressed backup runs out of room (the file size limit stands
// for a full disk): the cause is named and nothing is left in the folder.
TEST_F(Backups, BackupOntoAFullDiskSaysSo)
{
    const QString folder = scratch.filePath(QStringLiteral("pelne"));
    QDir().mkpath(folder);
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    // The backup of even an empty parish is larger; the working database is only read.
    limited.rlim_cur = 16 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    std::optional<BackupError> failure;
    try {
        backup::BackupDatabase(database->params(), QDir(folder).filePath(QStringLiteral("kopia.fbk.gz")));
    } catch (const BackupError& e) {
        failure = e;
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(failure.has_value()) << "written beyond the limit";
    EXPECT_EQ(failure->kind(), BackupError::NoSpace) << failure->message().toStdString();
    EXPECT_TRUE(failure->message().startsWith(QStringLiteral("Brak miejsca na dysku"))) << failure->message().toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList());
}

// Another process holding the file (isql, a second copy of the program, a server): the
// engine's lock failure is not taken for a missing database. Nothing is swapped and no old
// file is renamed, through the library and through olvex-db.
TEST_F(Backups, RestoreIsRefusedWhileAnotherProgramHoldsTheDatabase)
{
    db::ConnectionParams target = database->params();
    target.database = scratch.filePath(QStringLiteral("zajeta.fdb"));
    dbtools::createDatabase({target, QString()});
    const ino_t before = inodeOf(target.database);
    OtherProgram isql(target.database);
    ASSERT_TRUE(isql.attached());
    try {
        backup::RestoreBeside(demoBackup(), target);
        ADD_FAILURE() << "restored while another program holds the database";
    } catch (const BackupError& e) {
        EXPECT_EQ(e.kind(), BackupError::InUse) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Baza danych"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("jest w użyciu"))) << e.message().toStdString();
    }
    const test::ProgramRun run =
        test::runProgram(QStringLiteral("olvex-db"), {QStringLiteral("restore"), demoBackup(), target.database});
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("jest w użyciu"))) << run.err.toStdString();
    EXPECT_EQ(inodeOf(target.database), before) << "the file the other program writes into is the working one";
    EXPECT_EQ(QDir(scratch.path()).entryList({QStringLiteral("*.fdb")}, QDir::Files), QStringList{QStringLiteral("zajeta.fdb")});
}

// A backup of a database another program holds open says so in Polish, the engine's text
// only as the detail line.
TEST_F(Backups, BackupOfADatabaseAnotherProgramHoldsSaysSo)
{
    db::ConnectionParams target = database->params();
    target.database = scratch.filePath(QStringLiteral("otwarta.fdb"));
    dbtools::createDatabase({target, QString()});
    OtherProgram isql(target.database);
    ASSERT_TRUE(isql.attached());
    const test::ProgramRun run = test::runProgram(
        QStringLiteral("olvex-db"), {QStringLiteral("backup"), target.database, scratch.filePath(QStringLiteral("otwarta.fbk.gz"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Błąd: Nie można wykonać kopii zapasowej: plik bazy danych"))) << run.err.toStdString();
    const QStringList lines = run.err.split(u'\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Szczegóły: "))) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath(QStringLiteral("otwarta.fbk.gz"))));
}

// A restore that stops for want of room or rights says so; the backup is not called damaged.
// The file size limit stands for a full disk (the engine writes in this process).
TEST_F(Backups, RestoreOntoAFullDiskSaysSoAndKeepsTheDatabase)
{
    db::ConnectionParams target = database->params();
    target.database = scratch.filePath(QStringLiteral("pelny.fdb"));
    dbtools::createDatabase({target, QString()});
    const backup::TableCounts before = countsOf(target, target.database);
    const QString file = demoBackup();
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    // Room for the working database as it is (the engine writes into it when attached), none
    // for the demo parish restored beside it.
    limited.rlim_cur = static_cast<rlim_t>(QFileInfo(target.database).size()) + 2 * 1024 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    std::optional<BackupError> failure;
    try {
        backup::RestoreBeside(file, target);
    } catch (const BackupError& e) {
        failure = e;
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(failure.has_value()) << "restored beyond the limit";
    EXPECT_EQ(failure->kind(), BackupError::NoSpace) << failure->message().toStdString();
    EXPECT_TRUE(failure->message().startsWith(QStringLiteral("Brak miejsca na dysku"))) << failure->message().toStdString();
    EXPECT_FALSE(failure->message().contains(QStringLiteral("jest uszkodzony"))) << failure->message().toStdString();
    EXPECT_EQ(countsOf(target, target.database), before);
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath(QStringLiteral("pelny.odtwarzana.fdb"))));
}

// What a backup killed in its check left beside the database and in the backup folder is
// cleared by the next backup, restore and olvex-db check; files a running one holds stay.
TEST_F(Backups, LeftoversOfAnInterruptedBackupAreCleared)
{
    db::ConnectionParams target = database->params();
    target.database = scratch.filePath(QStringLiteral("resztki.fdb"));
    dbtools::createDatabase({target, QString()});
    const auto make = [](const QString& path) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("x");
    };
    const QString checkLeft = scratch.filePath(QStringLiteral("resztki.sprawdzanie-0badf00d.fdb"));
    const QString partLeft = scratch.filePath(QStringLiteral("kopie/resztki_2026-01-01_10-00-00.fbk.gz.part"));
    const QString plainLeft = scratch.filePath(QStringLiteral("kopie/resztki_2026-01-01_10-00-00.fbk.gz.niespakowana.part"));
    const QString held = scratch.filePath(QStringLiteral("resztki.sprawdzanie-12345678.fdb"));
    QDir().mkpath(scratch.filePath(QStringLiteral("kopie")));
    make(checkLeft);
    make(partLeft);
    make(plainLeft);
    make(held);
    QFile holder(held);
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);

    backup::BackupDatabase(target, scratch.filePath(QStringLiteral("kopie/resztki.fbk.gz")));
    EXPECT_FALSE(QFileInfo::exists(checkLeft));
    EXPECT_FALSE(QFileInfo::exists(partLeft));
    EXPECT_FALSE(QFileInfo::exists(plainLeft));
    // The engine's uncompressed file goes once the compressed one is verified.
    EXPECT_EQ(QDir(scratch.filePath(QStringLiteral("kopie"))).entryList(QDir::Files), QStringList{QStringLiteral("resztki.fbk.gz")});
    EXPECT_TRUE(QFileInfo::exists(held)) << "a check that still runs keeps its file";
    holder.close();

    make(checkLeft);
    make(scratch.filePath(QStringLiteral("resztki.odtwarzana.fdb")));
    const test::ProgramRun run = test::runProgram(QStringLiteral("olvex-db"), {QStringLiteral("check"), target.database});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QDir(scratch.path()).entryList({QStringLiteral("*.fdb")}, QDir::Files), QStringList{QStringLiteral("resztki.fdb")});
    EXPECT_TRUE(run.out.contains(QStringLiteral("Usunięto pozostałość"))) << run.out.toStdString();
}

// Backups are private to the owner and the group, and written only over a backup.
TEST_F(Backups, BackupIsPrivateAndNeverWrittenOverAnotherKindOfFile)
{
    const QString file = scratch.filePath(QStringLiteral("prywatna.fbk.gz"));
    backup::BackupDatabase(database->params(), file);
    EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::WriteGroup), 0);
    for (const QString& over : {database->path(), scratch.path()}) {
        SCOPED_TRACE(over.toStdString());
        const QByteArray before = QFileInfo(over).isFile() ? sha1OfFile(over) : QByteArray();
        try {
            backup::BackupDatabase(database->params(), over);
            ADD_FAILURE() << "written";
        } catch (const BackupError& e) {
            EXPECT_EQ(e.kind(), BackupError::NotWritable) << e.message().toStdString();
        }
        if (QFileInfo(over).isFile()) {
            EXPECT_EQ(sha1OfFile(over), before);
        }
    }
}

TEST(BackupNames, NameHoldsTheParishInPlainLettersAndTheTime)
{
    const QDateTime when(QDate(2026, 12, 15), QTime(13, 56, 2));
    struct Case {
        const char* parish;
        const char* name;
    };
    // Polish letters lose their marks, and a run of other characters becomes one hyphen, dropped
    // at the ends: "Łódź – Żółć / 2" gives Lodz-Zolc-2. When nothing is left, as with "../..", the
    // name starts with olvex, so a parish name cannot lead out of the folder.
    const Case cases[] = {
        {"Parafia św. Józefa", "Parafia-sw-Jozefa_2026-12-15_13-56-02.fbk.gz"},
        {"Łódź – Żółć / 2", "Lodz-Zolc-2_2026-12-15_13-56-02.fbk.gz"},
        {"", "olvex_2026-12-15_13-56-02.fbk.gz"},
        {"../..", "olvex_2026-12-15_13-56-02.fbk.gz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backup::BackupFileName(QString::fromUtf8(c.parish), when), QString::fromUtf8(c.name)) << c.parish;
}

TEST(BackupRetention, KeepsTheNewestAndLeavesOtherFilesAlone)
{
    QTemporaryDir folder;
    // All these files are created at the same moment, so only the dates in their names can tell
    // old from new. The last three have no complete backup name and must neither count nor be
    // removed.
    const QStringList names = {
        QStringLiteral("Parafia_2026-12-13_09-00-00.fbk.gz"), QStringLiteral("Parafia_2026-12-15_08-00-00.fbk.gz"),
        QStringLiteral("Inna-nazwa_2026-12-14_18-30-00.fbk.gz"), QStringLiteral("Parafia_2026-12-12_20-00-00.fbk.gz"),
        QStringLiteral("notatki.txt"), QStringLiteral("moja.fbk.gz"),
        QStringLiteral("Parafia_2026-12-16_08-00-00.fbk.gz.part"),
    };
    for (const QString& name : names) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(backup::HasBackupOfDay(folder.path(), QDate(2026, 12, 14)));
    // The sixteenth occurs only in a .part file, which is no finished backup; the fourteenth above
    // is found although it bears another parish's name.
    EXPECT_FALSE(backup::HasBackupOfDay(folder.path(), QDate(2026, 12, 16)));
    // Four names count, of whatever parish. The two newest, of the 15th and 14th, stay; the 13th
    // and 12th go and are returned in that order, newest first.
    EXPECT_EQ(backup::RemoveOldBackups(folder.path(), 2),
              (QStringList{folder.filePath(names[0]), folder.filePath(names[3])}));
    QStringList left = QDir(folder.path()).entryList(QDir::Files);
    QStringList expected = {names[1], names[2], names[4], names[5], names[6]};
    // The folder listing and the table have different orders, so both are sorted before they are
    // compared.
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
}

// Only the files kept by restores of the same database count as older previous files.
TEST(PreviousFiles, OlderOnesOfTheSameDatabaseOnly)
{
    QTemporaryDir folder;
    const QStringList names = {
        QStringLiteral("parafia.przed-odtworzeniem.fdb"),   QStringLiteral("parafia.przed-odtworzeniem-2.fdb"),
        QStringLiteral("parafia.przed-odtworzeniem-3.fdb"), QStringLiteral("parafia2.przed-odtworzeniem.fdb"),
        QStringLiteral("parafia.przed-odtworzeniem-x.fdb"), QStringLiteral("parafia.fdb"),
        QStringLiteral("inna.przed-odtworzeniem.fdb"),
    };
    for (const QString& name : names) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* kept;
        QStringList older;
    };
    const Case cases[] = {
        {"parafia.przed-odtworzeniem-3.fdb", {names[0], names[1]}},
        {"parafia.przed-odtworzeniem.fdb", {names[1], names[2]}},
        {"inna.przed-odtworzeniem.fdb", {}},
        {"parafia.fdb", {}},  // not a kept file
    };
    for (const Case& c : cases) {
        QStringList expected;
        for (const QString& name : c.older)
            expected << folder.filePath(name);
        QStringList older = backup::OlderPreviousFiles(folder.filePath(QLatin1String(c.kept)));
        older.sort();
        expected.sort();
        EXPECT_EQ(older, expected) << c.kept;
    }
    // One another program holds open stays.
    QFile holder(folder.filePath(names[0]));
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(backup::RemoveOlderPreviousFiles(folder.filePath(names[2])), QStringList{folder.filePath(names[1])});
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(names[0])));
}

// olvex-db backup and restore, as a script or cron runs them.
TEST(BackupProgram, BackupAndRestoreCommands)
{
    QTemporaryDir folder;
    db::ConnectionParams source;
    source.database = folder.filePath(QStringLiteral("parafia.fdb"));
    source.user = QStringLiteral("SYSDBA");
    const backup::TableCounts counts = CreateDemoParish(source);
    const QString file = folder.filePath(QStringLiteral("kopie/parafia.fbk.gz"));
    const test::ProgramRun saved = test::runProgram(QStringLiteral("olvex-db"), {QStringLiteral("backup"), source.database, file});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    EXPECT_TRUE(saved.out.contains(QStringLiteral("Zapisano i sprawdzono kopię zapasową"))) << saved.out.toStdString();

    const test::ProgramRun restored = test::runProgram(QStringLiteral("olvex-db"), {QStringLiteral("restore"), file, source.database});
    ASSERT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("parafia.przed-odtworzeniem.fdb"))));
    db::Connection c;
    c.open(source);
    EXPECT_EQ(backup::CountRows(c), counts);
    c.close();
    EXPECT_TRUE(restored.out.contains(QStringLiteral("Poprzednia baza pozostała jako ") + folder.filePath(QStringLiteral("parafia.przed-odtworzeniem.fdb"))))
        << restored.out.toStdString();

    // A second restore names the older file; a third with --remove-older keeps only its own.
    const test::ProgramRun second = test::runProgram(QStringLiteral("olvex-db"), {QStringLiteral("restore"), file, source.database});
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("Poprzednia baza pozostała jako ") + folder.filePath(QStringLiteral("parafia.przed-odtworzeniem-2.fdb"))))
        << second.out.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("Pozostał starszy plik sprzed odtworzenia: ") + folder.filePath(QStringLiteral("parafia.przed-odtworzeniem.fdb"))))
        << second.out.toStdString();
    const test::ProgramRun third = test::runProgram(
        QStringLiteral("olvex-db"), {QStringLiteral("restore"), file, source.database, QStringLiteral("--remove-older")});
    ASSERT_EQ(third.exitCode, 0) << third.err.toStdString();
    EXPECT_TRUE(third.out.contains(QStringLiteral("Usunięto starszy plik sprzed odtworzenia"))) << third.out.toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.przed-odtworzeniem*")}, QDir::Files),
              QStringList{QStringLiteral("parafia.przed-odtworzeniem-3.fdb")});

    const test::ProgramRun refused = test::runProgram(QStringLiteral("olvex-db"), {QStringLiteral("restore"), source.database, folder.filePath(QStringLiteral("nowa.fdb"))});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("nie jest kopią zapasową"))) << refused.err.toStdString();
    EXPECT_EQ(test::runProgram(QStringLiteral("olvex-db"), {QStringLiteral("backup"), source.database}).exitCode, 2);
}

// Server mode: both directions stream through the server's service manager; the backup file
// is written by this process, the databases by the server.
TEST(BackupServer, BackupAndRestoreThroughTheServer)
{
    OLVEX_SKIP_WITHOUT_FIREBIRD_SERVER();
    test::FirebirdServer server;
    const QString path = server.dataFolder() + QStringLiteral("/parafia.fdb");
    // This path is one on the server, whereas the backup goes to a local folder of this process;
    // the two must not be mixed up.
    const db::ConnectionParams source = server.params(path);
    const backup::TableCounts counts = CreateDemoParish(source);
    QTemporaryDir local;
    const backup::BackupReport report = backup::BackupDatabase(source, local.filePath(QStringLiteral("kopia.fbk.gz")));
    EXPECT_EQ(report.counts, counts);
    EXPECT_EQ(QDir(server.dataFolder()).entryList(QDir::Files), QStringList{QStringLiteral("parafia.fdb")})
        << "the scratch database of the check is gone";

    const backup::RestoredCopy copy = backup::RestoreBeside(report.file, source);
    EXPECT_EQ(copy.counts, counts);
    // The kept file is named by its path on the server as well, beside the database it was.
    EXPECT_EQ(backup::SwapInRestored(copy, source), server.dataFolder() + QStringLiteral("/parafia.przed-odtworzeniem.fdb"));
    db::Connection c;
    c.open(source);
    EXPECT_EQ(backup::CountRows(c), counts);
}


// A server of the test's own on this machine holding a small demo parish, shared by the suite.
class ServerBackups : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!test::FirebirdServer::isInstalled())
            return;
        server = std::make_unique<test::FirebirdServer>();
        source = server->params(server->dataFolder() + QStringLiteral("/parafia.fdb"));
        counts = CreateDemoParish(source);
    }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override
    {
        OLVEX_SKIP_WITHOUT_FIREBIRD_SERVER();
        logged.clear();
        previousHandler = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            logged << text;
        });
        // The pipes go into a temporary folder of the test's own, where what stays is seen.
        previousTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
    }
    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        if (previousTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previousTemp);
    }
    // Everything in a folder, hidden entries too.
    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    static QStringList serverFolder() { return entries(server->dataFolder()); }

    static std::unique_ptr<test::FirebirdServer> server;
    static db::ConnectionParams source;
    static backup::TableCounts counts;
    static inline QStringList logged;
    QtMessageHandler previousHandler = nullptr;
    QByteArray previousTemp;
    QTemporaryDir temp;
    QTemporaryDir local;
};

std::unique_ptr<test::FirebirdServer> ServerBackups::server;
db::ConnectionParams ServerBackups::source;
backup::TableCounts ServerBackups::counts;

// The server on this machine writes the backup into a pipe of this user's; where no pipe can be
// made the backup streams through the service manager, which the log says. Either way the
// backup is whole and nothing else stays, neither on the server nor here.
TEST_F(ServerBackups, BackupThroughAPipeOrTheServiceManagerRestoresEveryRow)
{
    const struct {
        const char* name;
        bool pipe;
    } cases[] = {{"the pipe", true}, {"no pipe can be made", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        // A temporary folder that is a file: the pipe's folder cannot be made in it.
        const QString notAFolder = local.filePath(QStringLiteral("plik"));
        if (!c.pipe) {
            QFile blocker(notAFolder);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            qputenv("TMPDIR", QFile::encodeName(notAFolder));
        }
        const QString file = local.filePath(QStringLiteral("kopia.fbk.gz"));
        const backup::BackupReport report = backup::BackupDatabase(source, file);
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        QFile::remove(notAFolder);
        EXPECT_EQ(report.counts, counts);
        EXPECT_EQ(logged.filter(QStringLiteral("service manager")).isEmpty(), c.pipe) << logged.join('\n').toStdString();
        EXPECT_EQ(serverFolder(), QStringList{QStringLiteral("parafia.fdb")}) << "the check left nothing on the server";
        EXPECT_EQ(entries(local.path()), QStringList{QStringLiteral("kopia.fbk.gz")});
        EXPECT_EQ(entries(temp.path()), QStringList()) << "the pipe is gone";
        const backup::RestoredCopy copy = backup::RestoreBeside(file, source);
        EXPECT_EQ(copy.counts, counts);
        backup::DiscardRestored(copy);
        QFile::remove(file);
    }
}

// A backup stopped by its caller (the day's backup postponed) in either phase leaves no file
// anywhere, and the server, whose writing into the pipe was broken off, serves the next one.
TEST_F(ServerBackups, StoppedBackupLeavesNothingAndTheServerServesTheNext)
{
    struct Postponed {};
    for (const backup::Phase phase : {backup::Phase::Backup, backup::Phase::Verify}) {
        SCOPED_TRACE(phase == backup::Phase::Backup ? "backup" : "check");
        const QString file = local.filePath(QStringLiteral("kopia.fbk.gz"));
        EXPECT_THROW(backup::BackupDatabase(source, file,
                                            [&](backup::Phase now, qint64 done, qint64) {
                                                if (now == phase && done > 0)
                                                    throw Postponed();
                                            }),
                     Postponed);
        EXPECT_EQ(entries(local.path()), QStringList());
        EXPECT_EQ(entries(temp.path()), QStringList());
        EXPECT_EQ(serverFolder(), QStringList{QStringLiteral("parafia.fdb")});
    }
    EXPECT_EQ(backup::BackupDatabase(source, local.filePath(QStringLiteral("kopia.fbk.gz"))).counts, counts);
}

// olvex-db killed at any moment of a backup leaves nothing that another user could read, and
// the next backup into the same folder clears what it left.
TEST_F(ServerBackups, KilledBackupLeavesNothingOthersCanRead)
{
    const QString file = local.filePath(QStringLiteral("kopia.fbk.gz"));
    for (const int delayMs : {0, 150, 400}) {
        SCOPED_TRACE(delayMs);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ISC_PASSWORD"), server->password());
        environment.insert(QStringLiteral("TMPDIR"), temp.path());
        program.setProcessEnvironment(environment);
        program.start(test::buildDir() + QStringLiteral("/olvex-db"),
                      {QStringLiteral("backup"), server->target(source.database), file, QStringLiteral("--user"),
                       server->user()});
        ASSERT_TRUE(program.waitForStarted(10'000));
        for (int i = 0; i < 2000 && entries(local.path()).isEmpty(); ++i)
            QThread::msleep(5);
        QThread::msleep(delayMs);
        ::kill(pid_t(program.processId()), SIGKILL);
        program.waitForFinished(10'000);
        for (const QString& folder : {local.path(), temp.path()}) {
            const QFileInfoList left =
                QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QFileInfo& entry : left) {
                EXPECT_FALSE(entry.permissions() & QFile::ReadOther) << entry.absoluteFilePath().toStdString();
                if (!entry.isDir() || !(entry.permissions() & QFile::ExeOther))
                    continue;
                for (const QFileInfo& inner : QDir(entry.absoluteFilePath())
                                                  .entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                                                 QDir::NoDotAndDotDot)) {
                    EXPECT_FALSE(inner.permissions() & QFile::ReadOther) << inner.absoluteFilePath().toStdString();
                }
            }
        }
    }
    QFile::remove(file);
    EXPECT_EQ(backup::BackupDatabase(source, file).counts, counts);
    EXPECT_EQ(entries(local.path()), QStringList{QStringLiteral("kopia.fbk.gz")});
    EXPECT_EQ(serverFolder(), QStringList{QStringLiteral("parafia.fdb")});
}

// A disk with room for the compressed backup but not for the plain file beside it (the file
// size limit stands for it): the backup streams through the service manager instead, and the
// server checks it.
TEST_F(ServerBackups, DiskTooSmallForThePlainFileSendsTheBackupThroughTheServiceManager)
{
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    limited.rlim_cur = 2 * 1024 * 1024;  // the compressed demo parish takes under 1 MB, the plain one 4
    ::setrlimit(RLIMIT_FSIZE, &limited);
    std::optional<backup::BackupReport> report;
    std::optional<BackupError> failure;
    try {
        report = backup::BackupDatabase(source, local.filePath(QStringLiteral("kopia.fbk.gz")));
    } catch (const BackupError& e) {
        failure = e;
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_FALSE(failure.has_value()) << failure->message().toStdString();
    EXPECT_EQ(report->counts, counts);
    EXPECT_FALSE(logged.filter(QStringLiteral("no room")).isEmpty()) << logged.join('\n').toStdString();
    EXPECT_EQ(entries(local.path()), QStringList{QStringLiteral("kopia.fbk.gz")});
    EXPECT_EQ(serverFolder(), QStringList{QStringLiteral("parafia.fdb")});
    const backup::RestoredCopy copy = backup::RestoreBeside(report->file, source);
    EXPECT_EQ(copy.counts, counts);
    backup::DiscardRestored(copy);
}

// A second backup of a database whose backup is still being taken is refused at once; the first
// goes on to its end.
TEST_F(ServerBackups, SecondBackupOfTheSameDatabaseAtOnceIsRefused)
{
    std::optional<BackupError> refused;
    bool asked = false;
    const backup::BackupReport first = backup::BackupDatabase(
        source, local.filePath(QStringLiteral("pierwsza.fbk.gz")), [&](backup::Phase, qint64, qint64) {
            if (asked)
                return;
            asked = true;
            try {
                backup::BackupDatabase(source, local.filePath(QStringLiteral("druga.fbk.gz")));
            } catch (const BackupError& e) {
                refused = e;
            }
        });
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->kind(), BackupError::InUse);
    EXPECT_TRUE(refused->message().startsWith(QStringLiteral("Kopia zapasowa tej bazy danych jest właśnie wykonywana")))
        << refused->message().toStdString();
    EXPECT_EQ(first.counts, counts);
    EXPECT_EQ(entries(local.path()), QStringList{QStringLiteral("pierwsza.fbk.gz")});
}


// Only a server on this machine is given a pipe: the names and addresses of this machine.
TEST(LocalPipe, ThisMachineByItsNamesAndAddresses)
{
    const struct {
        QString host;
        bool here;
    } cases[] = {
        {QStringLiteral("localhost"), true},
        {QStringLiteral("127.0.0.1"), true},
        {QStringLiteral("127.0.1.1"), true},
        {QStringLiteral("::1"), true},
        {QStringLiteral("[::1]"), true},
        {QSysInfo::machineHostName(), true},
        {QString(), false},
        {QStringLiteral("192.0.2.7"), false},  // an address kept for documentation, nobody's
        {QStringLiteral("serwer.invalid"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(backup::IsThisMachine(c.host), c.here) << c.host.toStdString();
}

// The pipe: its folder may not be listed and the pipe may not be read by others, whatever the
// umask; nothing is read before a writer comes; once it came nobody else can find the pipe.
TEST(LocalPipe, PrivateUntilTheWriterCameAndNamelessAfter)
{
    QTemporaryDir temp;
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    for (const mode_t mask : {mode_t(0), mode_t(077)}) {
        SCOPED_TRACE(mask);
        const mode_t previousMask = ::umask(mask);
        backup::LocalPipe pipe;
        ::umask(previousMask);
        const QFileInfo folder(QFileInfo(pipe.path()).absolutePath());
        EXPECT_EQ(folder.absolutePath(), QDir(temp.path()).canonicalPath());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(folder.absoluteFilePath()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0711u);
        ASSERT_EQ(::stat(QFile::encodeName(pipe.path()).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0622u);
        EXPECT_EQ(QFileInfo(pipe.path()).fileName().size(), 32) << "128 random bits";

        char buffer[16];
        EXPECT_EQ(pipe.read(buffer, sizeof buffer, 10), backup::LocalPipe::kNothingYet);
        EXPECT_FALSE(pipe.writerCame());
        const int writer = ::open(QFile::encodeName(pipe.path()).constData(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(::write(writer, "kopia", 5), 5);
        EXPECT_EQ(pipe.read(buffer, sizeof buffer, 1000), 5);
        EXPECT_TRUE(pipe.writerCame());
        EXPECT_FALSE(QFileInfo::exists(pipe.path()));
        EXPECT_FALSE(folder.exists());
        ::close(writer);
        EXPECT_EQ(pipe.read(buffer, sizeof buffer, 1000), 0) << "the end";
    }
    // One that no writer came to goes with its object.
    QString left;
    {
        backup::LocalPipe pipe;
        left = pipe.path();
    }
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(left).absolutePath()));
    qputenv("TMPDIR", previousTemp);
    if (previousTemp.isEmpty())
        qunsetenv("TMPDIR");
}
}  // namespace
