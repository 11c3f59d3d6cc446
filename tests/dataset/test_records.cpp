// Keys, numbers, filters and the failure messages of the record helpers, and what two
// workstations see when they work on one register at the same time.
#include <gtest/gtest.h>

#include <firebird/Interface.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>

#include "core/dataset/dataset.h"
#include "core/db/clientenv.h"
#include "core/db/dberror.h"
#include "core/records/records.h"
#include "core/text/formats.h"
#include "fixture.h"

using namespace olvex;

namespace {

// Runs the record helpers against a real Firebird database that the whole suite shares. Tables and
// generators are created once; both tables are emptied before each test, while generator values
// carry on from test to test. Helpers such as NextLp and NewId take no connection argument, so
// SetUp names the main connection before a test calls them. The last two tests open a second
// connection with the same parameters and let the two sides collide, first on a unique key and
// then on a locked row.
class RecordsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = std::make_unique<DatasetDb>();
        auto& c = db->connection();
        c.execute(QStringLiteral("CREATE TABLE slownik (s_id INTEGER NOT NULL PRIMARY KEY, s_nazwa VARCHAR(20), "
                                 "s_lp INTEGER, s_f_aktualny SMALLINT NOT NULL)"));
        c.execute(QStringLiteral("CREATE GENERATOR g_slownik"));
        // uq_ksiega is what turns two rows with the same year and number into a duplicate key
        // error; the test with two workstations depends on it.
        c.execute(QStringLiteral("CREATE TABLE ksiega (k_id INTEGER NOT NULL PRIMARY KEY, k_rok INTEGER NOT NULL, "
                                 "k_lp INTEGER NOT NULL, k_opis VARCHAR(40), CONSTRAINT uq_ksiega UNIQUE (k_rok, k_lp))"));
        c.execute(QStringLiteral("CREATE GENERATOR g_ksiega"));
    }
    static void TearDownTestSuite() { db.reset(); }
    void SetUp() override
    {
        db->connection().execute(QStringLiteral("DELETE FROM slownik"));
        db->connection().execute(QStringLiteral("DELETE FROM ksiega"));
        // The after-insert handler of registerOn points the main connection at its own connection,
        // which may end with its test, so it is set back here each time.
        SetMainConnection(&db->connection());
        messages.install();
    }

    void addEntry(int id, int lp, int active, const QString& name = QStringLiteral("x"))
    {
        // The INSERT names no columns, so the values must follow the table's order: id, name,
        // order number, flag. The function's own parameters come in a different order.
        db->connection().execute(QStringLiteral("INSERT INTO slownik VALUES (:id, :n, :lp, :a)"),
                                 {{QStringLiteral("id"), id}, {QStringLiteral("n"), name}, {QStringLiteral("lp"), lp},
                                  {QStringLiteral("a"), active}});
    }

    // A register list as a workstation holds it: numbering per year in its after-insert.
    std::unique_ptr<Dataset> registerOn(db::Connection& connection)
    {
        auto d = std::make_unique<Dataset>(&connection);
        d->setSql(QStringLiteral("SELECT * FROM ksiega"));
        d->setInsertSql(QStringLiteral("INSERT INTO ksiega VALUES (:k_id, :k_rok, :k_lp, :k_opis)"));
        d->setModifySql(QStringLiteral("UPDATE ksiega SET k_rok = :k_rok, k_lp = :k_lp, k_opis = :k_opis WHERE k_id = :OLD_k_id"));
        // The handler keeps a reference to the connection, so the connection must outlive the
        // returned Dataset. The tests declare it first, which destroys it last.
        d->afterInsert = [&connection](Dataset& ds) {
            // A generator hands each caller a different key, so two registers adding at once can
            // clash on year and number but not on k_id.
            ds.setValue(QStringLiteral("k_id"), GenId(QStringLiteral("g_ksiega"), 1, connection));
            ds.setValue(QStringLiteral("k_rok"), 2026);
            // NextNumberInYear takes no connection, so the main one is switched first; otherwise a
            // register could count its numbers through the other workstation's connection.
            SetMainConnection(&connection);
            ds.setValue(QStringLiteral("k_lp"),
                        NextNumberInYear(QStringLiteral("k_lp"), QStringLiteral("k_rok"), 2026, QStringLiteral("ksiega")));
        };
        SetEntityNames(d.get(), QStringLiteral("Pozycji Księgi"), QStringLiteral("Pozycja Księgi"));
        d->open();
        return d;
    }

    static std::unique_ptr<DatasetDb> db;
    RecordedMessages messages;
};

std::unique_ptr<DatasetDb> RecordsTest::db;

TEST_F(RecordsTest, OrderNumbersAndRegisterNumbers)
{
    const auto nextLp = [] { return NextLp(QStringLiteral("s_lp"), QStringLiteral("slownik")); };
    // An empty table gives 10, and after that the result is the highest order number plus ten: 10
    // gives 20, and 35 gives 45 rather than a rounded 40.
    EXPECT_EQ(nextLp(), 10);
    addEntry(1, 10, 1);
    EXPECT_EQ(nextLp(), 20);
    db->connection().execute(QStringLiteral("UPDATE slownik SET s_lp = 35"));
    EXPECT_EQ(nextLp(), 45);

    const auto next = [](int year) {
        return NextNumberInYear(QStringLiteral("k_lp"), QStringLiteral("k_rok"), year, QStringLiteral("ksiega"));
    };
    EXPECT_EQ(next(2026), 1);
    // Numbers 1 to 7 are taken in 2026, so the next is 8, while 2025 has no rows and still starts
    // at 1.
    for (int lp = 1; lp <= 7; ++lp)
        db->connection().execute(QStringLiteral("INSERT INTO ksiega VALUES (:id, 2026, :lp, NULL)"),
                                 {{QStringLiteral("id"), lp}, {QStringLiteral("lp"), lp}});
    EXPECT_EQ(next(2026), 8);
    EXPECT_EQ(next(2025), 1);

    // Generators are not reset between tests, so the checks are relative to the first key: a step
    // of 5 gives first + 5, and the following NewId adds one more.
    const int first = NewId(QStringLiteral("g_slownik"));
    EXPECT_EQ(GenId(QStringLiteral("g_slownik"), 5, db->connection()), first + 5);
    EXPECT_EQ(NewId(QStringLiteral("g_slownik")), first + 6);
}

TEST_F(RecordsTest, DefaultEntryIsTheFirstActiveByOrderNumber)
{
    const auto defaultId = [] {
        return DefaultEntryId(QStringLiteral("s_id"), QStringLiteral("s_lp"), QStringLiteral("s_f_aktualny"),
                              QStringLiteral("slownik"));
    };
    // Zero means that there is no default, both for an empty table and for one whose sole entry is
    // inactive.
    EXPECT_EQ(defaultId(), 0);
    addEntry(1, 5, 0);
    EXPECT_EQ(defaultId(), 0);
    // Keys and order numbers run in opposite directions, so picking by the lowest key would give 2
    // instead of 3. Entry 1 has the lowest order number of all but is passed over as inactive.
    addEntry(2, 30, 1);
    addEntry(3, 10, 1);
    EXPECT_EQ(defaultId(), 3);
    // The key column is passed as the name column, so the list shows the order directly: 3 (order
    // number 10) comes before 2 (order number 30).
    EXPECT_EQ(FillActiveNames(QStringLiteral("slownik"), QStringLiteral("s_id"), QStringLiteral("s_lp"),
                              QStringLiteral("s_f_aktualny")),
              (QStringList{QStringLiteral("3"), QStringLiteral("2")}));
}

TEST_F(RecordsTest, ActiveFilterModes)
{
    addEntry(1, 10, 1, QStringLiteral("aktywny"));
    addEntry(2, 20, 0, QStringLiteral("nieaktywny"));
    Dataset d(&db->connection());
    d.setSql(QStringLiteral("SELECT * FROM slownik WHERE (s_f_aktualny = :f_aktualny_1) OR (s_f_aktualny = :f_aktualny_2)"));
    struct Case {
        int mode;
        int rows;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {7, 2} /* changes nothing: the previous mode stays */};
    // The order of the cases matters: mode 7 expects two rows because mode 3 ran just before it
    // and its parameters are still in place.
    for (const Case& c : cases) {
        SetActiveFilter(&d, c.mode);
        d.close();
        d.open();
        EXPECT_EQ(d.rowCount(), c.rows) << "mode " << c.mode;
        // Modes 1 and 2 both give one row, so the count can't tell them apart; the name shows that
        // the inactive entry was picked.
        if (c.mode == 2) {
            EXPECT_EQ(d.text(QStringLiteral("s_nazwa")), QStringLiteral("nieaktywny"));
        }
    }
}

TEST_F(RecordsTest, FlagAndDateTexts)
{
    struct Case {
        QVariant flag;
        QString plusMinus, minusPlus, takNie;
    } cases[] = {
        {1, QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("Tak")},
        {0, QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("Nie")},
        {QVariant(), QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("Nie")},
    };
    // A null flag reads the same as 0 in all three helpers.
    for (const Case& c : cases) {
        EXPECT_EQ(PlusMinus(c.flag), c.plusMinus);
        EXPECT_EQ(MinusPlus(c.flag), c.minusPlus);
        EXPECT_EQ(TakNie(c.flag), c.takNie);
    }
    // Midnight on 30 December 1899 counts as no date and gives the fallback text. For a real date
    // the time is shown unless it is midnight.
    EXPECT_EQ(DateOrText(QStringLiteral("brak"), QDateTime(QDate(1899, 12, 30), QTime(0, 0))), QStringLiteral("brak"));
    EXPECT_EQ(DateOrText(QStringLiteral("brak"), QDateTime(QDate(2026, 3, 5), QTime(0, 0))), QStringLiteral("05.03.2026"));
    EXPECT_EQ(DateOrText(QStringLiteral("brak"), QDateTime(QDate(2026, 3, 5), QTime(9, 30))),
              QStringLiteral("05.03.2026 09:30:00"));
}

TEST(Formats, MoneyHasThousandsSeparatedFromFourDigits)
{
    // The separator comes from Qt's own locale data, so the expected texts follow whichever space
    // character that data uses.
    const QString sep = QLocale(QLocale::Polish).groupSeparator();
    struct Case {
        double value;
        QString format, expected;
    } cases[] = {
        {0, QStringLiteral(",0.00"), QStringLiteral("0,00")},
        {123, QStringLiteral(",0.00"), QStringLiteral("123,00")},
        {1234.5, QStringLiteral(",0.00"), QStringLiteral("1") + sep + QStringLiteral("234,50")},
        {-1234.5, QStringLiteral(",0.00"), QStringLiteral("-1") + sep + QStringLiteral("234,50")},
        {1234567.891, QStringLiteral(",0.00"), QStringLiteral("1") + sep + QStringLiteral("234") + sep + QStringLiteral("567,89")},
        {-999, QStringLiteral(",0.00"), QStringLiteral("-999,00")},
        {1234.56, QStringLiteral("0.0"), QStringLiteral("1234,6")},
        {4.25, QStringLiteral("0.0"), QStringLiteral("4,3")},
    };
    // The comma in the format turns grouping on, and the zeros after the point set the decimals. A
    // half rounds away from zero: 4.25 becomes 4,3, where rounding to even would give 4,2.
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.format), c.expected) << c.value << " " << c.format.toStdString();
}

TEST_F(RecordsTest, StateHelpersDoNothingInTheWrongState)
{
    addEntry(1, 10, 1);
    Dataset d(&db->connection());
    d.setSql(QStringLiteral("SELECT * FROM slownik"));
    d.setDeleteSql(QStringLiteral("DELETE FROM slownik WHERE s_id = :OLD_s_id"));
    // The dataset is still closed here; the later call repeats the check when it is open but not
    // being edited.
    EXPECT_NO_THROW(PostIfEditing(&d));
    EXPECT_NO_THROW(CancelIfEditing(&d));
    OpenIfClosed(&d);
    EXPECT_NO_THROW(PostIfEditing(&d));

    // The reply is set before the call because the question is asked and answered inside
    // DeleteWithConfirm.
    messages.answer(false);
    EXPECT_FALSE(DeleteWithConfirm(&d));
    EXPECT_EQ(messages.last().title, QStringLiteral("Decyzja"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Usunąć bieżący zapis?"));
    EXPECT_EQ(d.rowCount(), 1);
    messages.answer(true);
    EXPECT_TRUE(DeleteWithConfirm(&d));
    EXPECT_TRUE(d.isEmpty());
    EXPECT_NO_THROW(RefreshAndRelocate(&d, QStringLiteral("s_id")));

    addEntry(5, 10, 1);
    addEntry(6, 20, 1);
    d.refresh();
    d.setSortedFields(QStringLiteral("s_id DESC"));
    ASSERT_TRUE(d.locate(QStringLiteral("s_id"), 5));
    addEntry(4, 30, 1);  // another workstation adds a row before it
    RefreshAndRelocate(&d, QStringLiteral("s_id"));
    EXPECT_EQ(d.value(QStringLiteral("s_id")).toInt(), 5);
}

TEST_F(RecordsTest, TwoWorkstationsTakingTheSameNumber)
{
    db::Connection second;
    second.open(db->params());
    auto first = registerOn(db->connection());
    auto other = registerOn(second);
    // Both entries start before either is saved, so each side counts an empty register and takes
    // number 1.
    first->append();
    other->append();
    EXPECT_EQ(first->value(QStringLiteral("k_lp")).toInt(), 1);
    EXPECT_EQ(other->value(QStringLiteral("k_lp")).toInt(), 1);  // numbers are taken when an entry starts
    first->setValue(QStringLiteral("k_opis"), QStringLiteral("pierwszy"));
    ASSERT_TRUE(first->post());

    other->setValue(QStringLiteral("k_opis"), QStringLiteral("drugi"));
    // A duplicate key makes post return false after showing a message, unlike the lock conflict in
    // the next test, which throws. The entry stays open with its typed values, so correcting the
    // number is enough to save it.
    EXPECT_FALSE(other->post());
    EXPECT_EQ(messages.last().text, QStringLiteral("Pozycja Księgi o takim kluczu już istnieje."));
    EXPECT_EQ(other->state(), DatasetState::Insert);
    EXPECT_EQ(other->text(QStringLiteral("k_opis")), QStringLiteral("drugi"));
    other->setValue(QStringLiteral("k_lp"), 2);  // the user corrects the number
    EXPECT_TRUE(other->post());
    EXPECT_EQ(second.selectValue(QStringLiteral("SELECT LIST(k_opis, ',') FROM (SELECT k_opis FROM ksiega ORDER BY k_lp)")).toString(),
              QStringLiteral("pierwszy,drugi"));
}

TEST_F(RecordsTest, LockConflictFailsAtOnce)
{
    db->connection().execute(QStringLiteral("INSERT INTO ksiega VALUES (1, 2026, 1, 'stary')"));
    db::Connection second;
    second.open(db->params());
    auto list = registerOn(second);

    // The first workstation holds the row in a transaction of its own, not yet committed.
    using namespace Firebird;
    db::PrepareClientEnvironment();
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_concurrency, isc_tpb_nowait};
    ITransaction* holder = db->connection().attachment()->startTransaction(&status, sizeof tpb, tpb);
    // The change is left uncommitted, so Firebird keeps the row locked against other transactions
    // until holder is rolled back.
    db->connection().attachment()->execute(&status, holder, 0, "UPDATE ksiega SET k_opis = 'trzymany' WHERE k_id = 1", 3,
                                           nullptr, nullptr, nullptr, nullptr);

    list->edit();
    list->setValue(QStringLiteral("k_opis"), QStringLiteral("nowy"));
    QElapsedTimer waited;
    waited.start();
    try {
        list->post();
        ADD_FAILURE() << "saved over a locked row";
    } catch (const db::DbError& e) {
        // Firebird may report this conflict in either wording, so both are accepted.
        EXPECT_TRUE(e.message().contains(QStringLiteral("lock conflict"), Qt::CaseInsensitive) ||
                    e.message().contains(QStringLiteral("update conflicts"), Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    EXPECT_LT(waited.elapsed(), 5000);  // sanity bound only: no waiting for the other transaction
    EXPECT_EQ(list->state(), DatasetState::Edit);
    // Ending the transaction frees the row. The failed post left the edit open, so the same change
    // can be posted again without retyping.
    holder->rollback(&status);
    status.dispose();
    EXPECT_TRUE(list->post());
}

}  // namespace
