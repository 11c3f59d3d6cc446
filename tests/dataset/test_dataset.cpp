// The dataset layer on a real embedded database: saving through update statements,
// failures that leave the row in editing, sorting, searching, calculated fields,
// master and detail.
#include <gtest/gtest.h>

#include <QDate>

#include "core/dataset/dataset.h"
#include "core/dataset/lookuptable.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "fixture.h"

using namespace olvex;

namespace {

class DatasetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = std::make_unique<DatasetDb>();
        auto& c = db->connection();
        c.execute(QStringLiteral("CREATE TABLE zawody_proba (zaw_id INTEGER NOT NULL PRIMARY KEY, zaw_nazwa VARCHAR(40) "
                                 "NOT NULL, zaw_lp INTEGER, zaw_f_aktualny SMALLINT NOT NULL, zaw_uwagi BLOB SUB_TYPE 1)"));
        c.execute(QStringLiteral("CREATE TABLE ludzie_proba (l_id INTEGER NOT NULL PRIMARY KEY, l_nazwisko VARCHAR(40), "
                                 "l_zaw_id INTEGER REFERENCES zawody_proba (zaw_id), l_dt DATE)"));
    }
    static void TearDownTestSuite() { db.reset(); }

    void SetUp() override
    {
        auto& c = db->connection();
        c.execute(QStringLiteral("DELETE FROM ludzie_proba"));
        c.execute(QStringLiteral("DELETE FROM zawody_proba"));
        messages.install();
    }

    // An editable dictionary-like query over zawody_proba.
    std::unique_ptr<Dataset> professions()
    {
        auto d = std::make_unique<Dataset>(&db->connection());
        d->setSql(QStringLiteral("SELECT * FROM zawody_proba WHERE zaw_f_aktualny = :f_aktualny_1 OR zaw_f_aktualny = :f_aktualny_2"));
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

    void addProfession(int id, const QString& name, int active = 1)
    {
        db->connection().execute(QStringLiteral("INSERT INTO zawody_proba VALUES (:id, :n, :lp, :a, NULL)"),
                                 {{QStringLiteral("id"), id}, {QStringLiteral("n"), name}, {QStringLiteral("lp"), id * 10},
                                  {QStringLiteral("a"), active}});
    }

    // A person of ludzie_proba with a profession (null: none) and a date.
    void addPerson(int id, const QString& surname, const QVariant& profession, const QVariant& date = {})
    {
        db->connection().execute(QStringLiteral("INSERT INTO ludzie_proba VALUES (:id, :n, :z, :d)"),
                                 {{QStringLiteral("id"), id}, {QStringLiteral("n"), surname},
                                  {QStringLiteral("z"), profession}, {QStringLiteral("d"), date}});
    }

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

TEST_F(DatasetTest, SavesThroughUpdateStatementsWithOldValues)
{
    addProfession(1, QStringLiteral("Rolnik"));
    auto d = professions();
    d->open();
    ASSERT_EQ(d->rowCount(), 1);
    EXPECT_EQ(d->text(QStringLiteral("clc_f_aktualny")), QStringLiteral("+"));

    // The key itself changes: the row is found by its old key.
    d->edit();
    d->setValue(QStringLiteral("zaw_id"), 7);
    d->setValue(QStringLiteral("zaw_nazwa"), QStringLiteral("Górnik żółty"));
    d->setValue(QStringLiteral("zaw_uwagi"), QString(70000, u'ą'));
    ASSERT_TRUE(d->post());
    auto& c = db->connection();
    EXPECT_EQ(c.selectValue(QStringLiteral("SELECT zaw_nazwa FROM zawody_proba WHERE zaw_id = 7")).toString(),
              QStringLiteral("Górnik żółty"));
    EXPECT_EQ(c.selectValue(QStringLiteral("SELECT COUNT(*) FROM zawody_proba")).toInt(), 1);

    d->append();
    d->setValue(QStringLiteral("zaw_id"), 8);
    d->setValue(QStringLiteral("zaw_nazwa"), QStringLiteral("Kowal"));
    d->setValue(QStringLiteral("zaw_f_aktualny"), 0);
    ASSERT_TRUE(d->post());
    EXPECT_EQ(d->text(QStringLiteral("clc_f_aktualny")), QStringLiteral("-"));

    d->refresh();
    EXPECT_EQ(d->rowCount(), 2);
    ASSERT_TRUE(d->locate(QStringLiteral("zaw_id"), 7));
    EXPECT_EQ(d->text(QStringLiteral("zaw_uwagi")).size(), 70000);
    ASSERT_TRUE(d->remove());
    EXPECT_EQ(c.selectValue(QStringLiteral("SELECT COUNT(*) FROM zawody_proba")).toInt(), 1);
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
        EXPECT_EQ(e.message(), QStringLiteral("Field Nazwa zawodu is required, but not supplied."));
    }
    EXPECT_EQ(d->state(), DatasetState::Insert);
    EXPECT_EQ(d->value(QStringLiteral("zaw_id")).toInt(), 3);
    EXPECT_EQ(db->connection().selectValue(QStringLiteral("SELECT COUNT(*) FROM zawody_proba")).toInt(), 0);

    d->setValue(QStringLiteral("zaw_nazwa"), QStringLiteral("Stolarz"));
    EXPECT_TRUE(d->post());
}

TEST_F(DatasetTest, FailuresShowTheirMessageAndLoseNothing)
{
    addProfession(1, QStringLiteral("Rolnik"));
    addPerson(1, QStringLiteral("Nowak"), 1);
    auto d = professions();
    d->open();

    // A duplicate key: the nominative name, the row stays in insert with its values.
    d->append();
    d->setValue(QStringLiteral("zaw_id"), 1);
    d->setValue(QStringLiteral("zaw_nazwa"), QStringLiteral("Drugi rolnik"));
    d->setValue(QStringLiteral("zaw_f_aktualny"), 1);
    EXPECT_FALSE(d->post());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Błąd zapisu do bazy danych"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Zawód o takim kluczu już istnieje."));
    EXPECT_EQ(d->state(), DatasetState::Insert);
    EXPECT_EQ(d->text(QStringLiteral("zaw_nazwa")), QStringLiteral("Drugi rolnik"));
    d->setValue(QStringLiteral("zaw_id"), 2);
    EXPECT_TRUE(d->post());

    // A row still referred to: the genitive name, the row stays.
    ASSERT_TRUE(d->locate(QStringLiteral("zaw_id"), 1));
    EXPECT_FALSE(d->remove());
    EXPECT_EQ(messages.last().title, QStringLiteral("Błąd usuwania zapisu"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Nie można usunąć Zawodu ponieważ jest w użyciu"));
    EXPECT_EQ(d->rowCount(), 2);
    EXPECT_EQ(d->value(QStringLiteral("zaw_id")).toInt(), 1);

    // Any other failure goes on to the general error display, the row stays in edit.
    d->edit();
    d->setValue(QStringLiteral("zaw_nazwa"), QString(41, u'x'));
    EXPECT_THROW(d->post(), db::DbError);
    EXPECT_EQ(d->state(), DatasetState::Edit);
    EXPECT_EQ(d->text(QStringLiteral("zaw_nazwa")).size(), 41);
    d->cancel();
    EXPECT_EQ(d->text(QStringLiteral("zaw_nazwa")), QStringLiteral("Rolnik"));
}

TEST_F(DatasetTest, SortsThePolishWay)
{
    const QStringList names{QStringLiteral("Żak"), QStringLiteral("Zając"), QStringLiteral("Ćwik"),
                            QStringLiteral("Cebula"), QStringLiteral("Łoś"), QStringLiteral("Lis"),
                            QStringLiteral("Śliwa"), QStringLiteral("Sowa"), QStringLiteral("Ąbek"),
                            QStringLiteral("Azja")};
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
        d->setSortedFields(c.spec);
        EXPECT_EQ(column(*d, QStringLiteral("zaw_nazwa")), c.expected) << c.spec.toStdString();
    }
    // The cursor stays on its row across a re-sort; a bookmark finds it too.
    ASSERT_TRUE(d->locate(QStringLiteral("zaw_nazwa"), QStringLiteral("Łoś")));
    const auto mark = d->bookmark();
    d->setSortedFields(QStringLiteral("zaw_nazwa"));
    EXPECT_EQ(d->text(QStringLiteral("zaw_nazwa")), QStringLiteral("Łoś"));
    d->first();
    ASSERT_TRUE(d->gotoBookmark(mark));
    EXPECT_EQ(d->text(QStringLiteral("zaw_nazwa")), QStringLiteral("Łoś"));
}

// Reading one row again by its key: it takes what the database holds now (a memo
// included) and its place in the current order, and stays current; a row deleted meanwhile
// leaves the list; the other rows keep what was read.
TEST_F(DatasetTest, ReadsOneRowAgainByItsKey)
{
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
        db->connection().execute(QStringLiteral("DELETE FROM zawody_proba"));
        addProfession(1, QStringLiteral("Sowa"));
        addProfession(2, QStringLiteral("Cebula"));
        addProfession(3, QStringLiteral("Lis"));
        addProfession(4, QStringLiteral("Ćwik"));
        auto d = professions();
        d->setSortedFields(QStringLiteral("zaw_nazwa"));
        d->open();
        // Another workstation renames row 4: this list keeps what it read.
        db->connection().execute(QStringLiteral("UPDATE zawody_proba SET zaw_nazwa = 'Inny' WHERE zaw_id = 4"));
        db->connection().execute(QString::fromUtf8(c.change));
        ASSERT_TRUE(d->locate(QStringLiteral("zaw_id"), 3));
        EXPECT_EQ(d->refreshRecord(QStringLiteral("zaw_id")), !c.current.isEmpty());
        EXPECT_EQ(column(*d, QStringLiteral("zaw_nazwa")), c.names);
        EXPECT_EQ(d->text(QStringLiteral("zaw_nazwa")), c.current.isEmpty() ? QStringLiteral("Sowa") : c.current);
        if (QString::fromUtf8(c.change).contains(QStringLiteral("nowa")))
            EXPECT_EQ(d->text(QStringLiteral("zaw_uwagi")), QStringLiteral("nowa"));
    }
}

TEST_F(DatasetTest, LocatesByCaseInsensitivePrefixInTheCurrentOrder)
{
    addProfession(1, QStringLiteral("Kowalski"));
    addProfession(2, QStringLiteral("KOWAL"));
    addProfession(3, QStringLiteral("Nowak"));
    addProfession(4, QStringLiteral("Żółw"));
    auto d = professions();
    d->open();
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
        d->last();
        ASSERT_TRUE(d->locate(QStringLiteral("zaw_nazwa"), c.search, prefix)) << c.search.toStdString();
        EXPECT_EQ(d->text(QStringLiteral("zaw_nazwa")), c.found) << c.search.toStdString();
    }
    // Nothing matches: the cursor does not move.
    d->first();
    const int row = d->currentRow();
    EXPECT_FALSE(d->locate(QStringLiteral("zaw_nazwa"), QStringLiteral("kowx"), prefix));
    EXPECT_EQ(d->currentRow(), row);
    // Exact match is exact.
    EXPECT_FALSE(d->locate(QStringLiteral("zaw_nazwa"), QStringLiteral("kowal")));
    EXPECT_TRUE(d->locate(QStringLiteral("zaw_nazwa"), QStringLiteral("KOWAL")));
}

TEST_F(DatasetTest, CancelRestoresTheRowAndThePosition)
{
    addProfession(1, QStringLiteral("Rolnik"));
    addProfession(2, QStringLiteral("Kowal"));
    auto d = professions();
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

TEST_F(DatasetTest, DetailFollowsItsMaster)
{
    addProfession(1, QStringLiteral("Rolnik"));
    addProfession(2, QStringLiteral("Kowal"));
    auto& c = db->connection();
    addPerson(1, QStringLiteral("Nowak"), 1, QDate(2020, 2, 29));
    addPerson(2, QStringLiteral("Kos"), 2);
    addPerson(3, QStringLiteral("Wróbel"), 2);
    auto master = professions();
    master->setSortedFields(QStringLiteral("zaw_id"));
    Dataset detail(&c);
    detail.setSql(QStringLiteral("SELECT * FROM ludzie_proba WHERE l_zaw_id = :zaw_id"));
    detail.setInsertSql(QStringLiteral("INSERT INTO ludzie_proba VALUES (:l_id, :l_nazwisko, :l_zaw_id, :l_dt)"));
    detail.setMaster(master.get(), QStringLiteral("zaw_id"), QStringLiteral("zaw_id"), QStringLiteral("l_zaw_id"));
    master->open();
    EXPECT_EQ(detail.rowCount(), 1);
    EXPECT_EQ(detail.value(QStringLiteral("l_dt")).toDate(), QDate(2020, 2, 29));
    master->next();
    EXPECT_EQ(detail.rowCount(), 2);
    detail.append();
    EXPECT_EQ(detail.value(QStringLiteral("l_zaw_id")).toInt(), 2);
    detail.setValue(QStringLiteral("l_id"), 4);
    ASSERT_TRUE(detail.post());
    master->first();
    master->next();
    EXPECT_EQ(detail.rowCount(), 3);
    master->close();
    EXPECT_FALSE(detail.isActive());
}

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
    auto professions = std::make_shared<LookupTable>(QStringLiteral("zawody_proba"), QStringLiteral("zaw_id"),
                                                     QStringList{QStringLiteral("zaw_nazwa"), QStringLiteral("zaw_lp")});
    d.addLookupField(QStringLiteral("zaw_nazwa"), QStringLiteral("l_zaw_id"), professions, QStringLiteral("zaw_nazwa"));
    d.setSort({{QStringLiteral("l_id"), false}});
    d.open();
    EXPECT_EQ(column(d, QStringLiteral("zaw_nazwa")), (QStringList{QStringLiteral("cieśla"), QStringLiteral("stolarz"), {}}));

    d.setSort({{QStringLiteral("zaw_nazwa"), false}});
    EXPECT_EQ(column(d, QStringLiteral("l_nazwisko")),
              (QStringList{QStringLiteral("Bezrobotny"), QStringLiteral("Nowak"), QStringLiteral("Kowal")}));

    addProfession(3, QStringLiteral("zdun"));  // after the open
    ASSERT_TRUE(d.locate(QStringLiteral("l_id"), 3));
    d.edit();
    d.setValue(QStringLiteral("l_zaw_id"), 3);
    EXPECT_EQ(d.text(QStringLiteral("zaw_nazwa")), QStringLiteral("zdun"));
    d.setValue(QStringLiteral("l_zaw_id"), QVariant());
    EXPECT_TRUE(d.value(QStringLiteral("zaw_nazwa")).isNull());
    d.setValue(QStringLiteral("l_zaw_id"), 3);
    d.post();
    EXPECT_EQ(d.text(QStringLiteral("zaw_nazwa")), QStringLiteral("zdun"));

    c.execute(QStringLiteral("UPDATE zawody_proba SET zaw_nazwa = 'cieśla okrętowy' WHERE zaw_id = 2"));
    d.refresh();
    ASSERT_TRUE(d.locate(QStringLiteral("l_id"), 1));
    EXPECT_EQ(d.text(QStringLiteral("zaw_nazwa")), QStringLiteral("cieśla okrętowy"));

    EXPECT_THROW(d.addLookupField(QStringLiteral("x"), QStringLiteral("l_zaw_id"), professions, QStringLiteral("zaw_uwagi")),
                 DatasetError);
}

// A calculated field with its own rule is calculated alone, once per row for a sort; its
// sort and search give what comparing the values row by row gives (nulls first, Polish
// collation, equal values in the order read), also right after a row was saved, and the
// handler-filled fields of the same dataset still see the rule's value.
TEST_F(DatasetTest, CalculatedFieldsAreCalculatedAloneAndSortAndSearchAsValues)
{
    const QStringList surnames{QStringLiteral("Żak"), QStringLiteral("lis"), QStringLiteral("Łoś"), {},
                               QStringLiteral("Lis"), QStringLiteral("Ćwik"), QStringLiteral("Cebula"), {}};
    for (int i = 0; i < surnames.size(); ++i)
        addPerson(i + 1, surnames[i], QVariant());
    Dataset d(&db->connection());
    d.setSql(QStringLiteral("SELECT * FROM ludzie_proba"));
    d.setModifySql(QStringLiteral("UPDATE ludzie_proba SET l_nazwisko = :l_nazwisko WHERE l_id = :OLD_l_id"));
    int upperCalls = 0, idCalls = 0;
    d.addCalcField(QStringLiteral("clc_upper"), FieldType::String, {}, 40, [&](const Dataset& ds) -> QVariant {
        ++upperCalls;
        return ds.isNull(QStringLiteral("L_NAZWISKO")) ? QVariant() : QVariant(ds.text(QStringLiteral("l_nazwisko")).toUpper());
    });
    d.addCalcField(QStringLiteral("clc_id"), FieldType::Integer, {}, 0, [&](const Dataset& ds) -> QVariant {
        ++idCalls;
        return ds.value(QStringLiteral("l_id")).toInt() % 3;
    });
    d.addCalcField(QStringLiteral("clc_both"), FieldType::String);  // filled by the handler
    d.calcFields = [](Dataset& ds) {
        ds.setValue(QStringLiteral("clc_both"), ds.text(QStringLiteral("clc_upper")) + ds.text(QStringLiteral("clc_id")));
    };
    d.open();

    upperCalls = idCalls = 0;
    d.setSortedFields(QStringLiteral("clc_upper"));
    EXPECT_EQ(upperCalls, surnames.size()) << "one calculation per row for a sort";
    EXPECT_EQ(idCalls, 0) << "the other rules are not run";
    const QStringList byUpper{{}, {}, QStringLiteral("CEBULA"), QStringLiteral("ĆWIK"), QStringLiteral("LIS"),
                              QStringLiteral("LIS"), QStringLiteral("ŁOŚ"), QStringLiteral("ŻAK")};
    EXPECT_EQ(column(d, QStringLiteral("clc_upper")), byUpper);
    // Equal values keep the order read: "lis" (2) before "Lis" (5).
    EXPECT_EQ(column(d, QStringLiteral("l_id")).mid(4, 2), (QStringList{QStringLiteral("2"), QStringLiteral("5")}));
    d.setSortedFields(QStringLiteral("clc_id DESC; l_nazwisko"));
    EXPECT_EQ(column(d, QStringLiteral("l_id")),
              (QStringList{QStringLiteral("8"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("4"),
                           QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("3")}));
    d.moveTo(1);
    EXPECT_EQ(d.text(QStringLiteral("clc_both")), QStringLiteral("LIS2"));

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
    EXPECT_EQ(d.text(QStringLiteral("clc_upper")), QStringLiteral("ABACKI"));
    ASSERT_TRUE(d.post());
    EXPECT_EQ(d.valueAt(d.find(QStringLiteral("clc_upper"), QStringLiteral("aba"), prefix), d.fieldIndex(QStringLiteral("l_id"))).toInt(), 1);
    EXPECT_LT(d.find(QStringLiteral("clc_upper"), QStringLiteral("żak"), prefix), 0);
    d.setSortedFields(QStringLiteral("clc_upper"));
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
    d.setRecordSql(QStringLiteral("SELECT l.*, z.zaw_nazwa FROM ludzie_proba l LEFT JOIN zawody_proba z ON z.zaw_id = "
                                  "l.l_zaw_id WHERE l.l_id = :L_ID"),
                   QStringLiteral("L_ID"));
    d.setInsertSql(QStringLiteral("INSERT INTO ludzie_proba VALUES (:l_id, :l_nazwisko, :l_zaw_id, :l_dt)"));
    d.setModifySql(QStringLiteral("UPDATE ludzie_proba SET l_nazwisko = :l_nazwisko, l_zaw_id = :l_zaw_id, "
                                  "l_dt = :l_dt WHERE l_id = :OLD_l_id"));
    d.setSortedFields(QStringLiteral("l_id"));
    d.open();
    EXPECT_EQ(d.fieldCount(), 5);
    EXPECT_EQ(d.value(QStringLiteral("l_dt")).toDate(), QDate(1990, 5, 17));
    EXPECT_EQ(d.text(QStringLiteral("zaw_nazwa")), QStringLiteral("stolarz"));
    d.next();
    EXPECT_EQ(d.value(QStringLiteral("l_dt")).toDate(), QDate(2001, 1, 2));
    EXPECT_TRUE(d.isNull(QStringLiteral("zaw_nazwa")));

    d.edit();
    EXPECT_EQ(d.value(QStringLiteral("l_dt")).toDate(), QDate(2001, 1, 2));
    d.setValue(QStringLiteral("l_zaw_id"), 1);
    d.setValue(QStringLiteral("zaw_nazwa"), QStringLiteral("stolarz"));  // as a picker copies it
    ASSERT_TRUE(d.post());
    EXPECT_EQ(db->connection().selectValue(QStringLiteral("SELECT l_zaw_id FROM ludzie_proba WHERE l_id = 2")).toInt(), 1);
    EXPECT_EQ(d.text(QStringLiteral("zaw_nazwa")), QStringLiteral("stolarz"));
    EXPECT_EQ(d.value(QStringLiteral("l_dt")).toDate(), QDate(2001, 1, 2));

    d.append();
    d.setValue(QStringLiteral("l_id"), 3);
    d.setValue(QStringLiteral("l_nazwisko"), QStringLiteral("Wróbel"));
    d.setValue(QStringLiteral("l_dt"), QDate(2010, 3, 4));
    ASSERT_TRUE(d.post());
    EXPECT_EQ(db->connection().selectValue(QStringLiteral("SELECT l_dt FROM ludzie_proba WHERE l_id = 3")).toDate(),
              QDate(2010, 3, 4));

    db->connection().execute(QStringLiteral("DELETE FROM ludzie_proba WHERE l_id = 1"));
    d.first();
    EXPECT_EQ(d.text(QStringLiteral("l_nazwisko")), QStringLiteral("Nowak"));
    EXPECT_TRUE(d.isNull(QStringLiteral("l_dt"))) << "deleted by another workstation";
}

// Datasets sharing their rows: one reads, the others take the rows with what any of them
// saved, inserted or deleted since; refresh reads anew; the rows go with the last dataset
// unless the session keeps them.
TEST_F(DatasetTest, SharedRowsFollowWhatTheSharersChanged)
{
    addPerson(1, QStringLiteral("Nowak"), QVariant());
    addPerson(2, QStringLiteral("Kowal"), QVariant());
    addPerson(3, QStringLiteral("Wróbel"), QVariant());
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
    c.execute(QStringLiteral("INSERT INTO ludzie_proba (l_id, l_nazwisko) VALUES (9, 'Zięba')"));
    auto b = people();
    EXPECT_EQ(column(*b, QStringLiteral("l_nazwisko")),
              (QStringList{QStringLiteral("Kowal"), QStringLiteral("Nowak"), QStringLiteral("Wróbel")}))
        << "the rows as the first one read them";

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
    auto c1 = people();
    EXPECT_EQ(column(*c1, QStringLiteral("l_nazwisko")),
              (QStringList{QStringLiteral("Abacki"), QStringLiteral("Lis"), QStringLiteral("Wróbel")}));

    c1->refresh();
    EXPECT_EQ(column(*c1, QStringLiteral("l_nazwisko")),
              (QStringList{QStringLiteral("Abacki"), QStringLiteral("Lis"), QStringLiteral("Wróbel"),
                           QStringLiteral("Zięba")}));
    EXPECT_EQ(people()->rowCount(), 4) << "opened after the refresh";

    // Without the session keeping them, the rows go with the last dataset using them.
    a.reset();
    b.reset();
    c1.reset();
    c.execute(QStringLiteral("DELETE FROM ludzie_proba WHERE l_id = 9"));
    EXPECT_EQ(people()->rowCount(), 3);
    Dataset::KeepSharedRows(true);
    people().reset();
    c.execute(QStringLiteral("DELETE FROM ludzie_proba WHERE l_id = 4"));
    EXPECT_EQ(people()->rowCount(), 3) << "kept for the session";
    Dataset::KeepSharedRows(false);
    EXPECT_EQ(people()->rowCount(), 2);
}

}  // namespace
