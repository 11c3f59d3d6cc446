// Duplicates of the card index: which pairs are proposed, and merging two records into one
// over a demo parish, where persons are named by every register and book.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSet>

#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableWidget>

#include "core/dataset/dataset.h"
#include "core/records/currentuser.h"
#include "forms/testing/modalscript.h"
#include "forms/testing/recordingpresenter.h"
#include "people/dmosoby.h"
#include "people/duplicateswindows.h"
#include "support/qtenvironment.h"
#include "core/records/records.h"
#include "demodata.h"
#include "people/duplicates.h"
#include "support/tempdatabase.h"

namespace olvex::test {
namespace {

using duplicates::Candidate;
using duplicates::PersonKey;

// Builds a key from only what a case needs; the rest stays empty. The arguments are not in the
// order of the fields: the maiden name is given after the PESEL but stored before the first name,
// and the field after the first name is always empty. fromUtf8 keeps the Polish letters of the
// literals.
PersonKey person(int id, const char* surname, const char* first, QDate born, const char* pesel = "",
                 const char* maiden = "", const char* father = "", const char* mother = "")
{
    return {id,
            QString::fromUtf8(surname),
            QString::fromUtf8(maiden),
            QString::fromUtf8(first),
            QString(),
            born,
            QString::fromUtf8(pesel),
            QString::fromUtf8(father),
            QString::fromUtf8(mother)};
}

// The birth date the cases share. The PESELs starting with 900315 agree with it, as a PESEL begins
// with year, month and day.
const QDate kBorn(1990, 3, 15);

TEST(DuplicateSearch, ProposesThePairsThatAreLikelyOnePerson)
{
    // Each case is one pair. When it is proposed, "reason" is a piece of the text shown to the
    // user, so rewording the reasons changes these checks too.
    struct Case {
        const char* name;
        PersonKey a, b;
        bool proposed;
        const char* reason;  // part of a reason when proposed
    };
    // What the cases settle between them: an equal PESEL is enough even when the names differ and
    // a birth date is missing, while two different PESELs outweigh equal names and an equal date.
    // A missing date still lets a pair through, a different one does not. A typo is forgiven in a
    // long surname (Wiśniewska, Wiśniewksa), but Kot and Kos, one letter apart, are too short for
    // it.
    const Case cases[] = {
        {"the same PESEL under other names", person(1, "Nowak", "Anna", kBorn, "90031512345"),
         person(2, "Kowalska", "Joanna", QDate(), "90031512345"), true, "ten sam PESEL"},
        {"a married name against the maiden name", person(1, "Nowak", "Anna", kBorn),
         person(2, "Kowalska", "Anna", kBorn, "", "Nowak"), true, "nazwiskiem rodowym"},
        {"Polish letters and case", person(1, "Żółć", "Łukasz", kBorn), person(2, "ZOLC", "LUKASZ", kBorn), true,
         "polskimi literami"},
        {"a typo in the surname", person(1, "Wiśniewska", "Katarzyna", kBorn),
         person(2, "Wiśniewksa", "Katarzyna", kBorn), true, "o literę lub dwie"},
        {"a typo in the first name", person(1, "Nowak", "Katarzyna", kBorn), person(2, "Nowak", "Katarzna", kBorn),
         true, "imię i nazwisko"},
        {"the same parents and birth date, another surname", person(1, "Nowak", "Anna", kBorn, "", "", "Jan", "Maria"),
         person(2, "Zielińska", "Anna", kBorn, "", "", "Jan", "Maria"), true, "imiona rodziców"},
        {"the same names, one birth date missing", person(1, "Nowak", "Jan", kBorn),
         person(2, "Nowak", "Jan", QDate()), true, "brak daty urodzenia"},
        {"twins: one birth date, other first names", person(1, "Nowak", "Jan", kBorn),
         person(2, "Nowak", "Piotr", kBorn), false, ""},
        {"the same names, other birth dates", person(1, "Nowak", "Jan", kBorn),
         person(2, "Nowak", "Jan", kBorn.addYears(30)), false, ""},
        {"the same names and birth date, two PESELs", person(1, "Nowak", "Jan", kBorn, "90031512345"),
         person(2, "Nowak", "Jan", kBorn, "90031554321"), false, ""},
        {"short surnames one letter apart", person(1, "Kot", "Jan", kBorn), person(2, "Kos", "Jan", kBorn), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Candidate> found = duplicates::FindCandidates({c.a, c.b});
        // ASSERT, because found[0] is read below and would be out of range on an empty result.
        ASSERT_EQ(found.size(), c.proposed ? 1u : 0u);
        if (!c.proposed)
            continue;
        // The smaller id always comes first in these pairs, and the rejected pair {1, 2} passed
        // below is written the same way.
        EXPECT_EQ(found[0].first, 1);
        EXPECT_EQ(found[0].second, 2);
        // A pair may have several reasons; joined into one text, the expected one may stand
        // anywhere among them.
        EXPECT_TRUE(found[0].reasons.join(u';').contains(QString::fromUtf8(c.reason)))
            << found[0].reasons.join(u';').toStdString();
        // A pair marked as different persons is not proposed again.
        EXPECT_TRUE(duplicates::FindCandidates({c.b, c.a}, {{1, 2}}).empty());
    }
}

TEST(DuplicateSearch, SurestPairsComeFirstAndEachPairOnce)
{
    // Three persons called Nowak make three pairs: 3-4, 3-5 and 4-5. Lis matches nobody. The ids
    // are given out of order, so the pair (3, 4) cannot simply follow the order of the input.
    const std::vector<PersonKey> persons = {
        person(5, "Nowak", "Jan", QDate()),       person(3, "Nowak", "Jan", kBorn, "90031512345"),
        person(4, "Nowak", "Jan", kBorn, "90031512345"), person(9, "Lis", "Ewa", kBorn),
    };
    const std::vector<Candidate> found = duplicates::FindCandidates(persons);
    ASSERT_EQ(found.size(), 3u);
    // Only the first pair is named. The other two have equal scores, and the test leaves their
    // order open.
    EXPECT_EQ(std::make_pair(found[0].first, found[0].second), std::make_pair(3, 4));
    // The same PESEL gives 100. The pairs with person 5, who has no birth date, rest on the names
    // alone and get 50.
    EXPECT_EQ(found[0].score, 100);
    EXPECT_EQ(found[1].score, 50);
    EXPECT_EQ(found[2].score, 50);
}

TEST(DuplicateSearch, FoldingAndDistance)
{
    // Folding trims the ends, turns to capitals and drops the Polish marks, but keeps the space
    // inside. Ł needs care of its own: Unicode does not decompose it into L and a mark, so
    // removing marks alone would leave it.
    EXPECT_EQ(duplicates::Fold(QStringLiteral(" Łukasz Żółć ")), QStringLiteral("LUKASZ ZOLC"));
    EXPECT_EQ(duplicates::Fold(QStringLiteral("ąćęłńóśźż")), QStringLiteral("ACELNOSZZ"));
    EXPECT_EQ(duplicates::EditDistance(QStringLiteral("KOWALSKI"), QStringLiteral("KOWALSKI"), 2), 0);
    EXPECT_EQ(duplicates::EditDistance(QStringLiteral("KOWALSKI"), QStringLiteral("KOWALSKY"), 2), 1);
    EXPECT_EQ(duplicates::EditDistance(QStringLiteral("KOWALSKI"), QStringLiteral("NOWAK"), 2), 3);
}

// The merge over a demo parish: persons named in every register and book.
class MergeTest : public ::testing::Test {
protected:
    // The demo parish is filled once per suite, not per test, so merges made in one test are still
    // there in the next. Tests pick their persons by query or create new ones instead of counting
    // on fixed ids.
    static void SetUpTestSuite()
    {
        database = std::make_unique<TempDatabase>();
        dbtools::fillDemoData(database->connection(), 1);
        // NewId(), the person module and the windows are handed no connection by these tests, so
        // this database has to be the main one.
        SetMainConnection(&database->connection());
    }
    static void TearDownTestSuite()
    {
        // The pointer is withdrawn before the database is destroyed, otherwise it would point at a
        // connection that is gone.
        SetMainConnection(nullptr);
        database.reset();
    }
    static db::Connection& c() { return database->connection(); }

    // A person with nothing but a name: no PESEL, no birth date and no entry in any register. The
    // id comes from the generator, so it does not clash with the persons of the demo.
    static int newPerson(const QString& surname, const QString& first)
    {
        const int id = NewId(QStringLiteral("g_osoby"));
        c().execute(QStringLiteral("INSERT INTO osoby (o_id, o_w_parafii, o_nazwisko, o_imie1) VALUES (:id, 1, :n, :i)"),
                    {{QStringLiteral("id"), id}, {QStringLiteral("n"), surname}, {QStringLiteral("i"), first}});
        return id;
    }
    // How many rows name the person in one column. Names of tables and columns cannot be bound as
    // parameters, so they are put into the text; the person's id is bound.
    static int count(const duplicates::PersonReference& ref, int person)
    {
        return c().selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :p").arg(ref.table, ref.column),
                               {{QStringLiteral("p"), person}})
            .toInt();
    }
    // 1 or 0, as o_id is the key of the table.
    static int exists(int person)
    {
        return c().selectValue(QStringLiteral("SELECT COUNT(*) FROM osoby WHERE o_id = :p"), {{QStringLiteral("p"), person}})
            .toInt();
    }

    static inline std::unique_ptr<TempDatabase> database;
};

TEST_F(MergeTest, EveryReferenceMovesToTheSurvivorAndTheMergedRecordGoes)
{
    const std::vector<duplicates::PersonReference> references = duplicates::PersonReferences(c());
    // A lower bound, so that a list read empty or too short cannot let the loop below pass with
    // nothing checked.
    ASSERT_GE(references.size(), 21u);
    int tried = 0;
    QStringList skipped;
    QSet<QString> moved;
    int refused = 0;
    // One merge for each column that can name a person. Every round takes a person who is really
    // named there and a new survivor, so the rounds do not depend on each other's survivors.
    for (const duplicates::PersonReference& ref : references) {
        if (ref.table == QLatin1String("OSOBY_ROZNE"))
            continue;
        SCOPED_TRACE((ref.table + u'.' + ref.column).toStdString());
        // Entries of a closed accounting year cannot change: a person named there stays as is
        // (the refusal is checked below), so the others are taken where they can.
        QVariant named = c().selectValue(
            QStringLiteral("SELECT FIRST 1 %2 FROM %1 WHERE %2 IS NOT NULL AND %2 NOT IN (SELECT plr_o_id FROM "
                           "przychody_rozchody WHERE plr_o_id IS NOT NULL) ORDER BY %2")
                .arg(ref.table, ref.column));
        // Everybody named in this column has entries in the accounting book too, so one of them is
        // taken after all, and the merge may then be refused.
        if (named.isNull())
            named = c().selectValue(
                QStringLiteral("SELECT FIRST 1 %2 FROM %1 WHERE %2 IS NOT NULL ORDER BY %2").arg(ref.table, ref.column));
        if (named.isNull()) {
            skipped << ref.table;  // the demo names nobody in this column
            continue;
        }
        const int merged = named.toInt();
        // The survivor is new and named nowhere. After the merge its counts must therefore equal
        // those the merged person had, with nothing to add up.
        const int survivor = newPerson(QStringLiteral("Nowak"), QStringLiteral("Scalony"));
        std::map<QString, int> before;
        // Counted in all columns and not just the one of this round, because the same person may
        // be named in several registers and everything has to move at once.
        for (const auto& r : references)
            before[r.table + u'.' + r.column] = count(r, merged);
        try {
            // The last argument gives values to be written to the survivor along with the merge;
            // the note is read back further down.
            duplicates::MergePersons(c(), survivor, merged, {{QStringLiteral("o_uwagi"), QStringLiteral("po scaleniu")}});
        } catch (const duplicates::MergeRefused& e) {
            // A closed accounting year keeps its entries as they are: nothing moves.
            ++refused;
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Nie można scalić tych osób: Księga jest zamknięta")))
                << e.message().toStdString();
            // A refused merge must leave no half-done work: the person is still there, and each
            // column names it as often as before.
            EXPECT_EQ(exists(merged), 1);
            for (const auto& r : references)
                EXPECT_EQ(count(r, merged), before[r.table + u'.' + r.column]) << r.table.toStdString();
            continue;
        }
        EXPECT_EQ(exists(merged), 0);
        // Both sides are checked: nothing names the merged person any more, and the survivor has
        // gained exactly what was lost there, column by column.
        for (const auto& r : references) {
            EXPECT_EQ(count(r, merged), 0) << r.table.toStdString() << '.' << r.column.toStdString();
            EXPECT_EQ(count(r, survivor), before[r.table + u'.' + r.column]) << r.table.toStdString();
        }
        EXPECT_EQ(c().selectValue(QStringLiteral("SELECT o_uwagi FROM osoby WHERE o_id = :p"), {{QStringLiteral("p"), survivor}})
                      .toString(),
                  QStringLiteral("po scaleniu"));
        ++tried;
        moved << ref.table;
    }
    // One column without names is acceptable as long as another column of the same table was
    // moved. A table of which nothing was moved fails here, so a gap in the demo data does not go
    // unnoticed.
    for (const QString& table : skipped)
        EXPECT_TRUE(moved.contains(table)) << "no column of " << table.toStdString() << " is named in the demo";
    EXPECT_LE(refused, 1) << "only the accounting book's own column, where every payer has a closed year";
}

TEST_F(MergeTest, MergesThatWouldBreakARuleAreRefusedAndChangeNothing)
{
    // Two persons who each have a baptism entry. Merged, they would be one person baptised twice.
    const QList<QVariantList> baptised =
        c().selectRows(QStringLiteral("SELECT FIRST 2 ch_o_id FROM chrzty WHERE ch_o_id IS NOT NULL ORDER BY ch_id"));
    const QList<QVariantList> married = c().selectRows(
        QStringLiteral("SELECT FIRST 1 slb_maz_o_id, slb_zona_o_id FROM sluby WHERE slb_maz_o_id IS NOT NULL AND "
                       "slb_zona_o_id IS NOT NULL"));
    // The cases below index into both results, so the test stops here when the demo has too few
    // entries.
    ASSERT_EQ(baptised.size(), 2);
    ASSERT_EQ(married.size(), 1);
    struct Case {
        const char* name;
        // Each pair must be refused by MergeRefused; "says" is the part of its message that tells
        // this rule from the others.
        int survivor, merged;
        const char* says;
    };
    const Case cases[] = {
        {"two baptism entries", baptised[0][0].toInt(), baptised[1][0].toInt(), "Księga Ochrzczonych"},
        {"husband and wife of one marriage", married[0][0].toInt(), married[0][1].toInt(), "w dwóch rolach"},
        {"a person with itself", baptised[0][0].toInt(), baptised[0][0].toInt(), "z nią samą"},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        try {
            duplicates::MergePersons(c(), cs.survivor, cs.merged);
            // Reached only when the merge went through. It records the failure without leaving the
            // test, so the checks after the catch still run.
            ADD_FAILURE() << "merged";
        } catch (const duplicates::MergeRefused& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(cs.says))) << e.message().toStdString();
        }
        // Both records are still there after the refusal. In the case of a person with itself the
        // two ids are the same.
        EXPECT_EQ(exists(cs.survivor), 1);
        EXPECT_EQ(exists(cs.merged), 1);
    }
}

TEST_F(MergeTest, PairsMarkedDifferentAndStrongMatchesOfANewPerson)
{
    // The two names differ only in Polish letters: both fold to ZAK and LUCJA.
    const int a = newPerson(QStringLiteral("Żak"), QStringLiteral("Łucja"));
    const int b = newPerson(QStringLiteral("Zak"), QStringLiteral("Lucja"));
    // With one birth date and no PESEL the pair rests on names and date alone, so nothing else can
    // decide the checks below.
    c().execute(QStringLiteral("UPDATE osoby SET o_data_ur = '1961-07-02', o_pesel = NULL WHERE o_id IN (:a, :b)"),
                {{QStringLiteral("a"), a}, {QStringLiteral("b"), b}});
    // Reads persons and rejected pairs from the database at every call, so it sees what was marked
    // in between. The smaller id has to be passed first, as candidates hold it there; "a" was
    // created before "b".
    const auto proposes = [&](int x, int y) {
        const std::vector<Candidate> found =
            duplicates::FindCandidates(duplicates::ReadPersons(c()), duplicates::ReadRejectedPairs(c()));
        return std::any_of(found.begin(), found.end(), [&](const Candidate& k) { return k.first == x && k.second == y; });
    };
    EXPECT_TRUE(proposes(a, b));
    // Marked with the ids the other way round: a mark holds for the pair, whichever person is
    // named first.
    duplicates::MarkDifferent(c(), b, a);
    EXPECT_FALSE(proposes(a, b));

    // A new person typed again: the same names folded and birth date, or the same PESEL.
    PersonKey typed = person(0, "ZAK", "lucja", QDate(1961, 7, 2));
    // The typed person has id 0, being not saved yet. Both records match by folded names and birth
    // date.
    EXPECT_EQ(duplicates::StrongMatches(c(), typed), (std::vector<int>{a, b}));
    // One day off is enough to end the match by names, and at this point no PESEL can stand in for
    // it.
    typed.birthDate = QDate(1961, 7, 3);
    EXPECT_TRUE(duplicates::StrongMatches(c(), typed).empty());
    c().execute(QStringLiteral("UPDATE osoby SET o_pesel = '61070212345' WHERE o_id = :b"), {{QStringLiteral("b"), b}});
    // Surname and birth date now both differ from the records, so only the PESEL can match, and
    // only "b" has it.
    typed.pesel = QStringLiteral("61070212345");
    typed.surname = QStringLiteral("Inna");
    EXPECT_EQ(duplicates::StrongMatches(c(), typed), (std::vector<int>{b}));
    typed.id = b;  // the record itself, changed, is no match of itself
    EXPECT_TRUE(duplicates::StrongMatches(c(), typed).empty());

    // Merging the pair takes its mark with the merged record.
    duplicates::MergePersons(c(), a, b);
    EXPECT_TRUE(duplicates::ReadRejectedPairs(c()).empty());
}

// A merge undone: the merged record, its references and the survivor's values come back;
// once anything newer stands in the way, the undo is refused and changes nothing.
TEST_F(MergeTest, AMergeIsUndoneWhileNothingNewerStandsInTheWay)
{
    const auto references = duplicates::PersonReferences(c());
    // The number of rows naming a person for each column, keyed "table.column", so two states can
    // be compared as whole maps.
    const auto snapshot = [&](int person) {
        std::map<QString, int> counts;
        for (const auto& r : references)
            counts[r.table + u'.' + r.column] = count(r, person);
        return counts;
    };
    // The mother of the first ("ASC") or last ("DESC") baptism entry, among mothers who have no
    // entry in the accounting book; a closed year could otherwise refuse the merge for a reason
    // this test is not about. The direction is a keyword and cannot be bound, so it is put into
    // the text.
    const auto mother = [&](const char* order) {
        return c().selectValue(QStringLiteral("SELECT FIRST 1 ch.ch_matka_o_id FROM chrzty ch WHERE ch.ch_matka_o_id IS "
                                              "NOT NULL AND NOT EXISTS (SELECT 1 FROM przychody_rozchody p WHERE "
                                              "p.plr_o_id = ch.ch_matka_o_id) ORDER BY ch.ch_id %1")
                                   .arg(QLatin1String(order)))
            .toInt();
    };
    const int merged = mother("DESC");
    const int survivor = newPerson(QStringLiteral("Nowak"), QStringLiteral("Zostaje"));
    const auto before = snapshot(merged);
    const QVariant mergedBirth =
        c().selectValue(QStringLiteral("SELECT o_data_ur FROM osoby WHERE o_id = :p"), {{QStringLiteral("p"), merged}});
    // The survivor takes over the merged person's birth date and gets a note. The columns are
    // written once in capitals and once in small letters, and both have to be accepted. The number
    // returned is what UndoMerge() needs later.
    const int merge = duplicates::MergePersons(c(), survivor, merged, {{QStringLiteral("O_DATA_UR"), mergedBirth},
                                                                      {QStringLiteral("o_uwagi"), QStringLiteral("scalona")}});
    ASSERT_GT(merge, 0);
    // The journal keeps the merged record whole, as the database deleted it.
    const QString journaled = c().selectValue(QStringLiteral("SELECT FIRST 1 dz_wartosci FROM dziennik_zmian WHERE "
                                                              "dz_tabela = 'osoby' AND dz_klucz = :k AND dz_operacja = "
                                                              "'usunięcie' ORDER BY dz_id DESC"),
                                               {{QStringLiteral("k"), QString::number(merged)}})
                                  .toString();
    // The values are kept as text in the form "column = value"; the case of the column's name is
    // left open.
    EXPECT_TRUE(journaled.contains(QStringLiteral("o_id = %1").arg(merged), Qt::CaseInsensitive)) << journaled.toStdString();
    duplicates::UndoMerge(c(), merge);
    EXPECT_EQ(exists(merged), 1);
    // Comparing the whole maps shows that each reference is back in its own column, not just that
    // the total is right.
    EXPECT_EQ(snapshot(merged), before);
    EXPECT_EQ(c().selectValue(QStringLiteral("SELECT o_data_ur FROM osoby WHERE o_id = :p"), {{QStringLiteral("p"), merged}}),
              mergedBirth);
    // newPerson() sets no note, so empty is the value from before the merge and "scalona" must be
    // gone.
    EXPECT_TRUE(c().selectValue(QStringLiteral("SELECT o_uwagi FROM osoby WHERE o_id = :p"), {{QStringLiteral("p"), survivor}})
                    .isNull())
        << "the survivor has its own values back";
    EXPECT_THROW(duplicates::UndoMerge(c(), merge), duplicates::MergeRefused) << "undone once";

    // A moved reference changed since the merge: the undo would take it back, so it is refused.
    const int again = duplicates::MergePersons(c(), survivor, merged);
    // The survivor was created without any entry, so a baptism that names it as mother must have
    // come from this second merge.
    const QVariant entry = c().selectValue(QStringLiteral("SELECT FIRST 1 ch_id FROM chrzty WHERE ch_matka_o_id = :p"),
                                           {{QStringLiteral("p"), survivor}});
    const int other = mother("ASC");
    // The entry now names a third person, neither the survivor nor the merged one. Undoing would
    // overwrite this newer change.
    c().execute(QStringLiteral("UPDATE chrzty SET ch_matka_o_id = :o WHERE ch_id = :id"),
                {{QStringLiteral("o"), other}, {QStringLiteral("id"), entry}});
    try {
        duplicates::UndoMerge(c(), again);
        ADD_FAILURE() << "undone";
    } catch (const duplicates::MergeRefused& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Księga Ochrzczonych"))) << e.message().toStdString();
    }
    // The refused undo brought nothing back, the merged record included.
    EXPECT_EQ(exists(merged), 0);
}

// A new person typed again: the question, and its three answers.
TEST_F(MergeTest, ANewPersonLikeOneInTheCardIndexIsAskedAbout)
{
    const int existing = newPerson(QStringLiteral("Wróblewska"), QStringLiteral("Józefa"));
    // The same date is typed below. With names that fold alike this makes the existing person a
    // strong match.
    c().execute(QStringLiteral("UPDATE osoby SET o_data_ur = '1948-11-30' WHERE o_id = :p"), {{QStringLiteral("p"), existing}});
    struct Case {
        const char* name;
        // The answers in the order the questions are asked. Yes to the first takes the existing
        // person and ends it; no leads to a second question, where yes saves the new person and no
        // goes back to the form.
        std::vector<bool> answers;
        bool saved;
        int chosen;
    };
    const Case cases[] = {
        {"the same person: the one of the card index is used", {true}, false, existing},
        {"another person: saved anyway", {false, true}, true, 0},
        {"back to the typing", {false, false}, false, 0},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        // New for every case, so the requests and answers counted below belong to this case alone.
        RecordingPresenter messages;
        for (bool a : cs.answers)
            messages.answer(a);
        TdmfOsoby module;
        module.qryOsoby->open();
        module.qryOsoby->append();
        module.qryOsoby->setValue(QStringLiteral("O_NAZWISKO"), QStringLiteral("WROBLEWSKA"));
        module.qryOsoby->setValue(QStringLiteral("O_IMIE1"), QStringLiteral("józefa"));
        module.qryOsoby->setValue(QStringLiteral("O_DATA_UR"), QDate(1948, 11, 30));
        // Counted after the values are typed but before the post, so the difference is what the
        // post itself wrote.
        const int before = c().selectValue(QStringLiteral("SELECT COUNT(*) FROM osoby")).toInt();
        module.qryOsoby->post();
        ASSERT_GE(messages.count(), 1);
        // The question shows the existing person as written in the card index, not as typed. In
        // the third case the person saved by the second is in the database too, and the older
        // record still has to be named first.
        EXPECT_TRUE(messages.requests()[0].text.startsWith(
            QStringLiteral("Podobna osoba już jest w kartotece: Józefa Wróblewska, ur. 30.11.1948")))
            << messages.requests()[0].text.toStdString();
        // Every answer was used, so as many questions came as the case foresees.
        EXPECT_EQ(messages.pendingAnswers(), 0);
        EXPECT_EQ(c().selectValue(QStringLiteral("SELECT COUNT(*) FROM osoby")).toInt(), before + (cs.saved ? 1 : 0));
        EXPECT_EQ(module.ExistingPersonChosen, cs.chosen);
        if (!cs.saved) {
            EXPECT_EQ(module.qryOsoby->state(), DatasetState::Insert) << "nothing typed is lost";
            EXPECT_EQ(module.qryOsoby->text(QStringLiteral("O_NAZWISKO")), QStringLiteral("WROBLEWSKA"));
            // The row is still being inserted; cancelling drops it before the module goes.
            module.qryOsoby->cancel();
        }
    }
    // Removes the person saved by the second case, as the database stays for the tests that
    // follow.
    c().execute(QStringLiteral("DELETE FROM osoby WHERE o_nazwisko = 'WROBLEWSKA'"));
}

// The window over a demo parish of its own, with the persons the demo types in again.
class DuplicatesWindowTest : public MergeTest {
protected:
    // The reasons of each row as the window displays them, one text per pair.
    static QStringList reasonsShown(TDuplikatyOsob& window)
    {
        QStringList reasons;
        Dataset* d = window.DataSet();
        for (int row = 0; row < d->rowCount(); ++row)
            reasons << d->displayText(row, d->fieldIndex(QStringLiteral("KDP_POWODY")));
        return reasons;
    }
};

TEST_F(DuplicatesWindowTest, TheDemosRetypedPersonsAreProposedMarkedDifferentAndMerged)
{
    RecordingPresenter messages;
    ModalScript modal;
    TDuplikatyOsob window;
    window.show();
    // The list is filled without the search action being triggered: opening the window already
    // searches.
    const QString shown = reasonsShown(window).join(u'\n');
    for (const char* reason : {"ten sam PESEL", "nazwiskiem rodowym", "polskimi literami", "o literę lub dwie",
                               "brak daty urodzenia"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(reason))) << reason;
    Dataset* d = window.DataSet();
    ASSERT_GE(d->rowCount(), 5);

    // "To różne osoby": the pair goes and stays gone after a new search.
    d->first();
    // Both ids are read before the action, because the pair leaves the list with it.
    const int a = d->value(QStringLiteral("KDP_O_ID1")).toInt(), b = d->value(QStringLiteral("KDP_O_ID2")).toInt();
    const int before = d->rowCount();
    window.actRozneOsoby->trigger();
    EXPECT_EQ(d->rowCount(), before - 1);
    // The new search starts from the database, so the pair stays away only if the mark was really
    // stored.
    window.actSzukajDuplikatow->trigger();
    EXPECT_EQ(d->rowCount(), before - 1);
    EXPECT_TRUE(duplicates::ReadRejectedPairs(c()).count({a, b}));

    // "Porównaj i scal…": the second person's PESEL chosen, the merge confirmed.
    d->first();
    // The first row is now another pair, since the one marked above has gone.
    const int first = d->value(QStringLiteral("KDP_O_ID1")).toInt(), second = d->value(QStringLiteral("KDP_O_ID2")).toInt();
    // Read before the merge, because the second person's record is deleted by it.
    const QVariant secondPesel = c().selectValue(QStringLiteral("SELECT o_pesel FROM osoby WHERE o_id = :p"),
                                                 {{QStringLiteral("p"), second}});
    // The script runs inside actScal->trigger() further down, while the merge dialog is open.
    modal.then([&](QDialog& dialog) {
        auto& merge = dynamic_cast<TScalanieOsob&>(dialog);
        ModalScript::show(dialog);
        // Unless told otherwise, the first person of the pair is the one that stays.
        EXPECT_EQ(merge.Survivor(), first);
        // The row is found by its label and not by a fixed number. The click is sent as a signal
        // on column 2, which picks the second person's value, as the check after the merge
        // confirms.
        for (int row = 0; row < merge.grdPola->rowCount(); ++row)
            if (merge.grdPola->item(row, 0)->text() == QStringLiteral("PESEL"))
                emit merge.grdPola->cellClicked(row, 2);
        // Queued before the button is clicked, since the confirmation is asked during the click.
        messages.answer(true);
        dialog.findChild<QPushButton*>(QStringLiteral("btnScal"))->click();
        // The button has already closed the dialog, so its own result is handed back instead of
        // one chosen here.
        return dialog.result();
    });
    window.actScal->trigger();
    EXPECT_EQ(exists(second), 0);
    // The survivor is still the first person but carries the PESEL picked from the second.
    EXPECT_EQ(c().selectValue(QStringLiteral("SELECT o_pesel FROM osoby WHERE o_id = :p"), {{QStringLiteral("p"), first}}),
              secondPesel);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("Osoby zostały scalone"))) << messages.last().text.toStdString();
    EXPECT_EQ(d->rowCount(), before - 2) << "the list is searched again after the merge";

    // "Scalenia…" lists the merge; "Cofnij scalenie" brings the second person back.
    auto* merges = new TScaleniaOsob;
    ASSERT_GE(merges->DataSet()->rowCount(), 1);
    merges->DataSet()->first();
    // The newest merge stands first in the list, so the first row is the one just made.
    EXPECT_EQ(merges->DataSet()->value(QStringLiteral("SCO_SCALONA_O_ID")).toInt(), second);
    messages.answer(true);
    merges->actCofnijScalenie->trigger();
    EXPECT_EQ(exists(second), 1);
    EXPECT_FALSE(merges->actCofnijScalenie->isEnabled()) << "undone once";
    // Created without a parent, so the test has to delete it itself.
    delete merges;
}

}  // namespace
}  // namespace olvex::test
