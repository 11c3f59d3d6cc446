// The dataset layer on a real embedded database: saving through update statements,
// failures that leave the row in editing, sorting, searching, calculated fields,
// master and detail.
#include <gtest/gtest.h>

#include <QCollator>
#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <functional>
#include <limits>
#include <memory>

#include "core/dataset/dataset.h"
#include "core/dataset/datasetmodel.h"
#include "core/dataset/lookuptable.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/statement.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "core/text/decimal.h"
#include "fixture.h"

using namespace olvex;

namespace {

// An application for the tests whose rows arrive through the event loop, made only when
// none runs yet (most of these tests need none).
std::unique_ptr<QCoreApplication> EventLoopApplication()
{
    static int argc = 1;
    static char name[] = "test_dataset";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return nullptr;
    return std::make_unique<QCoreApplication>(argc, argv);
}

class DatasetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Constructing DatasetDb also makes it the main connection, and destroying it clears that
        // again, so it has to outlive the datasets the tests create.
        db = std::make_unique<DatasetDb>();
        auto& c = db->connection();
        // The column order matters: the INSERT in professions() and the one in addProfession give
        // their values by position, without a column list.
        c.execute(QStringLiteral("CREATE TABLE zawody_proba (zaw_id INTEGER NOT NULL PRIMARY KEY, zaw_nazwa VARCHAR(40) "
                                 "NOT NULL, zaw_lp INTEGER, zaw_f_aktualny SMALLINT NOT NULL, zaw_uwagi BLOB SUB_TYPE 1)"));
        // Created second because it references zawody_proba. The foreign key is what makes
        // deleting a profession fail while a person still has it.
        c.execute(QStringLiteral("CREATE TABLE ludzie_proba (l_id INTEGER NOT NULL PRIMARY KEY, l_nazwisko VARCHAR(40), "
                                 "l_zaw_id INTEGER REFERENCES zawody_proba (zaw_id), l_dt DATE)"));
    }
    // A static member would otherwise live until the program ends; the reset here runs the
    // DatasetDb destructor, and with it the clearing of the main connection, at the end of the
    // suite.
    static void TearDownTestSuite() { db.reset(); }

    void SetUp() override
    {
        auto& c = db->connection();
        // People go first: the foreign key would refuse to delete a profession that a person left
        // by an earlier test still refers to.
        c.execute(QStringLiteral("DELETE FROM ludzie_proba"));
        c.execute(QStringLiteral("DELETE FROM zawody_proba"));
        // Empties the recorded messages, so that the counts in a test start from zero.
        messages.install();
    }

    // An editable dictionary-like query over zawody_proba.
    std::unique_ptr<Dataset> professions()
    {
        auto d = std::make_unique<Dataset>(&db->connection());
        d->setSql(QStringLiteral("SELECT * FROM zawody_proba WHERE zaw_f_aktualny = :f_aktualny_1 OR zaw_f_aktualny = :f_aktualny_2 "
                                 "ORDER BY zaw_id"));
        d->setInsertSql(QStringLiteral("INSERT INTO zawody_proba VALUES (:zaw_id, :zaw_nazwa, :zaw_lp, :zaw_f_aktualny, :zaw_uwagi)"));
        d->setModifySql(QStringLiteral("UPDATE zawody_proba SET zaw_id = :zaw_id, zaw_nazwa = :zaw_nazwa, zaw_lp = :zaw_lp, "
                                       "zaw_f_aktualny = :zaw_f_aktualny, zaw_uwagi = :zaw_uwagi WHERE zaw_id = :OLD_zaw_id"));
        d->setDeleteSql(QStringLiteral("DELETE FROM zawody_proba WHERE zaw_id = :OLD_zaw_id"));
        d->fieldDef(QStringLiteral("zaw_nazwa")).caption = QStringLiteral("Nazwa zawodu");
        d->fieldDef(QStringLiteral("zaw_nazwa")).required = true;
        d->addCalcField(QStringLiteral("clc_f_aktualny"), FieldType::String, QStringLiteral("Akt."), 1);
        d->calcFields = [](Dataset& ds) {
            ds.setValue(QStringLiteral("clc_f_aktualny"), PlusMinus(ds.value(QStringLiteral("zaw_f_aktualny"))));
        };
        SetEntityNames(d.get(), QStringLiteral("Zawodu"), QStringLiteral("Zawód"));
        SetActiveFilter(d.get(), 3);
        return d;
    }

    // Inserts past any dataset. zaw_lp is ten times the id (id 3 gets 30), so sorting by zaw_lp is
    // the same as sorting by insertion number; the memo is null.
    void addProfession(int id, const QString& name, int active = 1)
    {
        db->connection().execute(QStringLiteral("INSERT INTO zawody_proba VALUES (:id, :n, :lp, :a, NULL)"),
                                 {{QStringLiteral("id"), id}, {QStringLiteral("n"), name}, {QStringLiteral("lp"), id * 10},
                                  {QStringLiteral("a"), active}});
    }

    // A person of ludzie_proba with a profession (null: none) and a date.
    void addPerson(int id, const QString& surname, const QVariant& profession, const QVariant& date = {})
    {
        // The values go in by position, in the column order of CREATE TABLE. A default QVariant
        // for profession or date is stored as null.
        db->connection().execute(QStringLiteral("INSERT INTO ludzie_proba VALUES (:id, :n, :z, :d)"),
                                 {{QStringLiteral("id"), id}, {QStringLiteral("n"), surname},
                                  {QStringLiteral("z"), profession}, {QStringLiteral("d"), date}});
    }

    // Reads one column in the list's current order without moving the cursor, so a test can check
    // the order and then still check the current row. A null comes out as an empty string, which
    // is why the expected lists use {} for it.
    QStringList column(const Dataset& d, const QString& field)
    {
        QStringList values;
        for (int row = 0; row < d.rowCount(); ++row)
            values << d.valueAt(row, d.fieldIndex(field)).toString();
        return values;
    }

    static std::unique_ptr<DatasetDb> db;
    RecordedMessages messages;
};

std::unique_ptr<DatasetDb> DatasetTest::db;

// Takes one row through update, insert, refresh and delete. After each save the result is checked
// with a direct query, because the dataset would show the typed values even if the statement had
// changed nothing.
TEST_F(DatasetTest, SavesThroughUpdateStatementsWithOldValues)
{
    addProfession(1, QStringLiteral("Rolnik"));
    auto d = professions();
    d->open();
    ASSERT_EQ(d->rowCount(), 1);
    // The handler has already run for a row that was just read: the flag is 1, so the sign is "+".
    EXPECT_EQ(d->text(QStringLiteral("clc_f_aktualny")), QStringLiteral("+"));

    // The key itself changes: the row is found by its old key.
    d->edit();
    // From here the row holds 7 as its key while its old value is still 1, which is the one the
    // UPDATE searches by.
    d->setValue(QStringLiteral("zaw_id"), 7);
    d->setValue(QStringLiteral("zaw_nazwa"), QStringLiteral("Górnik żółty"));
    // More than 65535 characters, and none of them ASCII: a length kept in 16 bits, or characters
    // confused with bytes, would bring the memo back with another size below.
    d->setValue(QStringLiteral("zaw_uwagi"), QString(70000, u'ą'));
    ASSERT_TRUE(d->post());
    auto& c = db->connection();
    EXPECT_EQ(c.selectValue(QStringLiteral("SELECT zaw_nazwa FROM zawody_proba WHERE zaw_id = 7")).toString(),
              QStringLiteral("Górnik żółty"));
    // Still one row: the key change was an update of row 1 and not an insert of a second row.
    EXPECT_EQ(c.selectValue(QStringLiteral("SELECT COUNT(*) FROM zawody_proba")).toInt(), 1);

    d->append();
    d->setValue(QStringLiteral("zaw_id"), 8);
    d->setValue(QStringLiteral("zaw_nazwa"), QStringLiteral("Kowal"));
    d->setValue(QStringLiteral("zaw_f_aktualny"), 0);
    ASSERT_TRUE(d->post());
    // The sign follows a value set by hand, not just one read from the database.
    EXPECT_EQ(d->text(QStringLiteral("clc_f_aktualny")), QStringLiteral("-"));

    // Reads the rows anew, so the memo checked below comes from the database and is not the string
    // typed above.
    d->refresh();
    EXPECT_EQ(d->rowCount(), 2);
    // remove() deletes the current row, so the cursor has to be on row 7 first; ASSERT stops the
    // test here rather than let it delete another one.
    ASSERT_TRUE(d->locate(QStringLiteral("zaw_id"), 7));
    EXPECT_EQ(d->text(QStringLiteral("zaw_uwagi")).size(), 70000);
    ASSERT_TRUE(d->remove());
    EXPECT_EQ(c.selectValue(QStringLiteral("SELECT COUNT(*) FROM zawody_proba")).toInt(), 1);
    // The list drops the row at once, without another refresh.
    EXPECT_EQ(d->rowCount(), 1);
}

TEST_F(DatasetTest, RequiredFieldKeepsTheRowInEditingWithWhatWasTyped)
{
    auto d = professions();
    d->open();
    d->append();
    d->setValue(QStringLiteral("zaw_id"), 3);
    d->setValue(QStringLiteral("zaw_nazwa"), QString());  // an empty text is no value
    d->setValue(QStringLiteral("zaw_f_aktualny"), 1);
    try {
        d->post();
        FAIL() << "saved without the required name";
    } catch (const DatasetError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Pole „Nazwa zawodu” musi być wypełnione."));
    }
    EXPECT_EQ(d->state(), DatasetState::Insert);
    EXPECT_EQ(d->value(QStringLiteral("zaw_id")).toInt(), 3);
    EXPECT_EQ(db->connection().selectValue(QStringLiteral("SELECT COUNT(*) FROM zawody_proba")).toInt(), 0);

    d->setValue(QStringLiteral("zaw_nazwa"), QStringLiteral("Stolarz"));
    EXPECT_TRUE(d->post());
}

// A grid's title is the field's caption even before the list is first read, also when the
// caption is given after the grid's columns.
TEST_F(DatasetTest, GridTitlesAreCaptionsBeforeTheFirstOpen)
{
    auto d = std::make_unique<Dataset>(&db->connection());
    d->setSql(QStringLiteral("SELECT * FROM zawody_proba"));
    DatasetModel model(d.get(), {{QStringLiteral("ZAW_NAZWA")}, {QStringLiteral("ZAW_LP"), QStringLiteral("Lp.")}});
    d->fieldDef(QStringLiteral("ZAW_NAZWA")).caption = QStringLiteral("Nazwa zawodu");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Nazwa zawodu"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Lp."));
}

// A detail made while its master is on a row lists that row's details at its first open.
TEST_F(DatasetTest, ADetailMadeUnderAMasterOnARowFollowsThatRow)
{
    // Rows of no table, so that no other test's rows move.
    auto& c = db->connection();
    auto master = std::make_unique<Dataset>(&c);
    master->setSql(QStringLiteral("SELECT 1 AS zaw_id FROM rdb$database UNION ALL SELECT 2 FROM rdb$database"));
    master->open();
    master->last();
    auto detail = std::make_unique<Dataset>(&c);
    detail->setSql(QStringLiteral("SELECT CAST(:id AS INTEGER) * 10 AS wartosc FROM rdb$database"));
    detail->setMaster(master.get(), QStringLiteral("ZAW_ID"), QStringLiteral("id"), QString());
    detail->open();
    ASSERT_EQ(detail->rowCount(), 1);
    EXPECT_EQ(detail->intValue(QStringLiteral("WARTOSC")), master->intValue(QStringLiteral("ZAW_ID")) * 10);
    EXPECT_FALSE(detail->isNull(QStringLiteral("WARTOSC"))) << "the master's row, not no row";
    master->first();
    EXPECT_EQ(detail->intValue(QStringLiteral("WARTOSC")), master->intValue(QStringLiteral("ZAW_ID")) * 10);
}

// There are two ways to fail. A duplicate key and a row still in use have a message of their own:
// it is shown and post() or remove() returns false. Other database errors are thrown to the
// caller. In both cases the dataset keeps its state and the typed values.
TEST_F(DatasetTest, FailuresShowTheirMessageAndLoseNothing)
{
    addProfession(1, QStringLiteral("Rolnik"));
    // This person is what makes the delete of profession 1 fail further down.
    addPerson(1, QStringLiteral("Nowak"), 1);
    auto d = professions();
    d->open();

    // A duplicate key: the nominative name, the row stays in insert with its values.
    d->append();
    // Key 1 is taken by "Rolnik", so the primary key refuses the insert.
    d->setValue(QStringLiteral("zaw_id"), 1);
    d->setValue(QStringLiteral("zaw_nazwa"), QStringLiteral("Drugi rolnik"));
    d->setValue(QStringLiteral("zaw_f_aktualny"), 1);
    EXPECT_FALSE(d->post());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Błąd zapisu do bazy danych"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Zawód o takim kluczu już istnieje."));
    EXPECT_EQ(d->state(), DatasetState::Insert);
    EXPECT_EQ(d->text(QStringLiteral("zaw_nazwa")), QStringLiteral("Drugi rolnik"));
    // The same insert goes on with a new key. The name is not typed again, so it has to have
    // survived the failed save.
    d->setValue(QStringLiteral("zaw_id"), 2);
    EXPECT_TRUE(d->post());

    // A row still referred to: the genitive name, the row stays.
    ASSERT_TRUE(d->locate(QStringLiteral("zaw_id"), 1));
    EXPECT_FALSE(d->remove());
    EXPECT_EQ(messages.last().title, QStringLiteral("Błąd usuwania zapisu"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Nie można usunąć Zawodu ponieważ jest w użyciu"));
    // Both rows are still listed and the cursor has not moved: a refused delete must not take the
    // row out of the list first.
    EXPECT_EQ(d->rowCount(), 2);
    EXPECT_EQ(d->value(QStringLiteral("zaw_id")).toInt(), 1);

    // Any other failure goes on to the general error display, the row stays in edit.
    d->edit();
    // One character more than VARCHAR(40) holds.
    d->setValue(QStringLiteral("zaw_nazwa"), QString(41, u'x'));
    EXPECT_THROW(d->post(), db::DbError);
    EXPECT_EQ(d->state(), DatasetState::Edit);
    EXPECT_EQ(d->text(QStringLiteral("zaw_nazwa")).size(), 41);
    // Cancelling after a failed save goes back to the values the row had before edit(), not to
    // those of the failed attempt.
    d->cancel();
    EXPECT_EQ(d->text(QStringLiteral("zaw_nazwa")), QStringLiteral("Rolnik"));
}

// In Polish a letter with a mark is a letter of its own that follows the plain one: "Azja" comes
// before "Ąbek" and "Sowa" before "Śliwa". Ignoring the marks would turn both pairs round, and
// comparing character codes would put "Ąbek" after "Zając".
TEST_F(DatasetTest, SortsThePolishWay)
{
    const QStringList names{QStringLiteral("Żak"), QStringLiteral("Zając"), QStringLiteral("Ćwik"),
                            QStringLiteral("Cebula"), QStringLiteral("Łoś"), QStringLiteral("Lis"),
                            QStringLiteral("Śliwa"), QStringLiteral("Sowa"), QStringLiteral("Ąbek"),
                            QStringLiteral("Azja")};
    // Ids run from 1 in the order of the list, and zaw_lp with them, so "zaw_lp DESC" must give
    // this list backwards: "Azja" with 100 first, "Żak" with 10 last.
    for (int i = 0; i < names.size(); ++i)
        addProfession(i + 1, names[i]);
    auto d = professions();
    d->open();
    struct Case {
        QString spec;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("zaw_nazwa"),
         {QStringLiteral("Azja"), QStringLiteral("Ąbek"), QStringLiteral("Cebula"), QStringLiteral("Ćwik"),
          QStringLiteral("Lis"), QStringLiteral("Łoś"), QStringLiteral("Sowa"), QStringLiteral("Śliwa"),
          QStringLiteral("Zając"), QStringLiteral("Żak")}},
        {QStringLiteral("zaw_nazwa DESC"),
         {QStringLiteral("Żak"), QStringLiteral("Zając"), QStringLiteral("Śliwa"), QStringLiteral("Sowa"),
          QStringLiteral("Łoś"), QStringLiteral("Lis"), QStringLiteral("Ćwik"), QStringLiteral("Cebula"),
          QStringLiteral("Ąbek"), QStringLiteral("Azja")}},
        {QStringLiteral("zaw_lp DESC"),
         {QStringLiteral("Azja"), QStringLiteral("Ąbek"), QStringLiteral("Sowa"), QStringLiteral("Śliwa"),
          QStringLiteral("Lis"), QStringLiteral("Łoś"), QStringLiteral("Cebula"), QStringLiteral("Ćwik"),
          QStringLiteral("Zając"), QStringLiteral("Żak")}},
    };
    for (const Case& c : cases) {
        // The dataset stays open throughout; each sort starts from the order the previous case
        // left.
        d->setSortedFields(c.spec);
        EXPECT_EQ(column(*d, QStringLiteral("zaw_nazwa")), c.expected) << c.spec.toStdString();
    }
    // The cursor stays on its row across a re-sort; a bookmark finds it too.
    ASSERT_TRUE(d->locate(QStringLiteral("zaw_nazwa"), QStringLiteral("Łoś")));
    // Taken before the re-sort and used after first() has moved the cursor away, so it has to
    // identify the row across a change of order.
    const auto mark = d->bookmark();
    d->setSortedFields(QStringLiteral("zaw_nazwa"));
    EXPECT_EQ(d->text(QStringLiteral("zaw_nazwa")), QStringLiteral("Łoś"));
    d->first();
    ASSERT_TRUE(d->gotoBookmark(mark));
    EXPECT_EQ(d->text(QStringLiteral("zaw_nazwa")), QStringLiteral("Łoś"));
}

// A sort by one whole-number key: nulls first ascending and last descending, negative
// numbers before positive ones, and rows of equal keys in the order they had before.
TEST_F(DatasetTest, OneNumberKeySortKeepsTiesInTheirOrder)
{
    const std::vector<std::pair<int, QVariant>> rows{{1, 5}, {2, QVariant()}, {3, -7}, {4, 5}, {5, 300000},
                                                     {6, QVariant()}, {7, -7}, {8, 0}, {9, 5}};
    for (const auto& [id, lp] : rows)
        db->connection().execute(QStringLiteral("INSERT INTO zawody_proba VALUES (:id, :n, :lp, 1, NULL)"),
                                 {{QStringLiteral("id"), id}, {QStringLiteral("n"), QStringLiteral("Z%1").arg(10 - id)},
                                  {QStringLiteral("lp"), lp}});
    Dataset d(&db->connection());
    d.setSql(QStringLiteral("SELECT * FROM zawody_proba"));
    d.open();
    struct Case {
        const char* order;
        QStringList ids;
    } cases[] = {
        // from the order of the names (Z1 .. Z9: ids 9 .. 1)
        {"ZAW_LP", {"6", "2", "7", "3", "8", "9", "4", "1", "5"}},
        {"ZAW_LP DESC", {"5", "9", "4", "1", "8", "7", "3", "6", "2"}},
    };
    for (const Case& c : cases) {
        d.setSortedFields(QStringLiteral("ZAW_NAZWA"));
        d.setSortedFields(QString::fromLatin1(c.order));
        EXPECT_EQ(column(d, QStringLiteral("ZAW_ID")), c.ids) << c.order;
    }
}

// A long list read in slices (here 100 rows a slice): the first rows are there at open, the
// rest arrive between the event loop's turns at the end of the order, and the model follows;
// a sort by numbers given before the open is the select's own ORDER BY, so the rows arrive
// in it; a sort by text reads everything at open.
TEST_F(DatasetTest, SlicedReadShowsTheFirstRowsAndAppendsTheRest)
{
    const auto app = EventLoopApplication();  // the slices are read from the event loop
    auto& c = db->connection();
    c.executeRaw(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 450) DO BEGIN "
                             "INSERT INTO ludzie_proba VALUES (:i, 'N' || :i, NULL, DATEADD(:i DAY TO DATE '2000-01-01')); "
                             "i = i + 1; END END"));
    Dataset::SetSliceRowLimit(100);
    struct Case {
        const char* sort;
        bool slices;
        int firstId;  // of the first row
        int lastId;
    } cases[] = {
        {"", true, 0, 0},  // as the table gives them
        {"L_ID DESC", true, 450, 1},
        {"L_DT", true, 1, 450},
        {"L_NAZWISKO", false, 1, 99},  // N1, N10, N100, ... N99
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sort);
        Dataset d(&c);
        d.setSql(QStringLiteral("SELECT * FROM ludzie_proba"));
        d.setReadInSlices(true);
        d.setSortedFields(QString::fromLatin1(k.sort));
        DatasetModel model(&d);
        int finished = 0;
        QObject::connect(&d, &Dataset::readFinished, [&] { ++finished; });
        d.open();
        EXPECT_EQ(d.isReading(), k.slices);
        EXPECT_EQ(d.rowCount(), k.slices ? 100 : 450);
        EXPECT_EQ(model.rowCount(), d.rowCount());
        EXPECT_EQ(d.currentRow(), 0);
        if (k.firstId) {
            EXPECT_EQ(d.value(QStringLiteral("L_ID")).toInt(), k.firstId);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isReading(); }, 10000));
        EXPECT_EQ(finished, k.slices ? 1 : 0);
        ASSERT_EQ(d.rowCount(), 450);
        EXPECT_EQ(model.rowCount(), 450);
        if (k.lastId) {
            EXPECT_EQ(d.valueAt(449, d.fieldIndex(QStringLiteral("L_ID"))).toInt(), k.lastId);
        }
        EXPECT_EQ(d.currentRow(), 0);
    }
    Dataset::SetSliceRowLimit(0);
}

// A text field declared as ordered by the database (its Polish collation, close to the
// dataset's own) reads in slices as a sort by numbers does, and once every row has arrived the
// rows stand as the dataset's own sort orders them, the current row staying current: Polish
// letters of either case, hyphens, spaces, apostrophes, letters of other languages (which
// the two collations place apart), equal values, an empty text and nulls, ascending and
// descending, alone and with a second key.
TEST_F(DatasetTest, TextOrderedNearlyByTheDatabaseReadsInSlicesAndEndsInTheDatasetsOrder)
{
    const auto app = EventLoopApplication();  // the slices are read from the event loop
    const char* const surnames[] = {
        "zając",      "Zając",        "Żak",           "Źrebiec",  "Zawada",     "Łukasik",   "Lukas",  "Lis",
        "lis",        "Łoś",          "Nowak-Jeziorański", "Nowak Jeziorański", "Nowakowski", "Nowak", "Nowak",
        "de la Cruz", "De La Cruz",   "Delacroix",     "O'Brien",  "Obrien",     "Ćwik",      "Cwik",   "Czajka",
        "Ąbek",       "Abek",         "Ślusarz",       "Szulc",    "Müller",     "Muller",    "św. Jan", "Kowalska",
        "Kowalski",   "Kowalski",     "Kowalski",      "Ołówek",   "Olbrycht",   "Óbuch",     "Ęcki",   "Ecki",
        "Mäkinen",    "Mąka",         "Makowski",      "Göbel",    "Gółka",      "Gola",      "O-Neil", "O.Neil",
    };
    int id = 0;
    for (const char* surname : surnames) {
        ++id;
        addPerson(id, QString::fromUtf8(surname), {}, QDate(2000, 1, 1).addDays(id % 4));
    }
    for (int n = 0; n < 3; ++n) {
        ++id;
        addPerson(id, {}, {}, QDate(2000, 1, 1).addDays(n));  // no surname
    }
    db->connection().execute(QStringLiteral("INSERT INTO ludzie_proba VALUES (%1, '', NULL, NULL)").arg(++id));
    Dataset::SetSliceRowLimit(5);
    for (const char* order : {"L_NAZWISKO", "L_NAZWISKO DESC", "L_NAZWISKO; L_DT DESC", "L_DT; L_NAZWISKO DESC"}) {
        SCOPED_TRACE(order);
        // The sort fields of each row, the order itself (equal rows may stand either way).
        const auto keysOf = [&](const Dataset& d) {
            QStringList rows;
            for (int row = 0; row < d.rowCount(); ++row) {
                QString keys = d.displayText(row, d.fieldIndex(QStringLiteral("L_NAZWISKO")));
                if (QByteArray(order).contains(';'))
                    keys += u' ' + d.displayText(row, d.fieldIndex(QStringLiteral("L_DT")));
                rows << keys;
            }
            return rows.join(u'|').toStdString();
        };
        Dataset whole(&db->connection());  // read at once and sorted here
        whole.setSql(QStringLiteral("SELECT * FROM ludzie_proba"));
        whole.setSortedFields(QString::fromLatin1(order));
        whole.open();

        Dataset d(&db->connection());
        d.setSql(QStringLiteral("SELECT * FROM ludzie_proba"));
        d.setOrderedInDatabase(QStringLiteral("L_NAZWISKO"), QStringLiteral("l_nazwisko"));
        d.setReadInSlices(true);
        d.setSortedFields(QString::fromLatin1(order));
        DatasetModel model(&d);
        d.open();
        EXPECT_TRUE(d.isReading());
        EXPECT_EQ(d.rowCount(), 5);
        d.moveTo(3);
        const int current = d.intValue(QStringLiteral("L_ID"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d.isReading(); }, 10000));
        ASSERT_EQ(d.rowCount(), id);
        EXPECT_EQ(model.rowCount(), id);
        EXPECT_EQ(keysOf(d), keysOf(whole));
        EXPECT_EQ(d.intValue(QStringLiteral("L_ID")), current);
    }
    Dataset::SetSliceRowLimit(0);
}

// What needs every row while they are still arriving reads the rest at once first: a title
// click's sort, a search, the last row, an edit, an insert, a delete; a close drops the
// read and no slice runs after it.
TEST_F(DatasetTest, WhatNeedsEveryRowReadsTheRestFirst)
{
    const auto app = EventLoopApplication();  // the slices are read from the event loop
    auto& c = db->connection();
    c.executeRaw(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 300) DO BEGIN "
                             "INSERT INTO ludzie_proba VALUES (:i, 'N' || LPAD(:i, 3, '0'), NULL, NULL); "
                             "i = i + 1; END END"));
    Dataset::SetSliceRowLimit(50);
    // Either rows arriving in their order, or a first screen by a text order the database
    // gives nearly, shown while the whole list is read.
    for (const bool firstScreen : {false, true}) {
    SCOPED_TRACE(firstScreen ? "first screen" : "in order");
    const auto opened = [&] {
        auto d = std::make_unique<Dataset>(&c);
        if (firstScreen) {
            d->setSql(QStringLiteral("SELECT * FROM ludzie_proba"));
            d->setOrderedInDatabase(QStringLiteral("L_NAZWISKO"), QStringLiteral("l_nazwisko"));
            d->setSortedFields(QStringLiteral("L_NAZWISKO"));
        } else {
            d->setSql(QStringLiteral("SELECT * FROM ludzie_proba ORDER BY l_id"));
        }
        d->setUpdateTable(QStringLiteral("ludzie_proba"),
                          {QStringLiteral("L_ID"), QStringLiteral("L_NAZWISKO"), QStringLiteral("L_ZAW_ID"),
                           QStringLiteral("L_DT")},
                          QStringLiteral("L_ID"));
        d->setReadInSlices(true);
        d->open();
        EXPECT_TRUE(d->isReading());
        EXPECT_EQ(d->rowCount(), 50);
        return d;
    };
    struct Case {
        const char* what;
        std::function<void(Dataset&)> action;
        int rows;            // afterwards
        const char* current;  // surname of the current row afterwards
    } cases[] = {
        {"title click", [](Dataset& d) { d.setSortedFields(QStringLiteral("L_NAZWISKO DESC")); }, 300, "N001"},
        {"search", [](Dataset& d) { EXPECT_TRUE(d.locate(QStringLiteral("L_NAZWISKO"), QStringLiteral("N2"), {true, true})); },
         300, "N200"},
        {"last row", [](Dataset& d) { d.last(); }, 300, "N300"},
        {"edit",
         [](Dataset& d) {
             d.edit();
             d.setValue(QStringLiteral("L_NAZWISKO"), QStringLiteral("N001a"));
             EXPECT_TRUE(d.post());
         },
         300, "N001a"},
        {"insert",
         [](Dataset& d) {
             d.append();
             d.setValue(QStringLiteral("L_ID"), 301);
             d.setValue(QStringLiteral("L_NAZWISKO"), QStringLiteral("N301"));
             EXPECT_TRUE(d.post());
         },
         301, "N301"},
        {"delete", [](Dataset& d) { EXPECT_TRUE(d.remove()); }, 299, "N002"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto d = opened();
        k.action(*d);
        EXPECT_FALSE(d->isReading());
        EXPECT_EQ(d->rowCount(), k.rows);
        EXPECT_EQ(d->text(QStringLiteral("L_NAZWISKO")), QString::fromLatin1(k.current));
        if (QString::fromLatin1(k.what) == u"title click") {
            EXPECT_EQ(d->valueAt(1, d->fieldIndex(QStringLiteral("L_NAZWISKO"))).toString(), QStringLiteral("N299"));
        }
        // The database holds what the dataset says.
        EXPECT_EQ(c.selectValue(QStringLiteral("SELECT COUNT(*) FROM ludzie_proba")).toInt(), k.rows);
        d.reset();
        c.execute(QStringLiteral("DELETE FROM ludzie_proba WHERE l_id > 300"));
        c.execute(QStringLiteral("UPDATE OR INSERT INTO ludzie_proba VALUES (1, 'N001', NULL, NULL) MATCHING (l_id)"));
    }

    // A close while rows arrive: nothing is read after it, and the next open reads anew.
    auto d = opened();
    DatasetModel model(d.get());
    d->close();
    EXPECT_FALSE(d->isReading());
    QTest::qWait(100);
    EXPECT_EQ(d->rowCount(), 0);
    EXPECT_EQ(model.rowCount(), 0);
    d->open();
    EXPECT_EQ(d->rowCount(), 50);
    d->refresh();  // a refresh drops the rows still arriving and reads from the start
    EXPECT_EQ(d->rowCount(), 50);
    EXPECT_TRUE(d->isReading());
    // The first screen is the start of the whole list here: the views are not reset.
    int resets = 0;
    QObject::connect(d.get(), &Dataset::opened, [&] { ++resets; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !d->isReading(); }, 10000));  // rows come from the fetch's thread
    EXPECT_EQ(d->rowCount(), 300);
    EXPECT_EQ(model.rowCount(), 300);
    EXPECT_EQ(resets, 0);
    }
    Dataset::SetSliceRowLimit(0);
}

// The rows of a long list keep their order and number across the fetch's blocks (real block
// sizes here), while other statements of the same connection answer meanwhile.
TEST_F(DatasetTest, RowsArrivingInBlocksKeepTheirOrderAndNumber)
{
    const auto app = EventLoopApplication();  // the rows are taken from the event loop
    auto& c = db->connection();
    constexpr int kRows = 20000;
    c.executeRaw(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
                                "INSERT INTO ludzie_proba VALUES (:i, 'N' || :i, NULL, NULL); i = i + 1; END END")
                     .arg(kRows));
    Dataset d(&c);
    d.setSql(QStringLiteral("SELECT * FROM ludzie_proba"));
    d.setReadInSlices(true);
    d.setSortedFields(QStringLiteral("L_ID DESC"));
    DatasetModel model(&d);
    std::vector<std::pair<int, int>> arrivals;
    QObject::connect(&d, &Dataset::rowsArrived, [&](int first, int last) { arrivals.emplace_back(first, last); });
    d.open();
    ASSERT_TRUE(d.isReading());
    const int first = d.rowCount();
    EXPECT_GT(first, 30) << "a screenful at once";
    EXPECT_LT(first, kRows);
    EXPECT_EQ(c.selectValue(QStringLiteral("SELECT COUNT(*) FROM ludzie_proba")).toInt(), kRows);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isReading(); }, 20000));
    ASSERT_EQ(d.rowCount(), kRows);
    EXPECT_EQ(model.rowCount(), kRows);
    const int id = d.fieldIndex(QStringLiteral("L_ID"));
    int outOfOrder = 0;
    for (int row = 0; row < kRows; ++row)
        outOfOrder += d.valueAt(row, id).toInt() != kRows - row;
    EXPECT_EQ(outOfOrder, 0);
    // Each announcement follows the one before.
    int next = first;
    for (const auto& [from, to] : arrivals) {
        EXPECT_EQ(from, next);
        next = to + 1;
    }
    EXPECT_EQ(next, kRows);
}

// A read broken off while rows arrive leaves nothing running on the attachment (the fetch's
// cursor closed, its transaction rolled back: only the asking statement's transaction is
// left); a refresh reads anew from the start; a connection that closes under the read ends
// it with a message and keeps the rows that arrived.
TEST_F(DatasetTest, AReadBrokenOffLeavesNothingRunning)
{
    const auto app = EventLoopApplication();
    db->connection().executeRaw(
        QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 3000) DO BEGIN "
                       "INSERT INTO ludzie_proba VALUES (:i, 'N' || :i, NULL, NULL); i = i + 1; END END"));
    Dataset::SetSliceRowLimit(50);
    struct Case {
        const char* what;
        std::function<void(std::unique_ptr<Dataset>&, db::Connection&)> breakOff;
        int transactions;  // of the attachment afterwards, the asking one's included; 0: closed
        int rows;          // once the dust settled; -1: what arrived before, at least the first slice
        bool told;         // a message says the list is not whole
    } cases[] = {
        {"close", [](auto& d, auto&) { d->close(); }, 1, 0, false},
        {"refresh", [](auto& d, auto&) { d->refresh(); }, 2, 3000, false},
        {"the dataset goes", [](auto& d, auto&) { d.reset(); }, 1, 0, false},
        {"the connection closes", [](auto&, db::Connection& c) { c.close(); }, 0, -1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        messages.clear();
        db::Connection other;
        other.open(db->params());
        const auto transactions = [&] {
            return other.selectValue(QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS "
                                                    "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
                .toInt();
        };
        auto d = std::make_unique<Dataset>(&other);
        d->setSql(QStringLiteral("SELECT * FROM ludzie_proba"));
        d->setReadInSlices(true);
        d->setSortedFields(QStringLiteral("L_ID"));
        d->open();
        ASSERT_TRUE(d->isReading());
        EXPECT_EQ(transactions(), 2);  // the fetch's and the asking one's
        k.breakOff(d, other);
        if (k.transactions) {
            EXPECT_EQ(transactions(), k.transactions);
        }
        if (d) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !d->isReading(); }, 10000));
            QTest::qWait(50);  // nothing arrives after
            if (k.rows >= 0) {
                ASSERT_EQ(d->rowCount(), k.rows);
            } else {
                EXPECT_GE(d->rowCount(), 50);
                EXPECT_LT(d->rowCount(), 3000);
            }
            for (int row = 0; row < d->rowCount(); ++row)
                ASSERT_EQ(d->valueAt(row, d->fieldIndex(QStringLiteral("L_ID"))).toInt(), row + 1);
        }
        if (other.isOpen()) {
            EXPECT_EQ(transactions(), 1);
        }
        ASSERT_EQ(messages.count(), k.told ? 1 : 0);
        if (k.told) {
            EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Nie odczytano wszystkich wierszy listy")))
                << messages.last().text.toStdString();
            EXPECT_TRUE(messages.last().text.contains(QStringLiteral("Połączenie z bazą danych zamknięto")));
        }
    }
    Dataset::SetSliceRowLimit(0);
}

// A failure of the database while rows arrive comes to the window's thread in the user's
// words, after the rows fetched before it: between paints as a message, to what needed
// every row (a title click) as its error. Here the 250th row fetched divides by zero.
TEST_F(DatasetTest, AFailureWhileRowsArriveIsToldAfterTheRowsBeforeIt)
{
    const auto app = EventLoopApplication();
    auto& c = db->connection();
    c.executeRaw(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 450) DO BEGIN "
                                "INSERT INTO ludzie_proba VALUES (:i, 'N' || :i, NULL, NULL); i = i + 1; END END"));
    c.execute(QStringLiteral("CREATE SEQUENCE wiersz_proba"));
    Dataset::SetSliceRowLimit(100);
    const QString lead = QStringLiteral("Nie odczytano wszystkich wierszy listy");
    struct Case {
        const char* what;
        bool titleClick;
    } cases[] = {{"between paints", false}, {"title click", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        messages.clear();
        c.execute(QStringLiteral("ALTER SEQUENCE wiersz_proba RESTART WITH 0"));
        QThread* toldOn = nullptr;
        const MessagePresenter recording = SetMessagePresenter([&](const MessageRequest& request) {
            toldOn = QThread::currentThread();
            return recording(request);
        });
        Dataset d(&c);
        d.setSql(QStringLiteral("SELECT l_id, 1 / (250 - GEN_ID(wiersz_proba, 1)) AS q FROM ludzie_proba"));
        d.setReadInSlices(true);
        d.open();
        ASSERT_TRUE(d.isReading());
        EXPECT_EQ(d.rowCount(), 100);
        if (k.titleClick) {
            try {
                d.setSortedFields(QStringLiteral("L_ID"));
                ADD_FAILURE() << "no failure";
            } catch (const db::DbError& e) {
                EXPECT_TRUE(e.message().startsWith(lead)) << e.message().toStdString();
            }
            EXPECT_EQ(messages.count(), 0);
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isReading(); }, 10000));
            ASSERT_EQ(messages.count(), 1);
            EXPECT_TRUE(messages.last().text.startsWith(lead)) << messages.last().text.toStdString();
            EXPECT_EQ(toldOn, QCoreApplication::instance()->thread());
        }
        SetMessagePresenter(recording);
        EXPECT_FALSE(d.isReading());
        EXPECT_EQ(d.rowCount(), 249);
        QTest::qWait(20);
        EXPECT_EQ(messages.count(), k.titleClick ? 0 : 1) << "told once";
    }
    c.execute(QStringLiteral("DROP SEQUENCE wiersz_proba"));
    Dataset::SetSliceRowLimit(0);
}

// Reading one row again by its key: it takes what the database holds now (a memo
// included) and its place in the current order, and stays current; a row deleted meanwhile
// leaves the list; the other rows keep what was read.
TEST_F(DatasetTest, ReadsOneRowAgainByItsKey)
{
    // Each case names one statement run behind the dataset's back and the list expected after
    // refreshRecord. The names are given in sort order, so a row that changed its name but not its
    // place is noticed too.
    struct Case {
        const char* name;
        const char* change;  // the statement another workstation runs on row 3 ("Lis")
        QStringList names;   // the list afterwards, by name
        QString current;     // the current row's name; empty: the list is at "Sowa"
    };
    const Case cases[] = {
        {"renamed to the front", "UPDATE zawody_proba SET zaw_nazwa = 'Ąbek', zaw_uwagi = 'nowa' WHERE zaw_id = 3",
         {QStringLiteral("Ąbek"), QStringLiteral("Cebula"), QStringLiteral("Ćwik"), QStringLiteral("Sowa")},
         QStringLiteral("Ąbek")},
        {"renamed to the end", "UPDATE zawody_proba SET zaw_nazwa = 'Żuk' WHERE zaw_id = 3",
         {QStringLiteral("Cebula"), QStringLiteral("Ćwik"), QStringLiteral("Sowa"), QStringLiteral("Żuk")},
         QStringLiteral("Żuk")},
        {"unchanged", "UPDATE zawody_proba SET zaw_lp = zaw_lp WHERE zaw_id = 3",
         {QStringLiteral("Cebula"), QStringLiteral("Ćwik"), QStringLiteral("Lis"), QStringLiteral("Sowa")},
         QStringLiteral("Lis")},
        {"deleted", "DELETE FROM zawody_proba WHERE zaw_id = 3",
         {QStringLiteral("Cebula"), QStringLiteral("Ćwik"), QStringLiteral("Sowa")}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes the rows, so each starts from the same four.
        db->connection().execute(QStringLiteral("DELETE FROM zawody_proba"));
        addProfession(1, QStringLiteral("Sowa"));
        addProfession(2, QStringLiteral("Cebula"));
        addProfession(3, QStringLiteral("Lis"));
        addProfession(4, QStringLiteral("Ćwik"));
        auto d = professions();
        // Set before open(), so the list is Cebula, Ćwik, Lis, Sowa from the start, and row 3 lies
        // between two others with room to move either way.
        d->setSortedFields(QStringLiteral("zaw_nazwa"));
        d->open();
        // Another workstation renames row 4: this list keeps what it read.
        db->connection().execute(QStringLiteral("UPDATE zawody_proba SET zaw_nazwa = 'Inny' WHERE zaw_id = 4"));
        // Runs after open() and before refreshRecord, so the list still holds the old row 3. The
        // literals contain Polish letters, hence fromUtf8.
        db->connection().execute(QString::fromUtf8(c.change));
        // Finds row 3 even in the "deleted" case, since the list has not been read again.
        ASSERT_TRUE(d->locate(QStringLiteral("zaw_id"), 3));
        // True while the row still exists in the database; false when it is gone and has been
        // taken out of the list.
        EXPECT_EQ(d->refreshRecord(QStringLiteral("zaw_id")), !c.current.isEmpty());
        // "Ćwik" is expected in each case although the database now has "Inny" for row 4: one row
        // is read again, not the list.
        EXPECT_EQ(column(*d, QStringLiteral("zaw_nazwa")), c.names);
        // When "Lis" is removed, the row after it moves up and becomes the current one, which is
        // "Sowa".
        EXPECT_EQ(d->text(QStringLiteral("zaw_nazwa")), c.current.isEmpty() ? QStringLiteral("Sowa") : c.current);
        // One of the statements writes the memo as well, and its new text must have come along
        // with the name.
        if (QString::fromUtf8(c.change).contains(QStringLiteral("nowa"))) {
            EXPECT_EQ(d->text(QStringLiteral("zaw_uwagi")), QStringLiteral("nowa"));
        }
    }
}

// With several matches the first one in the list's present order wins, so the same phrase "kow"
// finds "Kowalski" when sorted by id and "KOWAL" when sorted by name, where the shorter word comes
// first.
TEST_F(DatasetTest, LocatesByCaseInsensitivePrefixInTheCurrentOrder)
{
    addProfession(1, QStringLiteral("Kowalski"));
    addProfession(2, QStringLiteral("KOWAL"));
    addProfession(3, QStringLiteral("Nowak"));
    addProfession(4, QStringLiteral("Żółw"));
    auto d = professions();
    d->open();
    // Both options on: letter case is ignored and the phrase need match just the beginning of the
    // value.
    const LocateOptions prefix{true, true};
    struct Case {
        QString sort, search, found;
    } cases[] = {
        {QStringLiteral("zaw_id"), QStringLiteral("kow"), QStringLiteral("Kowalski")},
        {QStringLiteral("zaw_nazwa"), QStringLiteral("kow"), QStringLiteral("KOWAL")},
        {QStringLiteral("zaw_nazwa"), QStringLiteral("kowa"), QStringLiteral("KOWAL")},
        {QStringLiteral("zaw_nazwa"), QStringLiteral("żó"), QStringLiteral("Żółw")},
        {QStringLiteral("zaw_nazwa"), QStringLiteral("ŻÓŁW"), QStringLiteral("Żółw")},
    };
    for (const Case& c : cases) {
        d->setSortedFields(c.sort);
        // Puts the cursor at the end, so that a search starting from the cursor instead of the
        // first row would miss the matches above it.
        d->last();
        ASSERT_TRUE(d->locate(QStringLiteral("zaw_nazwa"), c.search, prefix)) << c.search.toStdString();
        EXPECT_EQ(d->text(QStringLiteral("zaw_nazwa")), c.found) << c.search.toStdString();
    }
    // Nothing matches: the cursor does not move.
    d->first();
    const int row = d->currentRow();
    // Two rows begin with "kow" and none with "kowx": a partly matching phrase counts as no match.
    EXPECT_FALSE(d->locate(QStringLiteral("zaw_nazwa"), QStringLiteral("kowx"), prefix));
    EXPECT_EQ(d->currentRow(), row);
    // Exact match is exact.
    EXPECT_FALSE(d->locate(QStringLiteral("zaw_nazwa"), QStringLiteral("kowal")));
    // Without options the whole value and its letter case have to agree, so "kowal" fails above
    // and "KOWAL" succeeds.
    EXPECT_TRUE(d->locate(QStringLiteral("zaw_nazwa"), QStringLiteral("KOWAL")));
}

// The incremental search in a date column goes by the text the list shows, in the list's
// order; the row being edited by what was typed into it.
TEST_F(DatasetTest, DatesAreSearchedByTheirShownText)
{
    auto& c = db->connection();
    // Ids 1 and 5 share a date, to show which of two equal rows is found first, and id 4 has none,
    // so the search must get past a null.
    const struct {
        int id;
        const char* date;
    } people[] = {{1, "1950-05-04"}, {2, "1904-05-03"}, {3, "1950-04-04"}, {4, nullptr}, {5, "1950-05-04"}};
    // A missing date is bound as an empty QVariant, which stores null.
    for (const auto& p : people)
        c.execute(QStringLiteral("INSERT INTO ludzie_proba (l_id, l_dt) VALUES (:i, :d)"),
                  {{"i", p.id}, {"d", p.date ? QVariant(QDate::fromString(QString::fromLatin1(p.date), Qt::ISODate)) : QVariant()}});
    Dataset d(&c);
    d.setSql(QStringLiteral("SELECT l_id, l_dt FROM ludzie_proba ORDER BY l_id"));
    // Makes the dataset editable without hand-written statements, which the edit() near the end of
    // the test needs.
    d.setUpdateTable(QStringLiteral("ludzie_proba"), {"L_ID", "L_DT"}, QStringLiteral("L_ID"));
    d.open();
    // Pins the shown form, day.month.year, on which the phrases below depend.
    ASSERT_EQ(d.displayText(0, 1), QStringLiteral("04.05.1950"));
    const LocateOptions prefix{true, true};
    struct Case {
        const char* name;
        QString phrase;
        int id;  // 0: none
    } cases[] = {
        {"day and month", QStringLiteral("04.05"), 1},
        {"another day", QStringLiteral("03"), 2},
        {"whole date", QStringLiteral("04.04.1950"), 3},
        {"the stored form is not shown", QStringLiteral("1950-"), 0},
        {"empty phrase: the first row", QString(), 1},
        {"no such day", QStringLiteral("31.12"), 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // find() gives the row's index, or a negative number when nothing matches; the cases write
        // that as id 0.
        const int row = d.find(QStringLiteral("l_dt"), k.phrase, prefix);
        EXPECT_EQ(row < 0 ? 0 : d.valueAt(row, 0).toInt(), k.id);
    }
    // The order is now 5, 4, 3, 2, 1, so "04.05" meets row 5 before row 1, though both have the
    // same date.
    d.setSortedFields(QStringLiteral("l_id DESC"));
    EXPECT_EQ(d.valueAt(d.find(QStringLiteral("l_dt"), QStringLiteral("04.05"), prefix), 0).toInt(), 5);
    ASSERT_TRUE(d.locate(QStringLiteral("l_id"), 2));
    d.edit();
    // Shown as 09.01.2001 and not saved: the search has to use the typed value for this row.
    d.setValue(QStringLiteral("l_dt"), QDate(2001, 1, 9));
    EXPECT_EQ(d.valueAt(d.find(QStringLiteral("l_dt"), QStringLiteral("09.01"), prefix), 0).toInt(), 2);
    // Row 2 was the one row shown as 03.05, so with the new date typed in, the old text must no
    // longer be found.
    EXPECT_LT(d.find(QStringLiteral("l_dt"), QStringLiteral("03.05"), prefix), 0);
    d.cancel();
}

// Text of digits alone (a PESEL) is sorted without collation keys: the order must stay the
// one Polish collation gives, equal values in the order read.
TEST_F(DatasetTest, DigitTextSortsAsPolishCollationDoes)
{
    auto& c = db->connection();
    const QStringList values{QStringLiteral("10"),   QStringLiteral("9"),  QStringLiteral("09"),
                             QStringLiteral("1"),    QString(),            QStringLiteral("0001"),
                             QStringLiteral("123"),  QStringLiteral("12"), QStringLiteral("9"),
                             QStringLiteral("44051401359"), QStringLiteral("999999999999999999")};
    int id = 0;
    for (const QString& v : values)
        c.execute(QStringLiteral("INSERT INTO ludzie_proba (l_id, l_nazwisko) VALUES (:i, :n)"),
                  {{"i", ++id}, {"n", v}});
    c.execute(QStringLiteral("INSERT INTO ludzie_proba (l_id) VALUES (99)"));  // null
    Dataset d(&c);
    d.setSql(QStringLiteral("SELECT l_id, l_nazwisko FROM ludzie_proba ORDER BY l_id"));
    d.open();
    d.setSortedFields(QStringLiteral("l_nazwisko"));
    QStringList sorted;
    for (int row = 0; row < d.rowCount(); ++row)
        sorted << d.displayText(row, 1) + u'/' + d.displayText(row, 0);
    QStringList expected;
    for (int i = 0; i < values.size(); ++i)
        expected << values[i] + u'/' + QString::number(i + 1);
    QCollator polish(QLocale(QLocale::Polish, QLocale::Poland));
    std::stable_sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) {
        return polish.compare(a.section(u'/', 0, 0), b.section(u'/', 0, 0)) < 0;
    });
    expected.prepend(QStringLiteral("/99"));  // nulls first
    EXPECT_EQ(sorted, expected);

    // A row changed and saved keeps its place among the rows read as they were, also when a
    // value is longer than a number can hold.
    d.setModifySql(QStringLiteral("UPDATE ludzie_proba SET l_nazwisko = :l_nazwisko WHERE l_id = :OLD_l_id"));
    ASSERT_TRUE(d.locate(QStringLiteral("l_id"), 7));  // "123"
    d.edit();
    d.setValue(QStringLiteral("l_nazwisko"), QStringLiteral("1234567890123456789012"));
    d.post();
    d.setSortedFields(QStringLiteral("l_id"));
    d.setSortedFields(QStringLiteral("l_nazwisko"));
    QStringList resorted;
    for (int row = 0; row < d.rowCount(); ++row)
        resorted << d.displayText(row, 1);
    EXPECT_EQ(resorted, (QStringList{QString(), QString(), QStringLiteral("0001"), QStringLiteral("09"),
                                     QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("12"),
                                     QStringLiteral("1234567890123456789012"), QStringLiteral("44051401359"),
                                     QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("999999999999999999")}))
        << resorted.join(u',').toStdString();
}

TEST_F(DatasetTest, CancelRestoresTheRowAndThePosition)
{
    addProfession(1, QStringLiteral("Rolnik"));
    addProfession(2, QStringLiteral("Kowal"));
    auto d = professions();
    // In key order: the select has none, and the database may give the rows in any.
    d->setSortedFields(QStringLiteral("ZAW_ID"));
    d->open();
    d->last();
    d->append();
    EXPECT_EQ(d->rowCount(), 3);
    // Whoever hears of the state change reads only rows that exist.
    QStringList seen;
    QObject::connect(d.get(), &Dataset::stateChanged, [&] {
        for (int row = 0; row < d->rowCount(); ++row)
            seen << d->displayText(row, d->fieldIndex(QStringLiteral("clc_f_aktualny")));
    });
    d->cancel();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("+"), QStringLiteral("+")}));
    EXPECT_EQ(d->rowCount(), 2);
    EXPECT_EQ(d->text(QStringLiteral("zaw_nazwa")), QStringLiteral("Kowal"));

    d->edit();
    d->setValue(QStringLiteral("zaw_nazwa"), QStringLiteral("Zmieniony"));
    EXPECT_EQ(d->oldValue(QStringLiteral("zaw_nazwa")).toString(), QStringLiteral("Kowal"));
    d->cancel();
    EXPECT_EQ(d->text(QStringLiteral("zaw_nazwa")), QStringLiteral("Kowal"));

    // Moving away from an untouched new row drops it; from a changed one saves it.
    d->append();
    d->first();
    EXPECT_EQ(d->rowCount(), 2);
    EXPECT_EQ(d->state(), DatasetState::Browse);
}

// The detail is never opened or re-queried by the test itself: opening, moving and closing the
// master does it. The counts 1, 2 and 3 show which profession the detail was last read for.
TEST_F(DatasetTest, DetailFollowsItsMaster)
{
    addProfession(1, QStringLiteral("Rolnik"));
    addProfession(2, QStringLiteral("Kowal"));
    auto& c = db->connection();
    addPerson(1, QStringLiteral("Nowak"), 1, QDate(2020, 2, 29));
    addPerson(2, QStringLiteral("Kos"), 2);
    addPerson(3, QStringLiteral("Wróbel"), 2);
    auto master = professions();
    // Fixes the master's order, so that first() is profession 1 and next() is profession 2.
    master->setSortedFields(QStringLiteral("zaw_id"));
    Dataset detail(&c);
    detail.setSql(QStringLiteral("SELECT * FROM ludzie_proba WHERE l_zaw_id = :zaw_id"));
    detail.setInsertSql(QStringLiteral("INSERT INTO ludzie_proba VALUES (:l_id, :l_nazwisko, :l_zaw_id, :l_dt)"));
    // Links the two: the master's zaw_id fills the parameter of the detail's query, and a new
    // detail row gets it in l_zaw_id. Must be set before the master is opened for the detail to
    // open with it.
    detail.setMaster(master.get(), QStringLiteral("zaw_id"), QStringLiteral("zaw_id"), QStringLiteral("l_zaw_id"));
    master->open();
    EXPECT_EQ(detail.rowCount(), 1);
    EXPECT_EQ(detail.value(QStringLiteral("l_dt")).toDate(), QDate(2020, 2, 29));
    master->next();
    EXPECT_EQ(detail.rowCount(), 2);
    detail.append();
    // The test never sets l_zaw_id; the new row takes 2 from the master's current row.
    EXPECT_EQ(detail.value(QStringLiteral("l_zaw_id")).toInt(), 2);
    detail.setValue(QStringLiteral("l_id"), 4);
    ASSERT_TRUE(detail.post());
    // Going to the first profession and back makes the detail read its rows again, so the third
    // one counted below comes from the database.
    master->first();
    master->next();
    EXPECT_EQ(detail.rowCount(), 3);
    master->close();
    EXPECT_FALSE(detail.isActive());
}

// With no insert, modify or delete statement and no update table, the dataset counts as read-only,
// and a change is refused with an exception as soon as it is attempted, not at the save.
TEST_F(DatasetTest, ReadOnlyQueryRefusesChanges)
{
    Dataset d(&db->connection());
    d.setSql(QStringLiteral("SELECT * FROM zawody_proba"));
    d.open();
    EXPECT_TRUE(d.isReadOnly());
    EXPECT_THROW(d.append(), DatasetError);
    EXPECT_THROW(d.setValue(QStringLiteral("zaw_nazwa"), QStringLiteral("x")), DatasetError);
}

// Names shown through a lookup field follow the key: in the list, while editing, for a key
// added after the open, and anew after a refresh; sorting by them works as by any field.
TEST_F(DatasetTest, LookupFieldsFollowTheirKey)
{
    addProfession(1, QStringLiteral("stolarz"));
    addProfession(2, QStringLiteral("cieśla"));
    auto& c = db->connection();
    addPerson(1, QStringLiteral("Nowak"), 2);
    addPerson(2, QStringLiteral("Kowal"), 1);
    addPerson(3, QStringLiteral("Bezrobotny"), QVariant());
    Dataset d(&c);
    d.setSql(QStringLiteral("SELECT * FROM ludzie_proba"));
    d.setModifySql(QStringLiteral("UPDATE ludzie_proba SET l_zaw_id = :l_zaw_id WHERE l_id = :OLD_l_id"));
    // The local name hides the fixture's professions() in this test. The table lists the fields it
    // offers besides the key; the last check below relies on zaw_uwagi not being among them.
    auto professions = std::make_shared<LookupTable>(QStringLiteral("zawody_proba"), QStringLiteral("zaw_id"),
                                                     QStringList{QStringLiteral("zaw_nazwa"), QStringLiteral("zaw_lp")});
    // The query selects from ludzie_proba alone, so zaw_nazwa exists in the dataset through the
    // lookup only: the value of l_zaw_id is the key and the name is the result.
    d.addLookupField(QStringLiteral("zaw_nazwa"), QStringLiteral("l_zaw_id"), professions, QStringLiteral("zaw_nazwa"));
    // False means ascending. Sorting by id gives the names in the order the people were added.
    d.setSort({{QStringLiteral("l_id"), false}});
    d.open();
    EXPECT_EQ(column(d, QStringLiteral("zaw_nazwa")), (QStringList{QStringLiteral("cieśla"), QStringLiteral("stolarz"), {}}));

    // Sorts by the name looked up and not by the key: key 2 ("cieśla") comes before key 1
    // ("stolarz"), and the person without a profession comes first.
    d.setSort({{QStringLiteral("zaw_nazwa"), false}});
    EXPECT_EQ(column(d, QStringLiteral("l_nazwisko")),
              (QStringList{QStringLiteral("Bezrobotny"), QStringLiteral("Nowak"), QStringLiteral("Kowal")}));

    addProfession(3, QStringLiteral("zdun"));  // after the open
    ASSERT_TRUE(d.locate(QStringLiteral("l_id"), 3));
    d.edit();
    d.setValue(QStringLiteral("l_zaw_id"), 3);
    // Key 3 did not exist when the names were first shown, so finding it takes a new look at the
    // table and not just at what was read at the open.
    EXPECT_EQ(d.text(QStringLiteral("zaw_nazwa")), QStringLiteral("zdun"));
    d.setValue(QStringLiteral("l_zaw_id"), QVariant());
    // An empty key gives a null name, and not the name of the key before it.
    EXPECT_TRUE(d.value(QStringLiteral("zaw_nazwa")).isNull());
    d.setValue(QStringLiteral("l_zaw_id"), 3);
    d.post();
    EXPECT_EQ(d.text(QStringLiteral("zaw_nazwa")), QStringLiteral("zdun"));

    // Changes a name behind an unchanged key: the person's row is the same, so the refresh has to
    // renew the looked-up names as well as the rows.
    c.execute(QStringLiteral("UPDATE zawody_proba SET zaw_nazwa = 'cieśla okrętowy' WHERE zaw_id = 2"));
    d.refresh();
    ASSERT_TRUE(d.locate(QStringLiteral("l_id"), 1));
    EXPECT_EQ(d.text(QStringLiteral("zaw_nazwa")), QStringLiteral("cieśla okrętowy"));

    // The lookup table was built without zaw_uwagi, so the mistake is reported while the field is
    // added and not later as an empty column.
    EXPECT_THROW(d.addLookupField(QStringLiteral("x"), QStringLiteral("l_zaw_id"), professions, QStringLiteral("zaw_uwagi")),
                 DatasetError);
}

// A calculated field with its own rule is calculated alone, once per row for a sort; its
// sort and search give what comparing the values row by row gives (nulls first, Polish
// collation, equal values in the order read), also right after a row was saved, and the
// handler-filled fields of the same dataset still see the rule's value.
TEST_F(DatasetTest, CalculatedFieldsAreCalculatedAloneAndSortAndSearchAsValues)
{
    // "lis" and "Lis" become equal in upper case and the two empty surnames are equal as well;
    // these pairs show whether a sort keeps the earlier order.
    const QStringList surnames{QStringLiteral("Żak"), QStringLiteral("lis"), QStringLiteral("Łoś"), {},
                               QStringLiteral("Lis"), QStringLiteral("Ćwik"), QStringLiteral("Cebula"), {}};
    for (int i = 0; i < surnames.size(); ++i)
        addPerson(i + 1, surnames[i], QVariant());
    Dataset d(&db->connection());
    d.setSql(QStringLiteral("SELECT * FROM ludzie_proba"));
    d.setModifySql(QStringLiteral("UPDATE ludzie_proba SET l_nazwisko = :l_nazwisko WHERE l_id = :OLD_l_id"));
    // The rules below count their own calls, so the test can tell which rule ran and how often.
    int upperCalls = 0, idCalls = 0;
    d.addCalcField(QStringLiteral("clc_upper"), FieldType::String, {}, 40, [&](const Dataset& ds) -> QVariant {
        ++upperCalls;
        // The rule names the field in upper and in lower case; both reach the same column.
        return ds.isNull(QStringLiteral("L_NAZWISKO")) ? QVariant() : QVariant(ds.text(QStringLiteral("l_nazwisko")).toUpper());
    });
    d.addCalcField(QStringLiteral("clc_id"), FieldType::Integer, {}, 0, [&](const Dataset& ds) -> QVariant {
        ++idCalls;
        // Three distinct values for eight rows, so that sorting by it leaves groups for the second
        // sort field: 2, 5 and 8 give 2; 1, 4 and 7 give 1; 3 and 6 give 0.
        return ds.value(QStringLiteral("l_id")).toInt() % 3;
    });
    d.addCalcField(QStringLiteral("clc_both"), FieldType::String);  // filled by the handler
    // Reads two fields that have rules of their own, so their values must be available by the time
    // the handler runs.
    d.calcFields = [](Dataset& ds) {
        ds.setValue(QStringLiteral("clc_both"), ds.text(QStringLiteral("clc_upper")) + ds.text(QStringLiteral("clc_id")));
    };
    d.open();

    // Clears whatever the open had counted, so that the numbers below belong to the sort.
    upperCalls = idCalls = 0;
    d.setSortedFields(QStringLiteral("clc_upper"));
    EXPECT_EQ(upperCalls, surnames.size()) << "one calculation per row for a sort";
    EXPECT_EQ(idCalls, 0) << "the other rules are not run";
    const QStringList byUpper{{}, {}, QStringLiteral("CEBULA"), QStringLiteral("ĆWIK"), QStringLiteral("LIS"),
                              QStringLiteral("LIS"), QStringLiteral("ŁOŚ"), QStringLiteral("ŻAK")};
    EXPECT_EQ(column(d, QStringLiteral("clc_upper")), byUpper);
    // Equal values keep the order read: "lis" (2) before "Lis" (5).
    EXPECT_EQ(column(d, QStringLiteral("l_id")).mid(4, 2), (QStringList{QStringLiteral("2"), QStringLiteral("5")}));
    // Groups by remainder, highest first, then by surname inside each: 8 (empty), 2, 5, then 4
    // (empty), 7, 1, then 6, 3. DESC applies to the first field alone.
    d.setSortedFields(QStringLiteral("clc_id DESC; l_nazwisko"));
    EXPECT_EQ(column(d, QStringLiteral("l_id")),
              (QStringList{QStringLiteral("8"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("4"),
                           QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("3")}));
    // Row 1 is the person with id 2: "lis" gives "LIS" and 2 % 3 gives 2, hence "LIS2".
    d.moveTo(1);
    EXPECT_EQ(d.text(QStringLiteral("clc_both")), QStringLiteral("LIS2"));

    // Starts from the order left by the previous sort, in which id 8 stood before id 4. Both have
    // an empty value, so 8 stays ahead and is what the empty phrase finds below.
    d.setSortedFields(QStringLiteral("clc_upper"));
    const LocateOptions prefix{true, true};
    struct Case {
        QString phrase;
        int id;  // 0: none
    } cases[] = {
        {QStringLiteral("ć"), 6}, {QStringLiteral("li"), 2}, {QStringLiteral("łoś"), 3},
        {QStringLiteral("x"), 0}, {QString(), 8},  // the nulls in the order they had
    };
    for (const Case& c : cases) {
        const int row = d.find(QStringLiteral("clc_upper"), c.phrase, prefix);
        EXPECT_EQ(row < 0 ? 0 : d.valueAt(row, d.fieldIndex(QStringLiteral("l_id"))).toInt(), c.id)
            << c.phrase.toStdString();
    }
    // A saved row is sorted and found by its new value.
    ASSERT_TRUE(d.locate(QStringLiteral("l_id"), 1));
    d.edit();
    d.setValue(QStringLiteral("l_nazwisko"), QStringLiteral("Abacki"));
    // The rule follows what is typed, before the row is saved.
    EXPECT_EQ(d.text(QStringLiteral("clc_upper")), QStringLiteral("ABACKI"));
    ASSERT_TRUE(d.post());
    // Searched straight after the save and without a new sort, so values kept from the earlier
    // sort must have been renewed for this row.
    EXPECT_EQ(d.valueAt(d.find(QStringLiteral("clc_upper"), QStringLiteral("aba"), prefix), d.fieldIndex(QStringLiteral("l_id"))).toInt(), 1);
    // The old value must be gone from the search too, otherwise "żak" would still lead to the
    // renamed row.
    EXPECT_LT(d.find(QStringLiteral("clc_upper"), QStringLiteral("żak"), prefix), 0);
    d.setSortedFields(QStringLiteral("clc_upper"));
    // The two empty values take rows 0 and 1, so "ABACKI" is the first real one. The handler's
    // field beside it is "ABACKI1", as 1 % 3 is 1.
    EXPECT_EQ(column(d, QStringLiteral("clc_upper")).at(2), QStringLiteral("ABACKI"));
    EXPECT_EQ(column(d, QStringLiteral("clc_both")).at(2), QStringLiteral("ABACKI1"));
}

// A list that reads few columns has the whole row's fields: they are read by key when
// the row is edited or asked for, saved with the row, and empty for a row deleted since.
TEST_F(DatasetTest, ListOfFewColumnsReadsTheWholeRowByKey)
{
    addProfession(1, QStringLiteral("stolarz"));
    addPerson(1, QStringLiteral("Nowak"), 1, QDate(1990, 5, 17));
    addPerson(2, QStringLiteral("Kowal"), QVariant(), QDate(2001, 1, 2));
    Dataset d(&db->connection());
    d.setSql(QStringLiteral("SELECT l_id, l_nazwisko FROM ludzie_proba"));
    // The statement that reads one whole row by its key. The LEFT JOIN matters: with an inner join
    // a person without a profession, like "Kowal", would give no row, and his date would be
    // missing as well.
    d.setRecordSql(QStringLiteral("SELECT l.*, z.zaw_nazwa FROM ludzie_proba l LEFT JOIN zawody_proba z ON z.zaw_id = "
                                  "l.l_zaw_id WHERE l.l_id = :L_ID"),
                   QStringLiteral("L_ID"));
    d.setInsertSql(QStringLiteral("INSERT INTO ludzie_proba VALUES (:l_id, :l_nazwisko, :l_zaw_id, :l_dt)"));
    d.setModifySql(QStringLiteral("UPDATE ludzie_proba SET l_nazwisko = :l_nazwisko, l_zaw_id = :l_zaw_id, "
                                  "l_dt = :l_dt WHERE l_id = :OLD_l_id"));
    d.setSortedFields(QStringLiteral("l_id"));
    d.open();
    // The two columns of the list plus l_zaw_id, l_dt and zaw_nazwa from the record statement;
    // columns that occur in both count once.
    EXPECT_EQ(d.fieldCount(), 5);
    // l_dt is not in the list's SELECT, so asking for it is what brings in the rest of the row.
    EXPECT_EQ(d.value(QStringLiteral("l_dt")).toDate(), QDate(1990, 5, 17));
    EXPECT_EQ(d.text(QStringLiteral("zaw_nazwa")), QStringLiteral("stolarz"));
    d.next();
    EXPECT_EQ(d.value(QStringLiteral("l_dt")).toDate(), QDate(2001, 1, 2));
    EXPECT_TRUE(d.isNull(QStringLiteral("zaw_nazwa")));

    d.edit();
    // Starting to edit must leave the row's other fields filled: the UPDATE writes l_dt too, and
    // an empty one here would erase the stored date.
    EXPECT_EQ(d.value(QStringLiteral("l_dt")).toDate(), QDate(2001, 1, 2));
    d.setValue(QStringLiteral("l_zaw_id"), 1);
    // No statement writes this field; it belongs to the joined table. It is set so that the row
    // shows the new name without being read again.
    d.setValue(QStringLiteral("zaw_nazwa"), QStringLiteral("stolarz"));  // as a picker copies it
    ASSERT_TRUE(d.post());
    EXPECT_EQ(db->connection().selectValue(QStringLiteral("SELECT l_zaw_id FROM ludzie_proba WHERE l_id = 2")).toInt(), 1);
    EXPECT_EQ(d.text(QStringLiteral("zaw_nazwa")), QStringLiteral("stolarz"));
    // The date was not touched in the edit and has to be the same after the save.
    EXPECT_EQ(d.value(QStringLiteral("l_dt")).toDate(), QDate(2001, 1, 2));

    d.append();
    d.setValue(QStringLiteral("l_id"), 3);
    d.setValue(QStringLiteral("l_nazwisko"), QStringLiteral("Wróbel"));
    d.setValue(QStringLiteral("l_dt"), QDate(2010, 3, 4));
    ASSERT_TRUE(d.post());
    // Asked of the database: a field outside the list's SELECT has to reach the INSERT as well.
    EXPECT_EQ(db->connection().selectValue(QStringLiteral("SELECT l_dt FROM ludzie_proba WHERE l_id = 3")).toDate(),
              QDate(2010, 3, 4));

    db->connection().execute(QStringLiteral("DELETE FROM ludzie_proba WHERE l_id = 1"));
    d.first();
    // The name is a column of the list and stays as it was read, although the row no longer exists
    // in the database.
    EXPECT_EQ(d.text(QStringLiteral("l_nazwisko")), QStringLiteral("Nowak"));
    // This date was read at the start of the test, but the cursor has left the row since; it is
    // read by key again, finds nothing and comes back null.
    EXPECT_TRUE(d.isNull(QStringLiteral("l_dt"))) << "deleted by another workstation";
}

// An amount given as text to a money field travels exactly: the Polish form is taken to the
// grosz over the whole NUMERIC(18,2) range and comes back from the database as typed; what
// no NUMERIC(18,2) holds, or would lose a decimal, is refused in Polish instead of changed.
TEST_F(DatasetTest, AmountTextIsStoredExactlyOverTheWholeRange)
{
    test::TempDatabase other;
    auto& c = other.connection();
    c.execute(QStringLiteral("CREATE TABLE kwoty_proba (k_id INTEGER NOT NULL PRIMARY KEY, k_kwota NUMERIC(18,2))"));
    c.execute(QStringLiteral("INSERT INTO kwoty_proba VALUES (1, 0)"));
    Dataset d(&c);
    d.setSql(QStringLiteral("SELECT k_id, k_kwota FROM kwoty_proba"));
    d.setModifySql(QStringLiteral("UPDATE kwoty_proba SET k_kwota = :k_kwota WHERE k_id = :OLD_k_id"));
    d.open();
    d.fieldDef(QStringLiteral("k_kwota")).displayFormat = QStringLiteral(",0.00");
    d.fieldDef(QStringLiteral("k_kwota")).caption = QStringLiteral("Kwota");
    struct Case {
        QString typed;
        const char* stored;  // as the database gives it back as text; null: refused
        QString shown;       // in the grid (thousands by no-break spaces)
    };
    const Case cases[] = {
        {QStringLiteral("1 000,50"), "1000.50", QStringLiteral("1 000,50")},
        {QStringLiteral("0,01"), "0.01", QStringLiteral("0,01")},
        {QStringLiteral("-5"), "-5.00", QStringLiteral("-5,00")},
        {QStringLiteral("90071992547409,93"), "90071992547409.93", QStringLiteral("90 071 992 547 409,93")},  // a double: …409,94
        {QStringLiteral("9 999 999 999 999 999,99"), "9999999999999999.99", QStringLiteral("9 999 999 999 999 999,99")},
        {QStringLiteral("-9 999 999 999 999 999,99"), "-9999999999999999.99", QStringLiteral("-9 999 999 999 999 999,99")},
        {QStringLiteral("99999999999999999999"), nullptr, {}},
        {QStringLiteral("0,001"), nullptr, {}},
        {QStringLiteral("12,345"), nullptr, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        d.edit();
        try {
            d.setValue(QStringLiteral("k_kwota"), k.typed);
            if (!k.stored) {
                ADD_FAILURE() << "taken as " << d.value(QStringLiteral("k_kwota")).toString().toStdString();
                d.cancel();
                continue;
            }
        } catch (const DatasetError& e) {
            EXPECT_FALSE(k.stored) << e.message().toStdString();
            EXPECT_EQ(e.message(), QStringLiteral("„%1” nie jest poprawną wartością pola „Kwota”.").arg(k.typed));
            d.cancel();
            continue;
        }
        ASSERT_TRUE(d.post());
        EXPECT_EQ(c.selectValue(QStringLiteral("SELECT CAST(k_kwota AS VARCHAR(30)) FROM kwoty_proba")).toString(),
                  QLatin1String(k.stored));
        d.refresh();
        EXPECT_EQ(d.value(QStringLiteral("k_kwota")), QVariant::fromValue(*Decimal::fromPlainText(QLatin1String(k.stored))));
        EXPECT_EQ(d.displayText(0, d.fieldIndex(QStringLiteral("k_kwota"))), QString(k.shown).replace(u' ', QChar(0xA0)));
    }
}

// A sum of many amounts made in the dataset's values stays exact: 10 000 times 0,01 is 100,00,
// and sorting orders amounts beyond a double's digits by their last grosz.
TEST_F(DatasetTest, AmountsSumAndSortExactly)
{
    test::TempDatabase other;
    auto& c = other.connection();
    c.execute(QStringLiteral("CREATE TABLE kwoty_proba (k_id INTEGER NOT NULL PRIMARY KEY, k_kwota NUMERIC(18,2))"));
    db::Statement(c,
                  QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 10000) DO BEGIN "
                                 "INSERT INTO kwoty_proba VALUES (:i, 0.01); i = i + 1; END END"),
                  db::Statement::Params::None)
        .execute();
    c.execute(QStringLiteral("INSERT INTO kwoty_proba VALUES (20001, 90071992547409.93)"));
    c.execute(QStringLiteral("INSERT INTO kwoty_proba VALUES (20002, 90071992547409.92)"));
    c.execute(QStringLiteral("INSERT INTO kwoty_proba VALUES (20003, 90071992547409.94)"));
    Dataset d(&c);
    d.setSql(QStringLiteral("SELECT k_id, k_kwota FROM kwoty_proba WHERE k_id < 20000"));
    d.open();
    DecimalSum sum;
    for (int row = 0; row < d.rowCount(); ++row)
        sum.add(d.valueAt(row, 1).value<Decimal>());
    EXPECT_EQ(sum.value().toPlainText(), QStringLiteral("100.00"));
    EXPECT_EQ(c.selectValue(QStringLiteral("SELECT SUM(k_kwota) FROM kwoty_proba WHERE k_id < 20000")),
              QVariant::fromValue(Decimal(10000, 2)));
    d.setSql(QStringLiteral("SELECT k_id, k_kwota FROM kwoty_proba WHERE k_id > 20000"));
    d.open();
    d.setSortedFields(QStringLiteral("K_KWOTA"));
    EXPECT_EQ(d.valueAt(0, 0).toInt(), 20002);
    EXPECT_EQ(d.valueAt(1, 0).toInt(), 20001);
    EXPECT_EQ(d.valueAt(2, 0).toInt(), 20003);
}

// A grid painted after its connection is gone: no cell raises, and the loss is told once,
// after the painting, not once per cell.
TEST_F(DatasetTest, PaintingAfterTheConnectionIsGoneNeverRaises)
{
    const auto app = EventLoopApplication();  // the loss is told from the event loop
    test::TempDatabase other;  // its own, closed below
    auto& c = other.connection();
    c.execute(QStringLiteral("CREATE TABLE uwagi_proba (u_id INTEGER NOT NULL PRIMARY KEY, u_tekst BLOB SUB_TYPE 1)"));
    for (int id = 1; id <= 40; ++id)
        c.execute(QStringLiteral("INSERT INTO uwagi_proba VALUES (:id, :t)"),
                  {{QStringLiteral("id"), id}, {QStringLiteral("t"), QStringLiteral("uwaga %1").arg(id)}});
    Dataset d(&c);
    d.setSql(QStringLiteral("SELECT u_id, u_tekst FROM uwagi_proba ORDER BY u_id"));
    d.open();
    DatasetModel model(&d);
    c.close();
    int raised = 0;
    for (int pass = 0; pass < 3; ++pass)
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                for (const int role : {int(Qt::DisplayRole), int(Qt::EditRole)}) {
                    try {
                        model.data(model.index(row, column), role);
                    } catch (const std::exception&) {
                        ++raised;
                    }
                }
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(messages.count(), 0) << "not in the middle of painting";
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.count(), 1);
}

// Datasets sharing their rows: one reads, the others take the rows with what any of them
// saved, inserted or deleted since; refresh reads anew; the rows go with the last dataset
// unless the session keeps them.
TEST_F(DatasetTest, SharedRowsFollowWhatTheSharersChanged)
{
    addPerson(1, QStringLiteral("Nowak"), QVariant());
    addPerson(2, QStringLiteral("Kowal"), QVariant());
    addPerson(3, QStringLiteral("Wróbel"), QVariant());
    // Opens one more dataset on the same shared rows. The name "ludzie" is what the datasets have
    // in common, and the key L_ID lets a change saved in one be matched to a row.
    const auto people = [&] {
        auto d = std::make_unique<Dataset>(&db->connection());
        d->setSql(QStringLiteral("SELECT l_id, l_nazwisko FROM ludzie_proba"));
        d->setUpdateTable(QStringLiteral("ludzie_proba"), {QStringLiteral("L_ID"), QStringLiteral("L_NAZWISKO")},
                          QStringLiteral("L_ID"));
        d->setSharedRows(QStringLiteral("ludzie"), QStringLiteral("L_ID"));
        d->setSortedFields(QStringLiteral("l_nazwisko"));
        d->open();
        return d;
    };
    auto a = people();
    auto& c = db->connection();
    // Added by a plain statement, not through a sharing dataset, so the shared rows do not learn
    // of it until a refresh.
    c.execute(QStringLiteral("INSERT INTO ludzie_proba (l_id, l_nazwisko) VALUES (9, 'Zięba')"));
    auto b = people();
    EXPECT_EQ(column(*b, QStringLiteral("l_nazwisko")),
              (QStringList{QStringLiteral("Kowal"), QStringLiteral("Nowak"), QStringLiteral("Wróbel")}))
        << "the rows as the first one read them";

    // Through the first dataset come one update, one insert and one delete, each of which must
    // reach the shared rows.
    ASSERT_TRUE(a->locate(QStringLiteral("l_id"), 1));
    a->edit();
    a->setValue(QStringLiteral("l_nazwisko"), QStringLiteral("Abacki"));
    ASSERT_TRUE(a->post());
    a->append();
    a->setValue(QStringLiteral("l_id"), 4);
    a->setValue(QStringLiteral("l_nazwisko"), QStringLiteral("Lis"));
    ASSERT_TRUE(a->post());
    ASSERT_TRUE(a->locate(QStringLiteral("l_id"), 2));
    ASSERT_TRUE(a->remove());
    // Has the new name, the added "Lis" and no "Kowal", but not "Zięba": the changes came from the
    // shared rows and not from a new read of the table.
    auto c1 = people();
    EXPECT_EQ(column(*c1, QStringLiteral("l_nazwisko")),
              (QStringList{QStringLiteral("Abacki"), QStringLiteral("Lis"), QStringLiteral("Wróbel")}));

    c1->refresh();
    EXPECT_EQ(column(*c1, QStringLiteral("l_nazwisko")),
              (QStringList{QStringLiteral("Abacki"), QStringLiteral("Lis"), QStringLiteral("Wróbel"),
                           QStringLiteral("Zięba")}));
    // The refresh replaced the rows for datasets opened later too. The temporary dataset is gone
    // at the end of the statement.
    EXPECT_EQ(people()->rowCount(), 4) << "opened after the refresh";

    // Without the session keeping them, the rows go with the last dataset using them.
    a.reset();
    b.reset();
    c1.reset();
    c.execute(QStringLiteral("DELETE FROM ludzie_proba WHERE l_id = 9"));
    // All three holders are gone, so this open reads the table; rows kept by mistake would still
    // include "Zięba" and count 4.
    EXPECT_EQ(people()->rowCount(), 3);
    Dataset::KeepSharedRows(true);
    // Opens and drops a dataset at once: the rows are read, and now stay although nobody uses
    // them.
    people().reset();
    c.execute(QStringLiteral("DELETE FROM ludzie_proba WHERE l_id = 4"));
    // Row 4 has been deleted in the database, but the kept rows still have it.
    EXPECT_EQ(people()->rowCount(), 3) << "kept for the session";
    // Turning it off lets go of the kept rows, so the next open reads two. The setting is static
    // and would otherwise carry over into other tests.
    Dataset::KeepSharedRows(false);
    EXPECT_EQ(people()->rowCount(), 2);
}

}  // namespace

// ---- nothing changed silently --------------------------------------------------------------

namespace {

// Two workstations on one database file: "ours" edits through a dataset, "theirs" changes the
// rows with plain statements in between.
class TwoWorkstationsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = std::make_unique<DatasetDb>();
        db->connection().execute(QStringLiteral(
            "CREATE TABLE zawody_proba2 (zaw_id INTEGER NOT NULL PRIMARY KEY, zaw_nazwa VARCHAR(40) NOT NULL)"));
        // The columns cover the types whose stored form can differ from the value sent: money with
        // two decimals, a double, a time stamp, a padded CHAR and a memo. The foreign key has a
        // fixed name because one expected message quotes it.
        db->connection().execute(QStringLiteral(
            "CREATE TABLE osoby_proba (o_id INTEGER NOT NULL PRIMARY KEY, o_nazwisko VARCHAR(32) NOT NULL, "
            "o_imie VARCHAR(16), o_plec CHAR(1), o_rok SMALLINT, o_kwota NUMERIC(18,2), o_ocena DOUBLE PRECISION, "
            "o_dc TIMESTAMP, o_uwagi BLOB SUB_TYPE TEXT, o_zaw_id INTEGER, "
            "CONSTRAINT fk_op_zaw FOREIGN KEY (o_zaw_id) REFERENCES zawody_proba2 (zaw_id))"));
        // A second connection with the same parameters, so its statements reach the same database
        // without passing through the main connection or the dataset.
        theirs = std::make_unique<db::Connection>();
        theirs->open(db->params());
    }
    static void TearDownTestSuite()
    {
        // Closed before the database it is connected to is destroyed.
        theirs.reset();
        db.reset();
    }
    // Also called by the tests themselves at the start of each case, to bring back the same single
    // person and clear the messages.
    void SetUp() override
    {
        auto& c = db->connection();
        // The person goes before the professions and the professions are inserted before the
        // person, as the foreign key requires.
        c.execute(QStringLiteral("DELETE FROM osoby_proba"));
        c.execute(QStringLiteral("DELETE FROM zawody_proba2"));
        c.execute(QStringLiteral("INSERT INTO zawody_proba2 VALUES (1, 'Rolnik')"));
        c.execute(QStringLiteral("INSERT INTO zawody_proba2 VALUES (2, 'Kowal')"));
        // The values are chosen to be awkward to compare: 1234.5 is stored as 1234.50, 0.1 has no
        // exact binary form, the time has milliseconds and the memo has quotes, a dash and Polish
        // letters.
        c.execute(QStringLiteral(
                      "INSERT INTO osoby_proba VALUES (1, 'Nowak', 'Jan', 'M', 1950, 1234.5, 0.1, :dc, :uwagi, 1)"),
                  {{QStringLiteral("dc"), QDateTime(QDate(2024, 3, 1), QTime(10, 11, 12, 345))},
                   {QStringLiteral("uwagi"), QStringLiteral("Uwagi „pierwsze” – ąę")}});
        messages.install();
    }

    std::unique_ptr<Dataset> persons()
    {
        auto d = std::make_unique<Dataset>(&db->connection());
        d->setSql(QStringLiteral("SELECT * FROM osoby_proba ORDER BY o_id"));
        // With the table, its columns and its key given, the dataset makes its own statements, and
        // these notice a row changed elsewhere. Statements written by hand look for the key alone,
        // as HandWrittenStatementsNoticeADeletedRow shows.
        d->setUpdateTable(QStringLiteral("osoby_proba"),
                          {"O_ID", "O_NAZWISKO", "O_IMIE", "O_PLEC", "O_ROK", "O_KWOTA", "O_OCENA", "O_DC", "O_UWAGI",
                           "O_ZAW_ID"},
                          QStringLiteral("O_ID"));
        const std::pair<const char*, const char*> captions[] = {
            {"O_NAZWISKO", "Nazwisko"}, {"O_IMIE", "Imię"}, {"O_ROK", "Rok"},     {"O_KWOTA", "Kwota"},
            {"O_OCENA", "Ocena"},       {"O_UWAGI", "Uwagi"}, {"O_ZAW_ID", "Zawód"}};
        // Messages name a field by its caption. The captions contain Polish letters and need
        // fromUtf8; the column names are plain ASCII.
        for (const auto& [field, caption] : captions)
            d->fieldDef(QString::fromLatin1(field)).caption = QString::fromUtf8(caption);
        SetEntityNames(d.get(), QStringLiteral("Osoby"), QStringLiteral("Osoba"));
        d->open();
        return d;
    }

    // The value of person 1 as the database has it, whatever the dataset shows. It is null when
    // the row is gone, which the tests use to see a delete.
    static QVariant stored(const char* column)
    {
        return db->connection().selectValue(QStringLiteral("SELECT %1 FROM osoby_proba WHERE o_id = 1").arg(QLatin1String(column)));
    }

    static std::unique_ptr<DatasetDb> db;
    static std::unique_ptr<db::Connection> theirs;
    RecordedMessages messages;
};

std::unique_ptr<DatasetDb> TwoWorkstationsTest::db;
std::unique_ptr<db::Connection> TwoWorkstationsTest::theirs;

// Ours opens the person and types a new first name; theirs saves something in between;
// ours saves. Their change must never be undone without a word.
TEST_F(TwoWorkstationsTest, ASaveOverAChangeMadeElsewhereIsRefusedAndKeepsWhatWasTyped)
{
    const QString changed = QStringLiteral("Zapis odrzucony: rekord został zmieniony przez innego użytkownika. "
                                           "Odśwież dane (Ctrl+O) i wprowadź zmianę ponownie.");
    const QString deleted =
        QStringLiteral("Zapis odrzucony: rekord został usunięty przez innego użytkownika. Odśwież dane (Ctrl+O).");
    // The changes are as small as the column can hold: the amount differs by 0.01 and the time by
    // one millisecond. A save of the same values is no conflict, because values are compared and
    // not whether somebody wrote the row.
    const struct {
        const char* name;
        const char* theirs;  // nullptr: nobody else touched the row
        QString refusal;     // empty: ours is saved
    } cases[] = {
        {"their new surname", "UPDATE osoby_proba SET o_nazwisko = 'Kowalska' WHERE o_id = 1", changed},
        {"their new remarks", "UPDATE osoby_proba SET o_uwagi = 'Inne uwagi' WHERE o_id = 1", changed},
        {"their remarks emptied", "UPDATE osoby_proba SET o_uwagi = NULL WHERE o_id = 1", changed},
        {"their new amount", "UPDATE osoby_proba SET o_kwota = 1234.51 WHERE o_id = 1", changed},
        {"their new time of day", "UPDATE osoby_proba SET o_dc = '2024-03-01 10:11:12.346' WHERE o_id = 1", changed},
        {"their new profession", "UPDATE osoby_proba SET o_zaw_id = 2 WHERE o_id = 1", changed},
        {"their delete", "DELETE FROM osoby_proba WHERE o_id = 1", deleted},
        {"their save of the same values", "UPDATE osoby_proba SET o_nazwisko = 'Nowak' WHERE o_id = 1", {}},
        {"nobody else", nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case leaves a changed or deleted row behind, so the data is set up anew inside the
        // loop.
        SetUp();
        auto ours = persons();
        ours->edit();
        ours->setValue(QStringLiteral("O_IMIE"), QStringLiteral("Józef"));
        // Comes after ours has read the row and before it saves: the moment at which their change
        // could be overwritten unseen.
        if (c.theirs)
            theirs->execute(QString::fromUtf8(c.theirs));
        // Read before our save, to be compared after it. It is null when they deleted the row, and
        // must then still be null: a refused save must not bring the row back.
        const QVariant theirSurname = stored("o_nazwisko");
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(ours->post());
            EXPECT_EQ(stored("o_imie"), QStringLiteral("Józef"));
            // Saving the same row again finds it as this workstation left it: every value
            // sent compares equal to the one stored (rounded money, memo, time, padded text).
            ours->edit();
            // The second save compares against the values left by the first one; if those differed
            // from what was stored, it would be refused as a change made elsewhere.
            ours->setValue(QStringLiteral("O_ROK"), 1951);
            EXPECT_TRUE(ours->post());
            EXPECT_EQ(stored("o_rok"), 1951);
            EXPECT_TRUE(messages.empty());
            continue;
        }
        try {
            ours->post();
            ADD_FAILURE() << "saved over their change";
        } catch (const RowChangedError& e) {
            EXPECT_EQ(e.message(), c.refusal);
        }
        EXPECT_TRUE(messages.empty()) << "not the duplicate-key message";
        EXPECT_EQ(ours->state(), DatasetState::Edit);
        EXPECT_EQ(ours->text(QStringLiteral("O_IMIE")), QStringLiteral("Józef")) << "what was typed stays";
        EXPECT_EQ(stored("o_nazwisko"), theirSurname) << "their change stays";
        // The stored first name is still "Jan", or null where the row was deleted.
        EXPECT_NE(stored("o_imie"), QStringLiteral("Józef"));
        // After a refresh the change can be made again over their data.
        ours->cancel();
        // Follows the cancel, so the dataset is back in browse state when it reads their values,
        // which the next edit then starts from.
        ours->refresh();
        // After their delete the refreshed list has no row left to edit, so the second attempt is
        // made just for a changed one.
        if (c.refusal == changed) {
            ours->edit();
            ours->setValue(QStringLiteral("O_IMIE"), QStringLiteral("Józef"));
            EXPECT_TRUE(ours->post());
            EXPECT_EQ(stored("o_imie"), QStringLiteral("Józef"));
        }
    }
}

TEST_F(TwoWorkstationsTest, ADeleteOfARowChangedOrDeletedElsewhereIsRefused)
{
    // The same conflict check for a delete: a row the user has not seen in its present form is not
    // deleted. The two refusals differ in text, since a changed row can still be deleted after a
    // look at it, and a deleted one cannot.
    const struct {
        const char* name;
        const char* theirs;
        QString refusal;  // empty: ours deletes
    } cases[] = {
        {"their new surname", "UPDATE osoby_proba SET o_nazwisko = 'Kowalska' WHERE o_id = 1",
         QStringLiteral("Usunięcie odrzucone: rekord został zmieniony przez innego użytkownika. Odśwież dane (Ctrl+O) "
                        "i sprawdź, czy nadal ma zostać usunięty.")},
        {"their delete", "DELETE FROM osoby_proba WHERE o_id = 1",
         QStringLiteral("Usunięcie odrzucone: rekord został już usunięty przez innego użytkownika. Odśwież dane "
                        "(Ctrl+O).")},
        {"nobody else", nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto ours = persons();
        if (c.theirs)
            theirs->execute(QString::fromUtf8(c.theirs));
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(ours->remove());
            // A null key means no such row is left.
            EXPECT_TRUE(stored("o_id").isNull());
            continue;
        }
        try {
            ours->remove();
            ADD_FAILURE() << "deleted";
        } catch (const RowChangedError& e) {
            EXPECT_EQ(e.message(), c.refusal);
        }
        EXPECT_TRUE(messages.empty()) << "not the in-use message";
        EXPECT_EQ(ours->rowCount(), 1) << "the row stays in the list until refreshed";
        // The surname is null exactly in the case where they deleted the row; in the other one the
        // row is still stored.
        EXPECT_EQ(stored("o_nazwisko").isNull(), QByteArray(c.theirs).startsWith("DELETE"));
    }
}

// Hand-written update statements find their row by the old key only: a row deleted elsewhere
// is noticed by the count of rows changed.
TEST_F(TwoWorkstationsTest, HandWrittenStatementsNoticeADeletedRow)
{
    auto ours = std::make_unique<Dataset>(&db->connection());
    ours->setSql(QStringLiteral("SELECT * FROM zawody_proba2"));
    ours->setModifySql(QStringLiteral("UPDATE zawody_proba2 SET zaw_nazwa = :zaw_nazwa WHERE zaw_id = :OLD_zaw_id"));
    ours->setDeleteSql(QStringLiteral("DELETE FROM zawody_proba2 WHERE zaw_id = :OLD_zaw_id"));
    ours->open();
    ASSERT_TRUE(ours->locate(QStringLiteral("zaw_id"), 2));
    // Allowed by the foreign key, because the one person refers to profession 1.
    theirs->execute(QStringLiteral("DELETE FROM zawody_proba2 WHERE zaw_id = 2"));
    ours->edit();
    ours->setValue(QStringLiteral("zaw_nazwa"), QStringLiteral("Ślusarz"));
    // The UPDATE runs without a database error but changes no row, and that alone has to stop the
    // save.
    EXPECT_THROW(ours->post(), RowChangedError);
    EXPECT_EQ(ours->state(), DatasetState::Edit);
    EXPECT_EQ(ours->text(QStringLiteral("zaw_nazwa")), QStringLiteral("Ślusarz"));
    ours->cancel();
    // The cancelled row is still in the list, so it can be asked to be deleted; the DELETE finds
    // nothing and is refused in the same way.
    EXPECT_THROW(ours->remove(), RowChangedError);
    // Profession 1 is what remains: neither attempt touched another row or brought row 2 back.
    // COUNT is 64 bits wide, hence the qlonglong.
    EXPECT_EQ(db->connection().selectValue(QStringLiteral("SELECT COUNT(*) FROM zawody_proba2")), qlonglong(1));
}

// A value the database would change on the way (a character code page 1250 lacks, text
// past the column's length, a number past its range) or a choice deleted elsewhere: the save
// is refused with a message naming the field, and the row stays in edit with all that was typed.
TEST_F(TwoWorkstationsTest, RefusedValuesNameTheFieldAndLoseNothing)
{
    const struct {
        const char* name;
        const char* field;
        QVariant value;
        QString message;  // the start of the message; empty: the value is stored as typed
    } cases[] = {
        {"Cyrillic surname", "O_NAZWISKO", QStringLiteral("Иванов"),
         QStringLiteral("Pole „Nazwisko” zawiera znak „И” (U+0418), którego nie można zapisać w bazie danych")},
        {"Chinese first name", "O_IMIE", QStringLiteral("Li 王"), QStringLiteral("Pole „Imię” zawiera znak „王” (U+738B)")},
        {"emoji in the remarks", "O_UWAGI", QStringLiteral("Dzięki 😀!"),
         QStringLiteral("Pole „Uwagi” zawiera znak „😀” (U+1F600)")},
        {"smiley in the remarks", "O_UWAGI", QStringLiteral("☺"), QStringLiteral("Pole „Uwagi” zawiera znak „☺” (U+263A)")},
        {"surname past 32 characters", "O_NAZWISKO", QString(200, u'x'),
         QStringLiteral("Tekst w polu „Nazwisko” jest za długi (długość: 200, najwięcej: 32).")},
        {"year past a small integer", "O_ROK", 40000,
         QStringLiteral("Liczba 40000 w polu „Rok” jest poza zakresem, który mieści baza danych (od -32768 do 32767).")},
        {"amount past NUMERIC(18,2)", "O_KWOTA", QVariant::fromValue(Decimal(1000000000000000000LL, 2)),
         QStringLiteral("Liczba 10000000000000000,00 w polu „Kwota” jest poza zakresem, który mieści baza danych "
                        "(od -9999999999999999,99 do 9999999999999999,99).")},
        {"a mark that is not a number", "O_OCENA", std::numeric_limits<double>::quiet_NaN(),
         QStringLiteral("Wartość w polu „Ocena” nie jest liczbą.")},
        {"profession deleted elsewhere", "O_ZAW_ID", 2,
         QStringLiteral("Zapis odrzucony: pozycji wybranej w polu „Zawód” nie ma już w bazie danych (mogła zostać "
                        "usunięta na innym stanowisku). Wybierz ją ponownie.\nSzczegóły: violation of FOREIGN KEY "
                        "constraint \"FK_OP_ZAW\"")},
        {"Polish letters, quotes, dash, euro, section", "O_UWAGI", QStringLiteral("Zażółć „gęślą” jaźń – 5 € § 2"), {}},
        {"surname of exactly 32 characters", "O_NAZWISKO", QString(32, u'ż'), {}},
        {"the largest small integer", "O_ROK", 32767, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto ours = persons();
        ours->edit();
        ours->setValue(QStringLiteral("O_IMIE"), QStringLiteral("Józef"));
        ours->setValue(QString::fromLatin1(c.field), c.value);
        if (QByteArray(c.name).contains("deleted elsewhere"))
            theirs->execute(QStringLiteral("DELETE FROM zawody_proba2 WHERE zaw_id = 2"));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(ours->post());
            EXPECT_EQ(stored(c.field), c.value);
            continue;
        }
        try {
            ours->post();
            ADD_FAILURE() << "saved";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
        }
        EXPECT_EQ(ours->state(), DatasetState::Edit);
        if (QByteArray(c.field) != "O_IMIE") {
            EXPECT_EQ(ours->text(QStringLiteral("O_IMIE")), QStringLiteral("Józef"));
        }
        if (c.value == c.value) {  // not NaN
            EXPECT_EQ(ours->value(QString::fromLatin1(c.field)), c.value) << "what was typed stays";
        }
        EXPECT_EQ(stored("o_imie"), QStringLiteral("Jan")) << "nothing was stored";
        EXPECT_EQ(db->connection().selectValue(QStringLiteral("SELECT COUNT(*) FROM osoby_proba WHERE o_uwagi LIKE '%?%' "
                                                              "OR o_nazwisko LIKE '%?%' OR o_imie LIKE '%?%'")),
                  qlonglong(0));
    }
}

}  // namespace

// Time stamps and numbers sort by the values as read, and a row saved since takes its place
// by its new value among them; an empty value comes first.
TEST_F(TwoWorkstationsTest, TimeStampsAndNumbersSortByValueAlsoAfterASave)
{
    // SetUp has already stored "Nowak" with 1950 and 2024-03-01 10:11:12; the three rows below are
    // sorted together with him.
    auto& c = db->connection();
    const struct {
        int id;
        const char* name;
        QVariant year;
        QVariant stamp;
    } rows[] = {
        {2, "Adamek", 1970, QDateTime(QDate(2024, 3, 1), QTime(9, 0))},
        {3, "Bielak", QVariant(), QVariant()},
        {4, "Cichy", 1930, QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999))},
    };
    for (const auto& r : rows)
        c.execute(QStringLiteral("INSERT INTO osoby_proba (o_id, o_nazwisko, o_rok, o_dc) VALUES (:id, :n, :r, :dc)"),
                  {{QStringLiteral("id"), r.id},
                   {QStringLiteral("n"), QString::fromLatin1(r.name)},
                   {QStringLiteral("r"), r.year},
                   {QStringLiteral("dc"), r.stamp}});
    auto d = persons();
    ASSERT_TRUE(d->locate(QStringLiteral("O_ID"), 4));
    d->edit();
    // Moves "Cichy" from 1999 to half an hour after "Adamek", and below from 1930 to 1960, so both
    // sorts would come out differently if they still used the values first read.
    d->setValue(QStringLiteral("O_DC"), QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
    d->setValue(QStringLiteral("O_ROK"), 1960);
    ASSERT_TRUE(d->post());

    const struct {
        const char* sort;
        QStringList names;
    } cases[] = {
        {"O_DC", {"Bielak", "Adamek", "Cichy", "Nowak"}},
        {"O_DC DESC", {"Nowak", "Cichy", "Adamek", "Bielak"}},
        {"O_ROK", {"Bielak", "Nowak", "Cichy", "Adamek"}},
    };
    for (const auto& k : cases) {
        // Descending is the exact reverse, which puts the row without a value last.
        d->setSortedFields(QString::fromLatin1(k.sort));
        QStringList names;
        for (int row = 0; row < d->rowCount(); ++row)
            names << d->valueAt(row, d->fieldIndex(QStringLiteral("O_NAZWISKO"))).toString();
        EXPECT_EQ(names, k.names) << k.sort;
    }
}

// The list keeps every kind of column in its own compact form: each cell must read back as the
// statement itself converts it, nulls and empty texts between full ones included (a row's texts
// sit one after another, so a wrong boundary shows in its neighbours).
TEST(DatasetStoreTest, EveryKindOfColumnReadsBackAsTheStatementConvertsIt)
{
    // Has its own database, which is the main connection for the length of this test. It is
    // declared first and so destroyed last, after the statement and the dataset that use its
    // connection.
    DatasetDb database;
    db::Connection& c = database.connection();
    c.execute(QStringLiteral(
        "CREATE TABLE rodzaje (r_id INTEGER NOT NULL PRIMARY KEY, r_v VARCHAR(20), r_c CHAR(5), "
        "r_o CHAR(2) CHARACTER SET OCTETS, r_vo VARCHAR(4) CHARACTER SET OCTETS, r_s SMALLINT, r_i INTEGER, "
        "r_b BIGINT, r_n1 NUMERIC(4,1), r_n2 NUMERIC(9,2), r_n3 NUMERIC(18,2), r_f FLOAT, r_d DOUBLE PRECISION, "
        "r_dt DATE, r_tm TIME, r_ts TIMESTAMP, r_bo BOOLEAN, r_m BLOB SUB_TYPE TEXT, r_v2 VARCHAR(30))"));
    // Full rows alternate with empty ones: row 2 is null throughout but for its key, row 3 has
    // empty texts and zeros where row 2 has nulls, and row 5 has a text in the last column after a
    // long run of nulls. Others hold the limits of a type, such as -32768 and 2147483647, and a
    // zero byte in x'00FF'.
    const QStringList rows{
        "1, 'Łoś', 'ab', x'00FF', x'0102', -5, 2147483647, -9000000000000, 12.5, -1234.56, 1234567890123.45, 1.5, "
        "0.001, '1900-01-01', '23:59:59.9990', '2024-03-31 02:30:00', TRUE, 'notatka', 'źdźbło'",
        "2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
        "3, '', '', NULL, x'', 0, 0, 0, 0, 0, -0.01, 0, 0, '2099-12-31', '00:00:00', '1899-12-31 00:00:00', FALSE, "
        "'', 'ostatni'",
        "4, 'Żółć gęślą jaźń', 'abcde', x'4142', NULL, -32768, -1, 1, -999.9, 9999999.99, -0.01, NULL, -1e300, "
        "NULL, NULL, NULL, NULL, NULL, ''",
        "5, NULL, 'x', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'po pustych'"};
    for (const QString& row : rows)
        c.execute(QStringLiteral("INSERT INTO rodzaje VALUES (%1)").arg(row));

    const QString select = QStringLiteral("SELECT * FROM rodzaje ORDER BY r_id");
    std::vector<std::vector<QVariant>> expected;
    db::Statement statement(c, select);
    // The callback runs once for each row and converts the columns from the raw message at once,
    // which gives the values the dataset is measured against.
    statement.fetch([&](const unsigned char* message) {
        std::vector<QVariant> values;
        for (int i = 0; i < static_cast<int>(statement.columns().size()); ++i) {
            QVariant v = statement.value(message, i);
            // CHAR(5) arrives filled up with blanks, 'ab' as "ab" and three spaces, while the
            // dataset gives it without them. Nulls are left out, since toString() would turn them
            // into empty texts.
            if (statement.columns()[static_cast<size_t>(i)].name == u"R_C" && !v.isNull())  // padding dropped
                v = v.toString().remove(QRegularExpression(QStringLiteral(" +$")));
            values.push_back(v);
        }
        expected.push_back(values);
    });

    Dataset d(&c);
    d.setSql(select);
    d.open();
    // ASSERT, because the loop below uses the dataset's row number as an index into expected.
    // ORDER BY r_id makes the two reads line up.
    ASSERT_EQ(d.rowCount(), static_cast<int>(rows.size()));
    for (int row = 0; row < d.rowCount(); ++row)
        for (size_t column = 0; column < statement.columns().size(); ++column) {
            const QString& name = statement.columns()[column].name;
            // Found by name, so the comparison does not depend on the dataset numbering its fields
            // as the statement does.
            const QVariant actual = d.valueAt(row, d.fieldIndex(name));
            const QVariant& want = expected[static_cast<size_t>(row)][column];
            // Checked apart from the value, so that an empty text read back as null, or the other
            // way round, is reported even if the two compare as equal.
            EXPECT_EQ(actual.isNull(), want.isNull()) << "row " << row + 1 << ", " << name.toStdString();
            EXPECT_EQ(actual, want) << "row " << row + 1 << ", " << name.toStdString();
        }
}
