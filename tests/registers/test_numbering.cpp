// The numbering every register shares, register by register (all six): a new entry takes the next
// free number of its year, another year that year's next number, and a saved act given its
// own year again keeps its number.
#include <functional>

#include "registers/dmbierzmowania.h"
#include "registers/dmchrzty.h"
#include "registers/dmpkomunii.h"
#include "registers/dmsluby.h"
#include "registers/dmzapowiedzi.h"
#include "registers/dmzgony.h"
#include "pastoralfixture.h"

namespace olvex::test {

namespace {

// A register as the numbering sees it: its data module's query, and a saved entry made
// with the columns its table requires.
struct Register {
    // Serves as a label in the SCOPED_TRACE messages, so a failure tells which register it came
    // from; the numbering does not depend on it.
    const char* name;
    const char* table;
    // The key column's name is derived from this one by replacing ROK with ID, as CH_ROK gives
    // CH_ID, so a register added here must follow the same naming.
    const char* yearField;
    const char* numberField;
    // The first half of the pair owns the module, the second points at its query; a caller has to
    // hold on to the owner for as long as it uses the query.
    std::function<std::pair<std::unique_ptr<QObject>, Dataset*>()> make;
    // Where an act needs two people, :o appears twice and the same person fills both places, so
    // one saved person is enough for each register.
    const char* insert;  // :id, :rok, :lp, :o
};

// Module is deduced from the member pointer, so a table row needs no more than
// &TdmfKZmarlych::qryZgony. Each call of the returned function builds a new module, which gives
// two callers independent queries on one register.
template <typename Module>
std::function<std::pair<std::unique_ptr<QObject>, Dataset*>()> module(Dataset* Module::*query)
{
    return [query] {
        auto m = std::make_unique<Module>();
        // Read before m is moved into the pair, since m is empty after that.
        Dataset* q = (*m).*query;
        return std::pair<std::unique_ptr<QObject>, Dataset*>(std::move(m), q);
    };
}

// TheSecondSaveOfOneNumberIsRefused picks rows by position (3 confirmations, 4 banns, 5 First
// Communions), so a new register belongs at the end. The dates in the statements stay in 2009
// whatever :rok is; the expected numbers follow the year column, not those dates.
const Register kRegisters[] = {
    {"baptisms", "chrzty", "CH_ROK", "CH_LP", module(&TdmfKOchrzczonych::qryChrzty),
     "INSERT INTO chrzty (ch_id, ch_rok, ch_lp, ch_o_id) VALUES (:id, :rok, :lp, :o)"},
    {"marriages", "sluby", "SLB_ROK", "SLB_LP", module(&TdmfKZaslubionych::qrySluby),
     "INSERT INTO sluby (slb_id, slb_rok, slb_lp, slb_data, slb_maz_o_id, slb_zona_o_id) "
     "VALUES (:id, :rok, :lp, '2009-01-01', :o, :o)"},
    {"deaths", "zgony", "ZGN_ROK", "ZGN_LP", module(&TdmfKZmarlych::qryZgony),
     "INSERT INTO zgony (zgn_id, zgn_rok, zgn_lp, zgn_o_id) VALUES (:id, :rok, :lp, :o)"},
    {"confirmations", "bierzmowania", "BIE_ROK", "BIE_LP", module(&TdmfKBierzmowanych::qryBie),
     "INSERT INTO bierzmowania (bie_id, bie_rok, bie_lp, bie_dt_wpisu, bie_dt, bie_o_id, bie_imie) "
     "VALUES (:id, :rok, :lp, '2009-01-01', '2009-01-01', :o, 'Paweł')"},
    {"banns", "zapowiedzi", "ZAP_ROK", "ZAP_LP", module(&TdmfKZapowiedzi::qryZap),
     "INSERT INTO zapowiedzi (zap_id, zap_rok, zap_lp, zap_dt, zap_f_ogloszono, zap_on_o_id, zap_ona_o_id, "
     "zap_dt_zap1, zap_dt_zap2, zap_dt_slubu) "
     "VALUES (:id, :rok, :lp, '2009-01-01', 0, :o, :o, '2009-01-04', '2009-01-11', '2009-01-25')"},
    {"First Communions", "pierwsze_komunie", "PKM_ROK", "PKM_LP", module(&TdmfKPKomunii::qryKPK),
     "INSERT INTO pierwsze_komunie (pkm_id, pkm_rok, pkm_lp, pkm_dt_wpisu, pkm_f_metryka_chr, pkm_f_przygotowany, "
     "pkm_f_przyjal, pkm_o_id) VALUES (:id, :rok, :lp, '2009-01-01', 0, 0, 0, :o)"},
};

}  // namespace

class NumberingTest : public PastoralTest {
protected:
    void SetUp() override
    {
        // The base prepares the fixture first; then the three older registers are emptied, so acts
        // left from elsewhere cannot shift the numbers expected here.
        PastoralTest::SetUp();
        for (const char* table : {"chrzty", "sluby", "zgony"})
            connection().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }
    // Writes the row by plain SQL with the number given by the caller, past the data module, so
    // the numbering under test has no part in preparing its own starting point. Returns the new
    // row's id.
    static int save(const Register& r, int year, int number, int person)
    {
        // Turns CH_ROK into CH_ID and takes the highest id plus one; on an empty table MAX is
        // null, COALESCE makes it 0 and the first id is 1.
        const int id = value(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2")
                                 .arg(QString::fromLatin1(r.yearField).replace(QStringLiteral("ROK"), QStringLiteral("ID")),
                                      QLatin1String(r.table)))
                           .toInt();
        connection().execute(QString::fromUtf8(r.insert), {{QStringLiteral("id"), id},
                                                             {QStringLiteral("rok"), year},
                                                             {QStringLiteral("lp"), number},
                                                             {QStringLiteral("o"), person}});
        return id;
    }
};

// A new entry of each register: the first of a year is 1, the eighth after seven; another
// year and back each take that year's next number; an emptied year counts as year 0.
TEST_F(NumberingTest, ANewEntryTakesTheNextNumberOfItsYear)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> saved;  // year, how many entries
        std::vector<std::pair<int, int>> steps;  // year stored (0: emptied), number expected
    };
    // In the third case 2009 holds seven acts and 2008 three, so the entry gets 8, then 4, then 8
    // again: its own unsaved number does not count as taken. In the last, the seven acts of 2009
    // are ignored and year 0 has none, hence 1.
    const Case cases[] = {
        {"first of a year", {}, {{2031, 1}}},
        {"after seven", {{2009, 7}}, {{2009, 8}}},
        {"to another year and back", {{2009, 7}, {2008, 3}}, {{2009, 8}, {2008, 4}, {2009, 8}}},
        {"emptied year", {{2009, 7}}, {{0, 1}}},
    };
    const int person = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    for (const Register& r : kRegisters) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(r.name) + ", " + c.name);
            // Cleared for each case, as seven acts of 2009 left from one case would add to those
            // of the next.
            connection().execute(QStringLiteral("DELETE FROM ") + QLatin1String(r.table));
            for (const auto& [year, n] : c.saved)
                for (int i = 1; i <= n; ++i)
                    save(r, year, i, person);
            // owner is not used again by name, but it keeps the module alive to the end of this
            // pass.
            auto [owner, q] = r.make();
            q->open();
            q->append();
            // The steps run on one and the same appended entry, so each starts from the year the
            // step before left.
            for (const auto& [year, number] : c.steps) {
                // A 0 in the table becomes a null value here, which is how an emptied field is
                // stored. The number is read back straight away, without a post, so it has to
                // change together with the year.
                q->setValue(QString::fromLatin1(r.yearField), year ? QVariant(year) : QVariant());
                EXPECT_EQ(q->intValue(QString::fromLatin1(r.numberField)), number) << "year " << year;
            }
            q->cancel();
        }
    }
}

// A saved act of each register keeps its number when its own year is typed again (also
// after another year); only another year renumbers it.
TEST_F(NumberingTest, RetypingTheStoredYearKeepsTheActNumber)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> steps;  // year stored, number expected
    };
    // The act is number 2 of five in 2007, so a wrong renumbering would show as 6. 2008 holds
    // three acts, giving 4, and 2006 none, giving 1.
    const Case cases[] = {
        {"the same year retyped", {{2007, 2}}},
        {"a year up and back", {{2008, 4}, {2007, 2}}},
        {"another year", {{2006, 1}}},
    };
    const int person = addPerson(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    for (const Register& r : kRegisters) {
        // Once per register is enough here, because each case ends in cancel and leaves the saved
        // acts as they were.
        connection().execute(QStringLiteral("DELETE FROM ") + QLatin1String(r.table));
        int act = 0;
        for (int n = 1; n <= 5; ++n) {
            const int id = save(r, 2007, n, person);
            if (n == 2)
                act = id;
        }
        for (int n = 1; n <= 3; ++n)
            save(r, 2008, n, person);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(r.name) + ", " + c.name);
            auto [owner, q] = r.make();
            q->open();
            const QString key = QString::fromLatin1(r.yearField).replace(QStringLiteral("ROK"), QStringLiteral("ID"));
            // An assertion, since editing without having found the act would test some other row.
            ASSERT_TRUE(q->locate(key, act));
            q->edit();
            for (const auto& [year, number] : c.steps) {
                q->setValue(QString::fromLatin1(r.yearField), year);
                EXPECT_EQ(q->intValue(QString::fromLatin1(r.numberField)), number) << "year " << year;
            }
            q->cancel();
        }
    }
}

// Two workstations taking the same number of a year: the second save is refused with the
// register's duplicate-key message, and its entry stays in edit.
TEST_F(NumberingTest, TheSecondSaveOfOneNumberIsRefused)
{
    struct Case {
        const Register* reg;
        // Compared letter for letter, including the small or capital first letter, which differs
        // between the registers.
        const char* message;
        std::function<void(Dataset&, int)> fill;
    };
    // A null value in the list stands for the person, who is put in when the filler is called
    // because the cases are built before that person exists. The values are copied into a vector,
    // as the initializer list's own storage does not outlive the call.
    auto setAll = [](std::initializer_list<std::pair<const char*, QVariant>> values) {
        std::vector<std::pair<QString, QVariant>> v;
        for (const auto& [f, x] : values)
            v.emplace_back(QString::fromLatin1(f), x);
        return [v](Dataset& q, int person) {
            for (const auto& [f, x] : v)
                q.setValue(f, x.isNull() ? QVariant(person) : x);
        };
    };
    const Case cases[] = {
        {&kRegisters[3], "pozycja Księgi Bierzmowanych o takim kluczu już istnieje.",
         setAll({{"BIE_O_ID", {}}, {"BIE_DT", QDate(2012, 5, 1)}, {"BIE_IMIE", QStringLiteral("Jan")}})},
        {&kRegisters[4], "pozycja Księgi Zapowiedzi o takim kluczu już istnieje.",
         setAll({{"ZAP_ON_O_ID", {}}, {"ZAP_ONA_O_ID", {}}})},
        {&kRegisters[5], "Pozycja Księgi Pierwszych Komunii o takim kluczu już istnieje.", setAll({{"PKM_O_ID", {}}})},
    };
    const int person = addPerson(QStringLiteral("Kamińska"), QStringLiteral("Maria"));
    // Plays the second workstation, on the same database as the fixture's own connection. Declared
    // outside the loop so that it outlives the queries that use it.
    db::Connection other;
    other.open(database->params());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reg->name);
        presenter.clear();
        auto [firstOwner, first] = c.reg->make();
        auto [secondOwner, second] = c.reg->make();
        second->setConnection(&other);
        // Both entries are appended and given their year before either is posted, so neither can
        // see the other's number and both arrive at the same one.
        for (Dataset* q : {first, second}) {
            q->open();
            q->append();
            q->setValue(QString::fromLatin1(c.reg->yearField), 2012);
            c.fill(*q, person);
        }
        // Without equal numbers there would be no clash, and the refusal below would prove
        // nothing.
        ASSERT_EQ(first->intValue(QString::fromLatin1(c.reg->numberField)),
                  second->intValue(QString::fromLatin1(c.reg->numberField)));
        // The query on the other connection saves first, so the one on the fixture's connection is
        // the late one that gets refused.
        ASSERT_TRUE(second->post());
        EXPECT_FALSE(first->post());
        ASSERT_EQ(presenter.count(), 1);
        EXPECT_EQ(presenter.last().text, QString::fromUtf8(c.message));
        EXPECT_TRUE(first->isEditing());
        first->cancel();
    }
}

// A year no date of the database holds (10000, -50, 0), given to any register's year
// field, is refused in Polish naming the field; the entry keeps its year and number. The
// first and the last year the dates hold are taken.
TEST_F(NumberingTest, AYearBeyondTheCalendarIsRefusedNamingTheField)
{
    for (const Register& r : kRegisters) {
        auto [owner, q] = r.make();
        q->open();
        q->append();
        const QString year = QString::fromLatin1(r.yearField);
        q->setValue(year, 2009);
        const int number = q->intValue(QString::fromLatin1(r.numberField));
        for (const int wrong : {10000, -50, 0}) {
            SCOPED_TRACE(std::string(r.name) + ", " + std::to_string(wrong));
            try {
                q->setValue(year, wrong);
                ADD_FAILURE() << "taken";
            } catch (const DatasetError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("Pole „Rok”: liczba %1 jest poza zakresem tego pola. "
                                                      "Wpisz liczbę od 1 do 9999.")
                                           .arg(wrong));
            }
            EXPECT_EQ(q->intValue(year), 2009);
            EXPECT_EQ(q->intValue(QString::fromLatin1(r.numberField)), number);
        }
        for (const int edge : {1, 9999}) {
            SCOPED_TRACE(std::string(r.name) + ", " + std::to_string(edge));
            EXPECT_NO_THROW(q->setValue(year, edge));
            EXPECT_EQ(q->intValue(year), edge);
        }
        q->cancel();
    }
}

}  // namespace olvex::test
