// Schema upgrades: an old parish database brought to this program's version equals a new one.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/backup/backup.h"
#include "core/db/dberror.h"
#include "core/schemaversion.h"
#include "dbcreate.h"
#include "dbupgrade.h"
#include "support/programs.h"
#include "support/tempdatabase.h"

// Proves that an old database, restored from a kept backup, ends up with the schema of a freshly
// created one after the upgrade and keeps its rows. The schema is read from the system tables as
// text lines, with engine-made names masked, so that two databases can be compared line by line.
// The comparison and tool tests start from a restored version 1 file in a temporary folder, while
// the tests of refusal and of a failing step set the version number in a fresh database by hand.
// The function below lets test failures print a QString as quoted text.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using namespace olvex;

// Names the engine makes up (INTEG_12, RDB$PRIMARY7, RDB$FOREIGN3, RDB$145 domains) differ
// between two databases of one schema; they are compared by what they stand for.
QString stable(const QVariant& name)
{
    // System tables hold names padded with blanks, so they are trimmed before the prefix test and
    // before printing.
    const QString text = name.toString().trimmed();
    // INTEG_12 in one database and INTEG_47 in the other both become "*", so their lines are equal
    // if the remaining cells are. Names given in the schema pass through unchanged.
    if (text.startsWith(QLatin1String("INTEG_")) || text.startsWith(QLatin1String("RDB$")))
        return QStringLiteral("*");
    return text;
}

// Runs one query and turns each row into a line of cells joined by "|". A null is written as
// <null>, so it stays distinct from an empty text, and the other cells go through stable().
QStringList rowsOf(db::Connection& c, const QString& sql)
{
    QStringList lines;
    for (const QVariantList& row : c.selectRows(sql)) {
        QStringList cells;
        for (const QVariant& cell : row)
            cells << (cell.isNull() ? QStringLiteral("<null>") : stable(cell));
        lines << cells.join(QLatin1Char('|'));
    }
    // The queries have no ORDER BY, so sorting gives the lines an order that does not depend on
    // how the engine returned the rows.
    lines.sort();
    return lines;
}

// Everything of the schema the system tables tell, as sorted lines: tables and views with
// their columns' types, defaults and character sets; constraints with their columns, the
// tables they refer to and their rules; indexes; generators; triggers with their source;
// procedures; exceptions; check constraints' source.
QStringList schemaOf(db::Connection& c)
{
    QStringList lines;
    // The kind put in front keeps rows of different queries apart: a generator X with initial
    // value 0 and increment 1 becomes "generator X|0|1".
    const auto add = [&](const QString& what, const QString& sql) {
        for (const QString& row : rowsOf(c, sql))
            lines << what + QLatin1Char(' ') + row;
    };
    // COALESCE counts a null system flag as 0, so such a relation is treated as a user's. The same
    // test is used in the queries below.
    add(QStringLiteral("relation"),
        QStringLiteral("SELECT r.rdb$relation_name, r.rdb$relation_type, r.rdb$view_source FROM rdb$relations r "
                       "WHERE COALESCE(r.rdb$system_flag, 0) = 0"));
    // A column's own collation, null flag and default win over those of its domain, as in the
    // engine. The domain's name is not selected, only its properties. The field position is, so a
    // column that an upgrade step adds must land in the same place as in a new database.
    add(QStringLiteral("column"),
        QStringLiteral("SELECT rf.rdb$relation_name, rf.rdb$field_name, rf.rdb$field_position, f.rdb$field_type, "
                       "COALESCE(f.rdb$field_sub_type, 0), f.rdb$field_length, f.rdb$field_scale, f.rdb$field_precision, "
                       "f.rdb$character_length, f.rdb$character_set_id, COALESCE(rf.rdb$collation_id, f.rdb$collation_id), "
                       "COALESCE(rf.rdb$null_flag, f.rdb$null_flag, 0), "
                       "COALESCE(rf.rdb$default_source, f.rdb$default_source), f.rdb$computed_source "
                       "FROM rdb$relation_fields rf JOIN rdb$fields f ON f.rdb$field_name = rf.rdb$field_source "
                       "JOIN rdb$relations r ON r.rdb$relation_name = rf.rdb$relation_name "
                       "WHERE COALESCE(r.rdb$system_flag, 0) = 0"));
    // The LEFT JOIN keeps constraints that refer to no other table, such as primary keys; their
    // rules and referred table read <null>. For a foreign key, the referred table is found through
    // the unique or primary key constraint it points to.
    add(QStringLiteral("constraint"),
        QStringLiteral("SELECT rc.rdb$relation_name, rc.rdb$constraint_name, rc.rdb$constraint_type, "
                       "(SELECT LIST(TRIM(s.rdb$field_name), ',') FROM rdb$index_segments s "
                       " WHERE s.rdb$index_name = rc.rdb$index_name), "
                       "ref.rdb$update_rule, ref.rdb$delete_rule, "
                       "(SELECT u.rdb$relation_name FROM rdb$relation_constraints u "
                       " WHERE u.rdb$constraint_name = ref.rdb$const_name_uq) "
                       "FROM rdb$relation_constraints rc "
                       "LEFT JOIN rdb$ref_constraints ref ON ref.rdb$constraint_name = rc.rdb$constraint_name "
                       "JOIN rdb$relations r ON r.rdb$relation_name = rc.rdb$relation_name "
                       "WHERE COALESCE(r.rdb$system_flag, 0) = 0"));
    // The engine keeps a CHECK condition as the source of the triggers that enforce it, so the
    // text is reached through rdb$check_constraints.
    add(QStringLiteral("check"),
        QStringLiteral("SELECT rc.rdb$relation_name, rc.rdb$constraint_name, t.rdb$trigger_source "
                       "FROM rdb$relation_constraints rc JOIN rdb$check_constraints cc "
                       "ON cc.rdb$constraint_name = rc.rdb$constraint_name "
                       "JOIN rdb$triggers t ON t.rdb$trigger_name = cc.rdb$trigger_name "
                       "WHERE rc.rdb$constraint_type = 'CHECK'"));
    // Indexes behind keys are listed too. An engine-made name such as RDB$PRIMARY7 is masked, so
    // the index is matched by its table, flags and columns.
    add(QStringLiteral("index"),
        QStringLiteral("SELECT i.rdb$relation_name, i.rdb$index_name, COALESCE(i.rdb$unique_flag, 0), "
                       "COALESCE(i.rdb$index_type, 0), COALESCE(i.rdb$index_inactive, 0), i.rdb$expression_source, "
                       "(SELECT LIST(TRIM(s.rdb$field_name), ',') FROM rdb$index_segments s "
                       " WHERE s.rdb$index_name = i.rdb$index_name) "
                       "FROM rdb$indices i WHERE COALESCE(i.rdb$system_flag, 0) = 0"));
    // Takes the initial value and the increment, not the current value, which depends on the rows
    // a database has seen and would differ without any difference in schema.
    add(QStringLiteral("generator"),
        QStringLiteral("SELECT rdb$generator_name, rdb$initial_value, rdb$generator_increment FROM rdb$generators "
                       "WHERE COALESCE(rdb$system_flag, 0) = 0"));
    add(QStringLiteral("trigger"),
        QStringLiteral("SELECT rdb$trigger_name, rdb$relation_name, rdb$trigger_type, rdb$trigger_sequence, "
                       "COALESCE(rdb$trigger_inactive, 0), rdb$trigger_source FROM rdb$triggers "
                       "WHERE COALESCE(rdb$system_flag, 0) = 0"));
    add(QStringLiteral("procedure"),
        QStringLiteral("SELECT rdb$procedure_name, rdb$procedure_source FROM rdb$procedures "
                       "WHERE COALESCE(rdb$system_flag, 0) = 0"));
    add(QStringLiteral("exception"),
        QStringLiteral("SELECT rdb$exception_name, rdb$message FROM rdb$exceptions WHERE COALESCE(rdb$system_flag, 0) = 0"));
    return lines;
}

// The database the parishes have today, made by olvex-db create and a small demo parish
// before the first upgrade step, kept as a backup.
db::ConnectionParams restoreOldParish(const QTemporaryDir& dir)
{
    db::ConnectionParams params;
    // The file lies in the caller's temporary folder, which is deleted with the QTemporaryDir, so
    // dir must outlive every use of the returned params.
    params.database = dir.filePath(QStringLiteral("parafia.fdb"));
    params.user = QStringLiteral("SYSDBA");
    // The restore makes a copy beside the target, and the swap then puts it at params.database;
    // only after both calls can the returned params be opened.
    const backup::RestoredCopy copy = backup::RestoreBeside(QStringLiteral(OLVEX_SCHEMA_V1_FIXTURE), params);
    backup::SwapInRestored(copy, params);
    return params;
}

// Uses a connection of its own that ends with the call, so that it does not count as another
// attachment when UpgradeDatabase runs afterwards.
int versionOf(const db::ConnectionParams& params)
{
    db::Connection c;
    c.open(params);
    return dbtools::SchemaVersionOf(c);
}

TEST(UpgradeTest, StepsAreNumberedUpToTheProgramsVersion)
{
    const auto& steps = dbtools::UpgradeSteps();
    ASSERT_EQ(static_cast<int>(steps.size()), kSchemaVersion - 1);
    // Version 1 is the starting point and has no step, so index 0 must lead to version 2. With a
    // program version of 4, the steps would be 2, 3 and 4, without gaps or repeats.
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].version, static_cast<int>(i) + 2) << steps[i].name.toStdString();
}

TEST(UpgradeTest, AnOldParishUpgradedEqualsANewDatabaseAndKeepsItsRows)
{
    QTemporaryDir dir;
    const db::ConnectionParams old = restoreOldParish(dir);
    ASSERT_EQ(versionOf(old), 1);
    backup::TableCounts before;
    {
        // The inner block ends this connection before the upgrade, which refuses to run while
        // someone else is attached.
        db::Connection c;
        c.open(old);
        before = backup::CountRows(c);
    }
    const QString backupFile = dir.filePath(QStringLiteral("przed.fbk.gz"));
    const dbtools::UpgradeReport report = dbtools::UpgradeDatabase(old, backupFile);
    EXPECT_EQ(report.from, 1);
    EXPECT_EQ(report.to, kSchemaVersion);
    EXPECT_EQ(versionOf(old), kSchemaVersion);
    // With a program version of 1 there is nothing to upgrade, so no backup is expected.
    if (kSchemaVersion > 1) {
        EXPECT_TRUE(QFileInfo::exists(backupFile));
    }

    test::TempDatabase fresh;
    db::Connection upgraded;
    upgraded.open(old);
    const QStringList expected = schemaOf(fresh.connection());
    const QStringList actual = schemaOf(upgraded);
    QStringList missing, extra;
    // Looking in both directions gathers all differing lines, so one failure shows what a step
    // forgot and what it left over.
    for (const QString& line : expected)
        if (!actual.contains(line))
            missing << line;
    for (const QString& line : actual)
        if (!expected.contains(line))
            extra << line;
    EXPECT_TRUE(missing.isEmpty() && extra.isEmpty())
        << "only in a new database:\n  " << missing.join(QStringLiteral("\n  ")).toStdString()
        << "\nonly in the upgraded one:\n  " << extra.join(QStringLiteral("\n  ")).toStdString();

    const backup::TableCounts after = backup::CountRows(upgraded);
    // Steps may add rows, so a count may grow but not shrink. A table gone from the upgraded
    // database counts as 0 and fails if it had rows. The persons table is held to the exact
    // number.
    for (auto table = before.cbegin(); table != before.cend(); ++table)
        EXPECT_GE(after.value(table.key()), table.value()) << table.key().toStdString();
    EXPECT_EQ(after.value(QStringLiteral("OSOBY")), before.value(QStringLiteral("OSOBY")));
    // A table an upgrade step added gets the starter rows a new database has (the next step's).
    const backup::TableCounts made = backup::CountRows(fresh.connection());
    for (auto table = made.cbegin(); table != made.cend(); ++table)
        if (!before.contains(table.key())) {
            EXPECT_EQ(after.value(table.key()), table.value()) << table.key().toStdString();
        }
}

TEST(UpgradeTest, ACurrentDatabaseIsLeftAlone)
{
    test::TempDatabase fresh;
    // The backup path is offered but must stay unused: both the report and the disk are checked
    // for it.
    const dbtools::UpgradeReport report =
        dbtools::UpgradeDatabase(fresh.params(), fresh.folder() + QStringLiteral("/kopia.fbk.gz"));
    EXPECT_EQ(report.from, kSchemaVersion);
    EXPECT_TRUE(report.backupFile.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fresh.folder() + QStringLiteral("/kopia.fbk.gz")));
}

TEST(UpgradeTest, ANewerDatabaseIsRefused)
{
    test::TempDatabase fresh;
    // Only the stored number is raised, one above what the program knows; the schema itself stays
    // current.
    fresh.connection().execute(QStringLiteral("UPDATE db_ver SET metadata = :v"), {{QStringLiteral("v"), kSchemaVersion + 1}});
    try {
        dbtools::ApplyUpgradeSteps(fresh.connection());
        FAIL() << "a newer database was taken";
    } catch (const dbtools::UpgradeError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nowszej wersji programu"))) << e.what();
    }
}

// A step that fails halfway leaves nothing of itself: the database stays at the step before.
TEST(UpgradeTest, AFailedStepLeavesTheDatabaseAtTheLastCompleteStep)
{
    test::TempDatabase fresh;
    db::Connection& c = fresh.connection();
    // Lowers just the stored number, so that the made-up steps 2 to 4 below apply in turn to a
    // database that already has the current tables.
    c.execute(QStringLiteral("UPDATE db_ver SET metadata = 1"));
    // Step 3 fails at its last statement, after a new table and a new column on an existing table,
    // so both kinds of change must be undone. Step 4 shows that nothing runs after a failure.
    const std::vector<dbtools::UpgradeStep> steps = {
        {2, QStringLiteral("002_good.sql"), QStringLiteral("CREATE TABLE krok_dobry (i INTEGER);\n")},
        {3, QStringLiteral("003_bad.sql"),
         QStringLiteral("CREATE TABLE krok_zly (i INTEGER);\nALTER TABLE osoby ADD o_nowa INTEGER;\n"
                        "ALTER TABLE nie_ma_takiej ADD x INTEGER;\n")},
        {4, QStringLiteral("004_never.sql"), QStringLiteral("CREATE TABLE krok_nigdy (i INTEGER);\n")},
    };
    QStringList started;
    try {
        dbtools::ApplyUpgradeSteps(c, steps, [&](const dbtools::UpgradeStep& s) { started << s.name; });
        FAIL() << "a failing step passed";
    } catch (const dbtools::UpgradeError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("003_bad.sql"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("pozostaje w wersji 2"))) << e.what();
    }
    // The callback is told of a step before it runs, so the failing one is listed and the fourth
    // is not.
    EXPECT_EQ(started, (QStringList{QStringLiteral("002_good.sql"), QStringLiteral("003_bad.sql")}));
    EXPECT_EQ(dbtools::SchemaVersionOf(c), 2);
    // Names written without quotes are stored in capitals, which is why the lookups use KROK_DOBRY
    // for krok_dobry.
    const auto exists = [&](const char* table) {
        return c.selectValue(QStringLiteral("SELECT COUNT(*) FROM rdb$relations WHERE rdb$relation_name = :n"),
                             {{QStringLiteral("n"), QString::fromLatin1(table)}})
                   .toInt() == 1;
    };
    EXPECT_TRUE(exists("KROK_DOBRY"));
    EXPECT_FALSE(exists("KROK_ZLY"));
    EXPECT_FALSE(exists("KROK_NIGDY"));
    EXPECT_EQ(c.selectValue(QStringLiteral("SELECT COUNT(*) FROM rdb$relation_fields WHERE rdb$field_name = 'O_NOWA'"))
                  .toInt(),
              0);
}

TEST(UpgradeTest, AnUpgradeWaitsUntilNobodyElseIsAttached)
{
    QTemporaryDir dir;
    const db::ConnectionParams old = restoreOldParish(dir);
    // Without a step there would be no upgrade to refuse, and the expected error would not come.
    if (kSchemaVersion == 1)
        GTEST_SKIP() << "no upgrade step yet";
    db::Connection other;
    other.open(old);
    try {
        dbtools::UpgradeDatabase(old, dir.filePath(QStringLiteral("k.fbk.gz")));
        FAIL() << "upgraded under another attachment";
    } catch (const dbtools::UpgradeError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("inne stanowiska"))) << e.what();
    }
    // Closed before the version is read again; it must still be 1, as the refusal comes before any
    // step is applied.
    other.close();
    EXPECT_EQ(versionOf(old), 1);
}

TEST(UpgradeTest, TheToolUpgradesAndSaysWhereTheBackupIs)
{
    QTemporaryDir dir;
    const db::ConnectionParams old = restoreOldParish(dir);
    // No backup path is given here, so the tool picks one itself, and the output must name a place
    // in the database's own folder.
    const test::ProgramRun run = test::runProgram(QStringLiteral("olvex-db"), {QStringLiteral("upgrade"), old.database});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    if (kSchemaVersion > 1) {
        EXPECT_TRUE(run.out.contains(QStringLiteral("Kopia sprzed aktualizacji: ") + dir.path())) << run.out.toStdString();
    } else {
        EXPECT_TRUE(run.out.contains(QStringLiteral("nie trzeba"))) << run.out.toStdString();
    }
    EXPECT_EQ(versionOf(old), kSchemaVersion);
}

}  // namespace
