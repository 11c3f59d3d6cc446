// The change journal as the database writes it: triggers generated for every table, the
// login of the attachment, a journal nobody rewrites, and its seals.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "core/backup/backup.h"
#include "core/db/dberror.h"
#include "core/records/journal.h"
#include "core/records/records.h"
#include "dbcreate.h"
#include "journalcheck.h"
#include "journaltriggers.h"
#include "support/tempdatabase.h"

// Googletest finds this by argument-dependent lookup, so it must stand in the global namespace
// beside QString. Inside the anonymous namespace below it would be passed over, and a failed
// comparison would not print readable text.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using namespace olvex;

// Filled by position in rowsAfter, so the order of the members must follow the columns of the
// SELECT there.
struct JournalRow {
    QString user, workstation, table, key, operation;
    std::vector<TJournalValue> values;

    // Null means that the column was not journaled in this row, which the tests use as an answer
    // in itself. The pointer leads into values and lasts no longer than the row.
    const TJournalValue* value(const QString& column) const
    {
        for (const TJournalValue& v : values)
            if (v.column == column)
                return &v;
        return nullptr;
    }
};

// A family needs a parish locality.
void addLocality(db::Connection& d)
{
    // Inserts only into an empty table, so a second call on the same database adds nothing.
    if (d.selectValue(QStringLiteral("SELECT COUNT(*) FROM miejscowosci_parafii")).toInt() == 0)
        d.execute(QStringLiteral("INSERT INTO miejscowosci_parafii (mprf_id, mprf_nazwa, mprf_lp, mprf_f_aktualny) "
                                 "VALUES (900, 'Dębowa', 1, 1)"));
}

// One database serves the whole suite and its journal keeps growing, so a test notes lastId()
// first and then reads just the rows after it. Two connections are at work: program carries the
// login OLA and makes the changes, c() has none set here and mostly reads them back.
class Journal : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = std::make_unique<test::TempDatabase>();
        program = std::make_unique<db::Connection>();
        program->open(database->params());
        // The identity belongs to an attachment, so it can be set only once the connection is
        // open. Rows written over this connection then carry OLA.
        SetJournalIdentity(*program, QStringLiteral("OLA"));
        SetMainConnection(program.get());
        // kFamily picks its locality with MIN(mprf_id), which would be NULL with the table empty.
        addLocality(c());
    }
    static void TearDownTestSuite()
    {
        // The reverse of the setup: the global pointer goes before the connection it points to,
        // and the connection is closed before its database is removed.
        SetMainConnection(nullptr);
        program.reset();
        database.reset();
    }

    // A separate attachment from program, so it sees a change of program's only after that change
    // is committed.
    static db::Connection& c() { return database->connection(); }

    static qint64 lastId()
    {
        // An empty journal gives 0 instead of NULL, and rowsAfter(0) then returns the journal from
        // its first row.
        return c().selectValue(QStringLiteral("SELECT COALESCE(MAX(dz_id), 0) FROM dziennik_zmian")).toLongLong();
    }
    static std::vector<JournalRow> rowsAfter(qint64 id)
    {
        std::vector<JournalRow> rows;
        // Ordering by dz_id gives the rows in the order of the statements, on which the tests rely
        // when they index them. The operation is used twice: as a member and as the second
        // argument of the parser.
        for (const QVariantList& row : c().selectRows(
                 QStringLiteral("SELECT dz_uzytkownik, dz_stanowisko, dz_tabela, dz_klucz, dz_operacja, dz_wartosci "
                                "FROM dziennik_zmian WHERE dz_id > :id ORDER BY dz_id"),
                 {{QStringLiteral("id"), id}}))
            rows.push_back({row.at(0).toString(), row.at(1).toString(), row.at(2).toString(), row.at(3).toString(),
                            row.at(4).toString(), ParseJournalValues(row.at(5).toString(), row.at(4).toString())});
        return rows;
    }

    static inline std::unique_ptr<test::TempDatabase> database;
    static inline std::unique_ptr<db::Connection> program;  // as the program after the login
};

// Sets five columns, a number the insert test counts on: a column added here changes the expected
// 5 and 6 there.
const QString kFamily = QStringLiteral(
    "INSERT INTO rodziny (r_id, r_nazwisko, r_f_archiwum, r_a_mprf_id, r_a_nr_domu) "
    "VALUES (:id, 'Nowak', 0, (SELECT MIN(mprf_id) FROM miejscowosci_parafii), '1')");

TEST_F(Journal, AnInsertAnUpdateOfTwoColumnsAndADeleteLeaveOneRowEach)
{
    const qint64 before = lastId();
    program->execute(kFamily, {{QStringLiteral("id"), 9001}});
    // r_a_nr_domu is assigned its own value on purpose: being named in SET is not enough to be
    // journaled, the value has to differ.
    program->execute(QStringLiteral("UPDATE rodziny SET r_nazwisko = 'Nowak-Kos', r_a_tel = '12 345', "
                                    "r_a_nr_domu = r_a_nr_domu WHERE r_id = 9001"));
    program->execute(QStringLiteral("UPDATE rodziny SET r_nazwisko = r_nazwisko WHERE r_id = 9001"));  // no change
    program->execute(QStringLiteral("DELETE FROM rodziny WHERE r_id = 9001"));

    const std::vector<JournalRow> rows = rowsAfter(before);
    // Four statements, three rows: the update that changed nothing left none. ASSERT stops the
    // test here, since the indexing below needs the three rows.
    ASSERT_EQ(rows.size(), 3u);
    const QStringList operations{JournalOperation::Insert, JournalOperation::Update, JournalOperation::Delete};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(operations.at(static_cast<int>(i)).toStdString());
        EXPECT_EQ(rows[i].operation, operations.at(static_cast<int>(i)));
        EXPECT_EQ(rows[i].user, QStringLiteral("OLA"));
        // The name depends on the machine running the test, so it is only required not to be
        // empty.
        EXPECT_FALSE(rows[i].workstation.isEmpty());
        EXPECT_EQ(rows[i].table, QStringLiteral("rodziny"));
        EXPECT_EQ(rows[i].key, QStringLiteral("9001"));
    }
    // The insert: the row's every column that is not empty.
    ASSERT_TRUE(rows[0].value(QStringLiteral("r_nazwisko")));
    EXPECT_EQ(rows[0].value(QStringLiteral("r_nazwisko"))->newValue, QVariant(QStringLiteral("Nowak")));
    EXPECT_FALSE(rows[0].value(QStringLiteral("r_a_tel")));
    // r_id, r_nazwisko, r_f_archiwum, r_a_mprf_id and r_a_nr_domu. The 0 in r_f_archiwum counts as
    // a value, only NULL is left out.
    EXPECT_EQ(rows[0].values.size(), 5u);
    // The update: only the two columns that changed, old and new.
    ASSERT_EQ(rows[1].values.size(), 2u);
    EXPECT_EQ(rows[1].value(QStringLiteral("r_nazwisko"))->oldValue, QVariant(QStringLiteral("Nowak")));
    EXPECT_EQ(rows[1].value(QStringLiteral("r_nazwisko"))->newValue, QVariant(QStringLiteral("Nowak-Kos")));
    // The telephone was never set before the update, so its old value comes back as a null
    // QVariant, not as an empty text.
    EXPECT_TRUE(rows[1].value(QStringLiteral("r_a_tel"))->oldValue.isNull());
    EXPECT_EQ(rows[1].value(QStringLiteral("r_a_tel"))->newValue, QVariant(QStringLiteral("12 345")));
    // The delete: the whole row as it was.
    EXPECT_EQ(rows[2].values.size(), 6u);
    // The six values are the five of the insert and r_a_tel, which the update filled in between.
    EXPECT_EQ(rows[2].value(QStringLiteral("r_nazwisko"))->oldValue, QVariant(QStringLiteral("Nowak-Kos")));
    // Values are kept as text, so even the integer key is compared with a string.
    EXPECT_EQ(rows[2].value(QStringLiteral("r_id"))->oldValue, QVariant(QStringLiteral("9001")));
}

TEST_F(Journal, AChangeWithoutTheProgramsLoginIsJournaledAsItsDatabaseUser)
{
    // A fresh connection on which SetJournalIdentity is never called, so the trigger has just the
    // database user to record.
    db::Connection script;  // as isql or another program would
    script.open(database->params());
    const qint64 before = lastId();
    script.execute(QStringLiteral("UPDATE app_users SET au_note = 'z isql' WHERE au_id = 1"));
    const std::vector<JournalRow> rows = rowsAfter(before);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].user, QStringLiteral("SYSDBA"));
    EXPECT_EQ(rows[0].table, QStringLiteral("app_users"));
}

TEST_F(Journal, TextsComeBackWholeAndPasswordsStayOut)
{
    // Holds what could break the stored format: quotes, a backslash followed by the letter n, a
    // real line feed, a path with a backslash and a CR LF at the end.
    const QString awkward = QStringLiteral("Zażółć 'gęślą' jaźń\\n\nC:\\parafia\r\n");
    const qint64 before = lastId();
    // The text has 34 characters, so left(100) cuts nothing, and the check below can compare with
    // the whole of it. Lengthened past 100, it would no longer match.
    program->execute(QStringLiteral("UPDATE app_users SET au_note = :note, au_pw = 'tajne' WHERE au_id = 1"),
                     {{QStringLiteral("note"), awkward.left(100)}});
    program->execute(kFamily, {{QStringLiteral("id"), 9002}});
    // 34 characters 2000 times over make 68,000, with an escape in each repetition, so a cut or a
    // badly joined piece anywhere shows in the comparison.
    program->execute(QStringLiteral("UPDATE rodziny SET r_uwagi = :memo WHERE r_id = 9002"),
                     {{QStringLiteral("memo"), awkward.repeated(2000)}});  // longer than a text variable
    const std::vector<JournalRow> rows = rowsAfter(before);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].value(QStringLiteral("au_note"))->newValue, QVariant(awkward));
    // A changed password leaves its column name in the journal, so one can see that it was
    // changed, but a fixed text stands in for the value.
    const TJournalValue* password = rows[0].value(QStringLiteral("au_pw"));
    ASSERT_TRUE(password);
    EXPECT_TRUE(password->hidden);
    EXPECT_EQ(password->newValue, QVariant(QStringLiteral("(ukryte)")));
    EXPECT_EQ(rows[2].value(QStringLiteral("r_uwagi"))->newValue, QVariant(awkward.repeated(2000)));
    // Quotes and backslashes are doubled, while line feed and CR become \n and \r. The typed
    // backslash and n thus turn into \\n and stay distinct from a real line feed, \n.
    EXPECT_EQ(JournalToken(awkward),
              QStringLiteral("'Zażółć ''gęślą'' jaźń\\\\n\\nC:\\\\parafia\\r\\n'"));
}

TEST_F(Journal, NobodyChangesOrDeletesAJournalRow)
{
    // Makes sure that there is a journal row to attack: Firebird's triggers fire per row, so an
    // UPDATE or DELETE on an empty table would pass without an error.
    program->execute(QStringLiteral("UPDATE app_users SET au_note = 'x' WHERE au_id = 1"));
    // The order matters for the same reason: the seal has to be inserted before the last two
    // statements try to change and delete it.
    for (const char* sql : {"UPDATE dziennik_zmian SET dz_uzytkownik = 'EWA'", "DELETE FROM dziennik_zmian",
                            "INSERT INTO dziennik_pieczecie VALUES (1, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, 0, 'x')",
                            "UPDATE dziennik_pieczecie SET dp_liczba = 0", "DELETE FROM dziennik_pieczecie"}) {
        SCOPED_TRACE(sql);
        const QString statement = QString::fromUtf8(sql);
        if (statement.startsWith(QLatin1String("INSERT"))) {
            c().execute(statement);  // a seal may be written, not changed afterwards
            continue;
        }
        try {
            c().execute(statement);
            ADD_FAILURE() << "not refused";
        } catch (const db::DbError& e) {
            // The text of the message is checked too, so that a DbError from another cause, such
            // as a mistyped column, does not pass for a refusal.
            EXPECT_TRUE(e.message().contains(QStringLiteral("Wpisów dziennika zmian nie można zmieniać ani usuwać")))
                << e.message().toStdString();
        }
    }
    EXPECT_GT(lastId(), 0);
}

// A table added by a later step is journaled once the schema is finished again; finishing
// twice changes nothing; a table dropped takes its trigger along.
TEST_F(Journal, EveryTableOfTheSchemaAsItStandsIsJournaled)
{
    // This test alters the schema, so it keeps away from the database shared by the suite.
    test::TempDatabase own;
    db::Connection& d = own.connection();
    d.executeRaw(QStringLiteral("CREATE TABLE proba_dziennika (pd_id INTEGER NOT NULL PRIMARY KEY, pd_opis VARCHAR(40))"));
    dbtools::finishSchema(d);
    // Takes the source along with the name, so the comparison after the second finishSchema also
    // notices a trigger rebuilt with a different body.
    const auto triggers = [&] {
        return d.selectRows(QStringLiteral("SELECT rdb$trigger_name, rdb$trigger_source FROM rdb$triggers "
                                           "WHERE rdb$trigger_name STARTING WITH 'DZ$' ORDER BY 1"));
    };
    const auto made = triggers();
    dbtools::finishSchema(d);
    EXPECT_EQ(triggers(), made);
    // Temporary tables (a search's results) keep nothing worth a journal.
    const int tables = d.selectValue(QStringLiteral("SELECT COUNT(*) FROM rdb$relations WHERE COALESCE(rdb$system_flag, 0) = 0 "
                                                    "AND rdb$view_blr IS NULL AND COALESCE(rdb$relation_type, 0) = 0")).toInt();
    EXPECT_EQ(made.size(), tables - 3);  // all but the journal, its seals and db_ver
    d.execute(QStringLiteral("INSERT INTO proba_dziennika VALUES (7, 'kwatera A')"));
    EXPECT_EQ(d.selectValue(QStringLiteral("SELECT dz_klucz FROM dziennik_zmian WHERE dz_tabela = 'proba_dziennika'")),
              QVariant(QStringLiteral("7")));
    d.executeRaw(QStringLiteral("DROP TABLE proba_dziennika"));
    // Finishing again after the drop must neither fail on the missing table nor bring its trigger
    // back, hence exactly one fewer than before.
    dbtools::finishSchema(d);
    EXPECT_EQ(triggers().size(), made.size() - 1);
}

TEST_F(Journal, ThePrintsAndExportsOfTheProgramAreJournaledAsSuch)
{
    const qint64 before = lastId();
    // No table is changed here, so no trigger fires: the row comes from this call. It takes no
    // connection, unlike the other calls in this suite, and the pair passed in is read back as a
    // new value.
    JournalRead(JournalOperation::Print, QStringLiteral("chrzty"), QStringLiteral("12"),
                {{QStringLiteral("wydruk"), QStringLiteral("Świadectwo chrztu")}});
    const std::vector<JournalRow> rows = rowsAfter(before);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].operation, JournalOperation::Print);
    EXPECT_EQ(rows[0].key, QStringLiteral("12"));
    EXPECT_EQ(rows[0].value(QStringLiteral("wydruk"))->newValue, QVariant(QStringLiteral("Świadectwo chrztu")));
}

TEST_F(Journal, TheJournalSurvivesABackupAndARestore)
{
    // Leaves at least one row, so that the comparison after the restore is not between two empty
    // journals.
    program->execute(QStringLiteral("UPDATE app_users SET au_note = 'przed kopią' WHERE au_id = 1"));
    const auto journal = [](db::Connection& d) {
        return d.selectRows(QStringLiteral("SELECT dz_id, dz_czas, dz_uzytkownik, dz_klucz, dz_wartosci FROM dziennik_zmian "
                                           "ORDER BY dz_id"));
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kopia.fbk.gz"));
    backup::BackupDatabase(database->params(), file);
    db::ConnectionParams restored = database->params();
    restored.database = dir.filePath(QStringLiteral("odtworzona.fdb"));
    // Two steps: the backup is first restored to a copy, and only the swap puts that copy at
    // restored.database, so the path is opened after both.
    const backup::RestoredCopy copy = backup::RestoreBeside(file, restored);
    backup::SwapInRestored(copy, restored);
    db::Connection again;
    again.open(restored);
    // Compared before anything is written to the restored database, ids and times included.
    EXPECT_EQ(journal(again), journal(c()));
    // Still guarded and still written.
    EXPECT_THROW(again.execute(QStringLiteral("DELETE FROM dziennik_zmian")), db::DbError);
    again.execute(QStringLiteral("UPDATE app_users SET au_note = 'po odtworzeniu' WHERE au_id = 1"));
    // The update went to the restored database alone, so its journal is now one row ahead of the
    // original, which shows that its triggers still fire.
    EXPECT_EQ(journal(again).size(), journal(c()).size() + 1);
}

// The seals catch a row removed past the triggers (an administrator with SYSDBA switching the
// guard off), and also one rewritten.
TEST_F(Journal, TheCheckFindsRowsRemovedOrRewrittenPastTheGuard)
{
    struct Case {
        const char* what;
        const char* tamper;
    };
    // The two cases strike at different seals: the oldest row falls under the first one, while the
    // latest row of rodziny is the change to Kos-Nowak, covered by the second.
    for (const Case& tampering : {Case{"removed", "DELETE FROM dziennik_zmian WHERE dz_id = (SELECT MIN(dz_id) FROM dziennik_zmian)"},
                                  Case{"rewritten", "UPDATE dziennik_zmian SET dz_uzytkownik = 'NIKT' "
                                                    "WHERE dz_id = (SELECT MAX(dz_id) FROM dziennik_zmian WHERE dz_tabela = 'rodziny')"}}) {
        SCOPED_TRACE(tampering.what);
        // A new database for each case, since the damage done to the journal stays in it and would
        // spoil the next round.
        test::TempDatabase own;
        db::Connection& d = own.connection();
        addLocality(d);
        d.execute(kFamily, {{QStringLiteral("id"), 1}});
        d.execute(QStringLiteral("UPDATE rodziny SET r_nazwisko = 'Kos' WHERE r_id = 1"));
        const dbtools::JournalCheck first = dbtools::CheckJournal(d);
        EXPECT_TRUE(first.problem.isEmpty()) << first.problem.toStdString();
        // CheckJournal also seals the rows not sealed so far. The insert and the update of the
        // family make two, and other rows journaled earlier may add to them, hence at least 2.
        EXPECT_GE(first.newlySealed, 2);
        // A new row for the second check to seal, which brings the seals to two.
        d.execute(QStringLiteral("UPDATE rodziny SET r_nazwisko = 'Kos-Nowak' WHERE r_id = 1"));
        const dbtools::JournalCheck second = dbtools::CheckJournal(d);
        EXPECT_TRUE(second.problem.isEmpty()) << second.problem.toStdString();
        EXPECT_EQ(second.seals, 2);
        // With the guard on, the statement below would be refused. It is switched back on before
        // the check, so the third result rests on the seals and not on the state of the trigger.
        d.executeRaw(QStringLiteral("ALTER TRIGGER dziennik_zmian_bez_zmian INACTIVE"));
        d.execute(QString::fromUtf8(tampering.tamper));
        d.executeRaw(QStringLiteral("ALTER TRIGGER dziennik_zmian_bez_zmian ACTIVE"));
        const dbtools::JournalCheck third = dbtools::CheckJournal(d);
        EXPECT_TRUE(third.problem.contains(QStringLiteral("nie zgadza się"))) << third.problem.toStdString();
    }
}

}  // namespace
