/*
 * Finds records of the OSOBY table that look like one person entered twice, and joins two such
 * records in a way that can be taken back. ReadPersons and ReadRejectedPairs supply what
 * FindCandidates groups, scores and sorts; StrongMatches asks the database about a single person
 * instead. Comparisons of names go through Fold and those that allow typing errors through
 * EditDistance. MergePersons first makes its checks, then in one transaction writes a JSON record
 * to scalenia_osob, moves the references and deletes the merged person. UndoMerge takes the number
 * MergePersons returned, reads that record and reverses the steps, provided the data it would
 * touch have not changed since.
 */
#include "duplicates.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>
#include <algorithm>
#include <map>

#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/records/currentuser.h"

namespace olvex::duplicates {

namespace {

// The registers in which a person has one entry at most, with their year and number.
struct OnceRegister {
    // The table and column names are spliced into SQL through QLatin1String, so they must stay
    // plain ASCII identifiers.
    const char* table;
    const char* person;
    const char* year;
    const char* number;
    // Shown to the user in the refusal message; it holds Polish letters and is therefore read with
    // fromUtf8.
    const char* name;
};
// MergePersons runs its check over this list, so a register added here is checked with no other
// change.
constexpr OnceRegister kOnceRegisters[] = {
    {"CHRZTY", "CH_O_ID", "CH_ROK", "CH_LP", "Księga Ochrzczonych"},
    {"PIERWSZE_KOMUNIE", "PKM_O_ID", "PKM_ROK", "PKM_LP", "Księga Pierwszych Komunii"},
    {"BIERZMOWANIA", "BIE_O_ID", "BIE_ROK", "BIE_LP", "Księga Bierzmowanych"},
    {"ZGONY", "ZGN_O_ID", "ZGN_ROK", "ZGN_LP", "Księga Zmarłych"},
};

// The names under which the user knows the tables that name persons.
const QHash<QString, QString>& tableNames()
{
    // Built on the first call and kept. The keys are upper case and must match the spelling of
    // PersonReference::table, or the lookup falls through to the general wording in tableName.
    static const QHash<QString, QString> names = {
        {QStringLiteral("CHRZTY"), QStringLiteral("Księga Ochrzczonych")},
        {QStringLiteral("SLUBY"), QStringLiteral("Księga Zaślubionych")},
        {QStringLiteral("ZGONY"), QStringLiteral("Księga Zmarłych")},
        {QStringLiteral("BIERZMOWANIA"), QStringLiteral("Księga Bierzmowanych")},
        {QStringLiteral("ZAPOWIEDZI"), QStringLiteral("Księga Zapowiedzi")},
        {QStringLiteral("PIERWSZE_KOMUNIE"), QStringLiteral("Księga Pierwszych Komunii")},
        {QStringLiteral("INTENCJE"), QStringLiteral("Księga Intencji")},
        {QStringLiteral("OFIARY"), QStringLiteral("Księga Ofiarodawców")},
        {QStringLiteral("PRZYCHODY_ROZCHODY"), QStringLiteral("Księga Przychodów i Rozchodów")},
        {QStringLiteral("UCZESTNICTWA_OSOB_GK"), QStringLiteral("grupy katechetyczne")},
        {QStringLiteral("KATECHEZY_PSLUB"), QStringLiteral("Katecheza przedślubna")},
    };
    return names;
}

// A table without an entry is still named in the message: XYZ becomes "tabela xyz".
QString tableName(const QString& table)
{
    return tableNames().value(table, QStringLiteral("tabela %1").arg(table.toLower()));
}

// The table of the pairs marked as different persons: its rows go with the merged person.
const QString kRejectedTable = QStringLiteral("OSOBY_ROZNE");

// A stored value as text the engine reads back into its column: dates and times in ISO form.
QJsonValue storedText(const QVariant& v)
{
    // NULL stays a JSON null, apart from an empty text, so that the undo can put back NULL where
    // NULL was.
    if (v.isNull() || !v.isValid())
        return QJsonValue::Null;
    // The type of the variant picks the form, so a date column gives "1950-03-07" whatever the
    // locale. UndoMerge also compares values in this form, so a change here affects the merges
    // already recorded.
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    default:
        // Numbers become text too: 42 is stored as "42", not as a JSON number.
        return v.toString();
    }
}

// The reverse of storedText, except that the type is not restored: the value comes back as text,
// and the engine converts it to the type of the column it is bound to.
QVariant fromStoredText(const QJsonValue& v)
{
    return v.isNull() ? QVariant() : QVariant(v.toString());
}

// The columns of a table in their order.
QStringList tableColumns(db::Connection& connection, const QString& table)
{
    // The system tables keep names padded with blanks, hence the TRIM. MergePersons pairs the
    // values of a row with these names by position.
    QStringList names;
    for (const QVariantList& r : connection.selectRows(
             QStringLiteral("SELECT TRIM(rdb$field_name) FROM rdb$relation_fields WHERE rdb$relation_name = :t "
                            "ORDER BY rdb$field_position"),
             {{QStringLiteral("t"), table}}))
        names << r[0].toString();
    return names;
}

// The primary key columns of a table.
QStringList primaryKeyOf(db::Connection& connection, const QString& table)
{
    // The order within the key matters: the key values are recorded by position and UndoMerge
    // binds them again by position. The list is empty for a table without a primary key.
    QStringList names;
    for (const QVariantList& r : connection.selectRows(
             QStringLiteral("SELECT TRIM(seg.rdb$field_name) FROM rdb$relation_constraints rc JOIN rdb$index_segments "
                            "seg ON seg.rdb$index_name = rc.rdb$index_name WHERE rc.rdb$relation_name = :t AND "
                            "rc.rdb$constraint_type = 'PRIMARY KEY' ORDER BY seg.rdb$field_position"),
             {{QStringLiteral("t"), table}}))
        names << r[0].toString();
    return names;
}

// Builds the WHERE part for one row. For the key A, B it returns "A = :k0 AND B = :k1" and puts k0
// and k1 into params as NULL; the caller must then fill them in.
QString keyCondition(const QStringList& key, QVariantMap& params)
{
    QStringList parts;
    for (qsizetype i = 0; i < key.size(); ++i) {
        parts << QStringLiteral("%1 = :k%2").arg(key[i]).arg(i);
        params.insert(QStringLiteral("k%1").arg(i), QVariant());
    }
    return parts.join(QStringLiteral(" AND "));
}

// Expects folded names. An unknown name matches nothing, not even another unknown one. One
// differing letter is allowed only when both names have at least five: KATARZYNA matches
// KATARZYMA, but ANNA (four letters) does not match HANNA.
bool firstNamesMatch(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return a == b || (a.size() >= 5 && b.size() >= 5 && EditDistance(a, b, 1) <= 1);
}

// The comparable form of a person, worked out once per person because the same person may be
// judged in many pairs.
struct Folded {
    QString surname, maiden, first, father, mother, pesel;
};

// The order of the values must follow the order of the fields in Folded. The PESEL is only
// trimmed, not folded.
Folded fold(const PersonKey& p)
{
    return {Fold(p.surname), Fold(p.maidenName), Fold(p.firstName), Fold(p.fatherName), Fold(p.motherName),
            p.pesel.trimmed()};
}

// The score and reasons of a pair; score 0 when the pair is not likely one person.
void judge(const PersonKey& a, const Folded& fa, const PersonKey& b, const Folded& fb, Candidate& c)
{
    // A missing PESEL proves nothing either way, so the two are compared only when both are known;
    // otherwise the names and dates decide.
    const bool peselA = !fa.pesel.isEmpty(), peselB = !fb.pesel.isEmpty();
    if (peselA && peselB) {
        if (fa.pesel != fb.pesel)
            return;  // two PESELs are two persons
        // Judging goes on after this, so that further reasons are collected; raise cannot lower
        // the 100.
        c.score = 100;
        c.reasons << QStringLiteral("ten sam PESEL");
    }
    const bool firstMatch = firstNamesMatch(fa.first, fb.first);
    const bool bothBorn = a.birthDate.isValid() && b.birthDate.isValid();
    // Keeps the highest score but adds the reason in any case: a pair with the same PESEL, birth
    // date and names has the score 100 and two reasons.
    const auto raise = [&](int score, const QString& reason) {
        c.score = std::max(c.score, score);
        c.reasons << reason;
    };
    // The birth date must be equal to the day, while the first name may differ by a letter
    // (firstNamesMatch). The branches inside run from the strongest evidence to the weakest and
    // the first that fits ends the search, so a pair gets one of these reasons at most.
    if (bothBorn && a.birthDate == b.birthDate && firstMatch) {
        // Equal surnames give 90, a maiden name that explains the difference 85, a likely typing
        // error 75, equal names of both parents 70. The error allowed depends on the length of the
        // first person's surname: none under 4 letters, one from 4 to 6, two from 7. NOWAK and
        // NOWAG pass with one; NOWAK and NOVAG differ in two and do not.
        if (fa.surname == fb.surname)
            raise(90, QStringLiteral("ta sama data urodzenia, imię i nazwisko"));
        else if ((!fa.maiden.isEmpty() && (fa.maiden == fb.surname || fa.maiden == fb.maiden)) ||
                 (!fb.maiden.isEmpty() && fb.maiden == fa.surname))
            raise(85, QStringLiteral("ta sama data urodzenia i imię, nazwisko jednej osoby jest nazwiskiem rodowym drugiej"));
        else if (fa.surname.size() >= 4 && EditDistance(fa.surname, fb.surname, 2) <= (fa.surname.size() >= 7 ? 2 : 1))
            raise(75, QStringLiteral("ta sama data urodzenia i imię, nazwisko różni się o literę lub dwie"));
        else if (!fa.father.isEmpty() && fa.father == fb.father && !fa.mother.isEmpty() && fa.mother == fb.mother)
            raise(70, QStringLiteral("ta sama data urodzenia, imię i imiona rodziców"));
    } else if (!bothBorn && fa.first == fb.first && !fa.first.isEmpty() && fa.surname == fb.surname) {
        // Reached when at least one birth date is missing. The evidence is weak, so the folded
        // names must be equal, with no allowance for typing errors, and an empty first name does
        // not count.
        raise(50, QStringLiteral("to samo imię i nazwisko, brak daty urodzenia"));
    }
    // Explains to the user why names that look different were taken as equal, such as Łukasz and
    // LUKASZ. It adds a reason to a pair that already has a score and leaves the score alone.
    if (c.score > 0 && fa.surname == fb.surname && fa.first == fb.first &&
        (a.surname.trimmed() != b.surname.trimmed() || a.firstName.trimmed() != b.firstName.trimmed()))
        c.reasons << QStringLiteral("imię lub nazwisko różni się tylko polskimi literami lub wielkością liter");
}

}  // namespace

// Makes names comparable regardless of case, Polish letters and blanks at the ends: " Żółć "
// becomes "ZOLC". Blanks and hyphens inside the text stay.
QString Fold(const QString& text)
{
    // Form D splits a letter such as Ż into Z and a separate mark, which the loop then drops.
    QString folded = text.trimmed().toUpper().normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(folded.size());
    for (const QChar ch : folded) {
        if (ch.category() == QChar::Mark_NonSpacing)
            continue;
        // Ł has no such decomposition in Unicode and must be replaced by hand. The capital is
        // enough, as the text is already in upper case.
        result += ch == u'Ł' ? QChar(u'L') : ch;
    }
    return result;
}

// The number of single letter insertions, deletions and replacements that turn a into b, counted
// exactly up to limit; anything larger comes back as limit + 1. Callers must therefore compare the
// result with the limit and not use it as a true distance beyond it.
int EditDistance(const QString& a, const QString& b, int limit)
{
    // The distance is at least the difference in length: KOWAL and KOWALSKI differ by 3, so with
    // the limit 2 the answer is 3 without any table.
    if (std::abs(a.size() - b.size()) > limit)
        return limit + 1;
    // Two rows of the usual table are enough. previous[j] is the distance between the letters of a
    // handled so far and the first j letters of b; at the start, with none handled, that is j
    // insertions.
    std::vector<int> previous(static_cast<size_t>(b.size() + 1)), current(previous.size());
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[static_cast<size_t>(j)] = static_cast<int>(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = static_cast<int>(i);
        int best = current[0];
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const size_t uj = static_cast<size_t>(j);
            // The cheapest of three ways to reach this cell: drop a letter of a, insert a letter
            // of b, or go diagonally, which costs nothing when the letters are equal.
            current[uj] = std::min({previous[uj] + 1, current[uj - 1] + 1,
                                    previous[uj - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            best = std::min(best, current[uj]);
        }
        // The smallest value of a row cannot fall in later rows, so once it is above the limit the
        // final distance is too.
        if (best > limit)
            return limit + 1;
        // After the swap previous holds the row just finished, which is why the result is read
        // from previous and not from current.
        std::swap(previous, current);
    }
    // With an empty a the loop does not run and this is the length of b. The row has at least one
    // cell, so back() is valid for an empty b as well.
    return std::min(previous.back(), limit + 1);
}

// Compares persons within blocks that share some value instead of comparing everyone with
// everyone. Pairs found in rejected are left out. The result holds a pair once, lower id first,
// with the best scores in front.
std::vector<Candidate> FindCandidates(const std::vector<PersonKey>& persons, const PairSet& rejected)
{
    // Runs parallel to persons: the same index means the same person in both vectors.
    std::vector<Folded> folded;
    folded.reserve(persons.size());
    for (const PersonKey& p : persons)
        folded.push_back(fold(p));
    // The blocks: persons sharing a PESEL, a birth date, or (without a birth date) the folded
    // first name and surname, with everyone of those names.
    std::map<QString, std::vector<size_t>> byPesel, byNames;
    // Keyed by the Julian day number, so that equal dates fall under one integer key.
    std::map<qint64, std::vector<size_t>> byBirth;
    for (size_t i = 0; i < persons.size(); ++i) {
        if (!folded[i].pesel.isEmpty())
            byPesel[folded[i].pesel].push_back(i);
        if (persons[i].birthDate.isValid())
            byBirth[persons[i].birthDate.toJulianDay()].push_back(i);
        // Persons with a birth date are entered here too, so that a record without one can meet
        // them. The bar keeps the two names apart: AB with C and A with BC give different keys.
        byNames[folded[i].surname + u'|' + folded[i].first].push_back(i);
    }
    std::map<std::pair<int, int>, Candidate> found;
    // Puts the lower id first, so ids 12 and 7 give the key (7, 12) in whatever order the block
    // lists them. MarkDifferent stores its pairs the same way, which is what makes the lookup in
    // rejected work.
    const auto consider = [&](size_t i, size_t j) {
        const PersonKey& a = persons[persons[i].id < persons[j].id ? i : j];
        const PersonKey& b = persons[persons[i].id < persons[j].id ? j : i];
        const std::pair<int, int> key(a.id, b.id);
        // The same pair can come up in several blocks, for example by PESEL and by birth date; one
        // already found is not judged again.
        if (a.id == b.id || rejected.count(key) || found.count(key))
            return;
        Candidate c{a.id, b.id, 0, {}};
        // a and b refer to elements of persons itself, so their distance from its start is their
        // index in folded. Copies here would break that.
        judge(a, folded[&a - persons.data()], b, folded[&b - persons.data()], c);
        if (c.score > 0)
            found.emplace(key, std::move(c));
    };
    // Takes each pair of a block once: three persons give three comparisons.
    const auto pairsWithin = [&](const std::vector<size_t>& block) {
        for (size_t x = 0; x < block.size(); ++x)
            for (size_t y = x + 1; y < block.size(); ++y)
                consider(block[x], block[y]);
    };
    for (const auto& [pesel, block] : byPesel)
        pairsWithin(block);
    for (const auto& [day, block] : byBirth)
        pairsWithin(block);
    // At least one of the two must lack a birth date. Two dated persons of the same names are
    // skipped, because equal dates were already handled by byBirth and different dates give no
    // score by names. A block of ten with one undated person takes nine comparisons, not 45.
    for (const auto& [names, block] : byNames)
        for (size_t x = 0; x < block.size(); ++x)
            if (!persons[block[x]].birthDate.isValid())
                for (size_t y = 0; y < block.size(); ++y)
                    if (y != x)
                        consider(block[x], block[y]);
    std::vector<Candidate> result;
    result.reserve(found.size());
    for (auto& [key, c] : found)
        result.push_back(std::move(c));
    // The results come out of the map ordered by ids, and the stable sort keeps that order among
    // pairs of equal score, so the list looks the same on each run over the same data.
    std::stable_sort(result.begin(), result.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    return result;
}

// The column order of the SELECT is the field order of PersonKey, as the values are placed by
// position; change both together. A NULL birth date becomes an invalid QDate, which the comparison
// treats as unknown.
std::vector<PersonKey> ReadPersons(db::Connection& connection)
{
    std::vector<PersonKey> persons;
    const QList<QVariantList> rows = connection.selectRows(
        QStringLiteral("SELECT o_id, o_nazwisko, o_nazwisko_rodowe, o_imie1, o_imie2, o_data_ur, o_pesel, "
                       "o_ojciec_imie, o_matka_imie1 FROM osoby"));
    persons.reserve(static_cast<size_t>(rows.size()));
    for (const QVariantList& r : rows)
        persons.push_back({r[0].toInt(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(),
                           r[5].toDate(), r[6].toString(), r[7].toString(), r[8].toString()});
    return persons;
}

// Takes the pairs as stored, without reordering the ids; FindCandidates relies on the lower one
// being first.
PairSet ReadRejectedPairs(db::Connection& connection)
{
    PairSet pairs;
    for (const QVariantList& r : connection.selectRows(QStringLiteral("SELECT oro_o_id1, oro_o_id2 FROM osoby_rozne")))
        pairs.emplace(r[0].toInt(), r[1].toInt());
    return pairs;
}

// The arguments may come in either order, since the lower id is stored first. Marking a pair again
// updates who did it and when instead of adding a second row.
void MarkDifferent(db::Connection& connection, int a, int b)
{
    connection.execute(QStringLiteral("UPDATE OR INSERT INTO osoby_rozne (oro_o_id1, oro_o_id2, oro_kto, oro_kiedy) "
                                      "VALUES (:a, :b, :kto, CURRENT_TIMESTAMP) MATCHING (oro_o_id1, oro_o_id2)"),
                       {{QStringLiteral("a"), std::min(a, b)},
                        {QStringLiteral("b"), std::max(a, b)},
                        {QStringLiteral("kto"), CurrentUser().Login}});
}

// A narrower test than FindCandidates: the same PESEL, or the same birth date with equal folded
// names, with no allowance for typing errors. Matches by PESEL come first, an id is listed once,
// and the person's own id is left out by the queries.
std::vector<int> StrongMatches(db::Connection& connection, const PersonKey& person)
{
    std::vector<int> ids;
    const auto add = [&](int id) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    };
    const QString pesel = person.pesel.trimmed();
    if (!pesel.isEmpty())
        for (const QVariantList& r : connection.selectRows(
                 QStringLiteral("SELECT o_id FROM osoby WHERE o_pesel = :p AND o_id <> :id ORDER BY o_id"),
                 {{QStringLiteral("p"), pesel}, {QStringLiteral("id"), person.id}}))
            add(r[0].toInt());
    // The database narrows the rows by date, and the names are compared here, because they must
    // pass through Fold on both sides.
    if (person.birthDate.isValid()) {
        // The same birth date counts with the same names, folded.
        const QString surname = Fold(person.surname), first = Fold(person.firstName);
        for (const QVariantList& r : connection.selectRows(
                 QStringLiteral("SELECT o_id, o_nazwisko, o_imie1 FROM osoby WHERE o_data_ur = :d AND o_id <> :id "
                                "ORDER BY o_id"),
                 {{QStringLiteral("d"), person.birthDate}, {QStringLiteral("id"), person.id}}))
            if (Fold(r[1].toString()) == surname && Fold(r[2].toString()) == first)
                add(r[0].toInt());
    }
    return ids;
}

// The table and column pairs returned here decide which rows MergePersons checks, records and
// moves.
std::vector<PersonReference> PersonReferences(db::Connection& connection)
{
    return ReferencesTo(connection, QStringLiteral("OSOBY"));
}

// Moves what refers to merged over to survivor, deletes merged and returns the number under which
// UndoMerge can reverse it. chosen maps OSOBY columns to the values survivor is to take; it may be
// empty. The checks come before the transaction, so a refusal by them has changed nothing. A
// database error inside the transaction reaches the caller as MergeRefused, one during the checks
// as DbError.
int MergePersons(db::Connection& connection, int survivor, int merged, const QVariantMap& chosen)
{
    if (survivor == merged)
        throw MergeRefused(QStringLiteral("Nie można scalić osoby z nią samą."));
    // Throughout this function :a is the person who stays and :b the one who goes.
    const QVariantMap both{{QStringLiteral("a"), survivor}, {QStringLiteral("b"), merged}};
    // A register entry that a person has once: both persons having one is two entries of one
    // person, which the user must settle in the registers first.
    for (const OnceRegister& r : kOnceRegisters) {
        const QList<QVariantList> entries = connection.selectRows(
            QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 IN (:a, :b) ORDER BY %1, %2")
                .arg(QLatin1String(r.year), QLatin1String(r.number), QLatin1String(r.table), QLatin1String(r.person)),
            both);
        // The query covers both persons together, so one entry between them is fine and moves with
        // the references. Two, such as 1950/12 and 1951/3, stop the merge, and the message lists
        // the acts.
        if (entries.size() > 1) {
            QStringList acts;
            for (const QVariantList& e : entries)
                acts << e[0].toString() + u'/' + e[1].toString();
            throw MergeRefused(QStringLiteral("Nie można scalić tych osób: każda z nich ma wpis w księdze „%1” (akty %2). "
                                              "Osoba może mieć tam tylko jeden wpis; popraw najpierw wpisy w księdze.")
                                   .arg(QString::fromUtf8(r.name), acts.join(QStringLiteral(", "))));
        }
    }
    // Read once, so that the check for two roles, the undo record and the moves all work on the
    // same columns.
    const std::vector<PersonReference> references = PersonReferences(connection);
    // One entry naming both persons would name one person in two roles.
    std::map<QString, std::vector<QString>> columnsOf;
    // OSOBY_ROZNE is left out because a row naming both persons there is merely an earlier mark,
    // not two roles in an entry.
    for (const PersonReference& ref : references)
        if (ref.table != kRejectedTable)
            columnsOf[ref.table].push_back(ref.column);
    for (const auto& [table, columns] : columnsOf) {
        // Goes over ordered pairs of columns, because either person may hold either role: for
        // columns X and Y it asks for X = a with Y = b and then for Y = a with X = b. A table with
        // a single column gives no query.
        for (size_t i = 0; i < columns.size(); ++i)
            for (size_t j = 0; j < columns.size(); ++j) {
                if (i == j)
                    continue;
                const int count = connection
                                      .selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :a AND %3 = :b")
                                                       .arg(table, columns[i], columns[j]),
                                                   both)
                                      .toInt();
                if (count > 0)
                    throw MergeRefused(
                        QStringLiteral("Nie można scalić tych osób: w jednym wpisie (%1) występują obie osoby, "
                                       "np. jako mąż i żona albo dziecko i chrzestny. Po scaleniu byłaby to ta sama "
                                       "osoba w dwóch rolach.")
                            .arg(tableName(table)));
            }
    }
    // Column names come from the merge window's own list, never from typed text.
    QStringList assignments;
    // The id is already in the map, so the numbering below starts at v1. Taking the number from
    // the size of the map keeps the parameter names distinct.
    QVariantMap values{{QStringLiteral("id"), survivor}};
    for (auto it = chosen.cbegin(); it != chosen.cend(); ++it) {
        const QString column = it.key().toUpper();
        // An identifier cannot be passed as a parameter and becomes part of the SQL text, so
        // anything but A-Z, 0-9 and _ is rejected before a statement is built.
        if (column.isEmpty() || !std::all_of(column.begin(), column.end(), [](QChar ch) {
                return (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u'_';
            }))
            throw std::invalid_argument("a column name is letters, digits and _");
        const QString param = QStringLiteral("v%1").arg(values.size());
        assignments << column + QStringLiteral(" = :") + param;
        values.insert(param, it.value());
    }
    // Declared outside the transaction's function, which sets it, so that it can be returned
    // afterwards.
    int mergeId = 0;
    try {
        connection.inOneTransaction([&] {
            // What the undo needs: the merged record whole, the rows whose references move (by
            // their keys) and the survivor's values that the chosen ones replace.
            QJsonObject record, mergedRow, previous;
            // The columns are listed by name in the SELECT, so that value i of a row belongs to
            // personColumns[i].
            const QStringList personColumns = tableColumns(connection, QStringLiteral("OSOBY"));
            const QList<QVariantList> rows = connection.selectRows(
                QStringLiteral("SELECT %1 FROM osoby WHERE o_id IN (:a, :b)").arg(personColumns.join(u',')), both);
            for (const QVariantList& r : rows) {
                // The query returns both persons in no set order; the O_ID value tells which row
                // is which.
                const bool isMerged = r.value(static_cast<qsizetype>(personColumns.indexOf(QStringLiteral("O_ID")))).toInt() == merged;
                for (qsizetype i = 0; i < personColumns.size(); ++i) {
                    // The merged row is kept whole, because it must be inserted again later. Of
                    // the survivor only the columns about to be overwritten are kept, so an undo
                    // leaves the rest of that record as it is then.
                    if (isMerged)
                        mergedRow.insert(personColumns[i], storedText(r[i]));
                    else if (chosen.contains(personColumns[i]) || chosen.contains(personColumns[i].toLower()))
                        previous.insert(personColumns[i], storedText(r[i]));
                }
            }
            // Must be collected before the updates below: once moved, these rows can no longer be
            // told from those that named the survivor all along.
            QJsonArray moved;
            for (const PersonReference& ref : references) {
                if (ref.table == kRejectedTable)
                    continue;
                const QStringList key = primaryKeyOf(connection, ref.table);
                if (key.isEmpty())
                    continue;
                for (const QVariantList& r : connection.selectRows(
                         QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :b").arg(key.join(u','), ref.table, ref.column), both)) {
                    QJsonArray keyValues;
                    for (const QVariant& v : r)
                        keyValues.append(storedText(v));
                    // One element per row and column, so a table that refers to persons through
                    // two columns is recorded separately for each.
                    moved.append(QJsonObject{{QStringLiteral("tabela"), ref.table},
                                             {QStringLiteral("kolumna"), ref.column},
                                             {QStringLiteral("klucz"), keyValues}});
                }
            }
            // UndoMerge reads the record by these same key names, also from merges stored long
            // ago, so they cannot be renamed on one side alone.
            record.insert(QStringLiteral("osoba"), mergedRow);
            record.insert(QStringLiteral("odwolania"), moved);
            record.insert(QStringLiteral("poprzednie"), previous);
            // What the survivor receives, kept so that UndoMerge can tell whether someone has
            // changed those values since.
            QJsonObject taken;
            for (auto it = chosen.cbegin(); it != chosen.cend(); ++it)
                taken.insert(it.key().toUpper(), storedText(it.value()));
            record.insert(QStringLiteral("przyjete"), taken);
            // A generator is not rolled back with the transaction, so a failed merge may leave a
            // gap in the numbers.
            mergeId = connection.selectValue(QStringLiteral("SELECT GEN_ID(g_scalenia_osob, 1) FROM rdb$database")).toInt();
            connection.execute(QStringLiteral("INSERT INTO scalenia_osob (sco_id, sco_czas, sco_kto, sco_o_id, "
                                              "sco_scalona_o_id, sco_dane) VALUES (:id, CURRENT_TIMESTAMP, :kto, :a, :b, :dane)"),
                               {{QStringLiteral("id"), mergeId},
                                {QStringLiteral("kto"), CurrentUser().Login},
                                {QStringLiteral("a"), survivor},
                                {QStringLiteral("b"), merged},
                                {QStringLiteral("dane"), QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact))}});
            // These rows are deleted rather than moved. Merging 5 into 12 would turn the pair (5,
            // 9) into (12, 9), against the rule that the lower id is first, and a mark between the
            // two persons themselves would become (12, 12).
            connection.execute(QStringLiteral("DELETE FROM osoby_rozne WHERE :b IN (oro_o_id1, oro_o_id2)"), both);
            // The same person under one record: the margin notes' triggers leave the notes and
            // notices as they are while the references move (they would read a half-moved person).
            connection.selectValue(QStringLiteral(
                "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'OLVEX_SCALANIE', '1') FROM rdb$database"));
            // Handles one column at a time and touches only rows that name the merged person; the
            // survivor's own entries stay as they are.
            for (const PersonReference& ref : references)
                if (ref.table != kRejectedTable)
                    connection.execute(QStringLiteral("UPDATE %1 SET %2 = :a WHERE %2 = :b").arg(ref.table, ref.column),
                                       both);
            // The merged record goes before the survivor takes its chosen values.
            connection.execute(QStringLiteral("DELETE FROM osoby WHERE o_id = :b"), both);
            // Cleared before the survivor is changed, so that the update below runs with the
            // triggers working as usual.
            connection.selectValue(QStringLiteral(
                "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'OLVEX_SCALANIE', NULL) FROM rdb$database"));
            // Without chosen values the SET list would be empty and the statement invalid.
            if (!assignments.isEmpty())
                connection.execute(
                    QStringLiteral("UPDATE osoby SET %1 WHERE o_id = :id").arg(assignments.join(QStringLiteral(", "))),
                    values);
        });
    } catch (const db::DbError& e) {
        // A rule of the database (a closed accounting year) says why in its own exception's text.
        const QStringList lines = e.message().split(u'\n');
        // Looks for the line with the exception's name and takes the line after it, without its
        // leading dash: "-E_ABC" followed by "-Rok zamknięty" gives "Rok zamknięty". The loop
        // stops one line early because it reads line i + 1.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].startsWith(QLatin1String("-E_")))
                throw MergeRefused(QStringLiteral("Nie można scalić tych osób: ") + lines[i + 1].mid(1));
        throw MergeRefused(QStringLiteral("Nie można scalić tych osób: baza danych odmówiła zmiany.\nSzczegóły: ") +
                           e.message());
    }
    return mergeId;
}

// Brings back the merged person under the old id, returns the references and restores the
// survivor's replaced values. All checks come before the first write, and any obstacle they find
// ends in MergeRefused with nothing changed.
void UndoMerge(db::Connection& connection, int mergeId)
{
    const QList<QVariantList> rows = connection.selectRows(
        QStringLiteral("SELECT sco_o_id, sco_scalona_o_id, sco_dane, sco_cofniete FROM scalenia_osob WHERE sco_id = :id"),
        {{QStringLiteral("id"), mergeId}});
    if (rows.isEmpty())
        throw MergeRefused(QStringLiteral("Nie ma takiego scalenia."));
    const int survivor = rows[0][0].toInt(), merged = rows[0][1].toInt();
    // sco_cofniete holds the time of the undo and is NULL until then, so a merge can be undone
    // once.
    if (!rows[0][3].isNull())
        throw MergeRefused(QStringLiteral("To scalenie zostało już cofnięte."));
    const QJsonObject record = QJsonDocument::fromJson(rows[0][2].toString().toUtf8()).object();
    const QString refused = QStringLiteral("Nie można cofnąć scalenia: ");
    const auto count = [&](const QString& sql, const QVariantMap& params) { return connection.selectValue(sql, params).toInt(); };
    // The row is inserted with its recorded O_ID, so that number must be free.
    if (count(QStringLiteral("SELECT COUNT(*) FROM osoby WHERE o_id = :id"), {{QStringLiteral("id"), merged}}) > 0)
        throw MergeRefused(refused + QStringLiteral("numer osoby %1 jest już zajęty.").arg(merged));
    if (count(QStringLiteral("SELECT COUNT(*) FROM osoby WHERE o_id = :id"), {{QStringLiteral("id"), survivor}}) == 0)
        throw MergeRefused(refused + QStringLiteral("osoby nr %1, która pozostała po scaleniu, nie ma już w kartotece.").arg(survivor));
    // Every moved reference must still name the survivor, and the values taken over must
    // still be there; otherwise a newer change would be undone with the merge.
    struct Move {
        // One reference to move back. The check builds the condition and its parameters, and the
        // update in the transaction uses them again.
        QString table, column, where;
        QVariantMap params;
    };
    std::vector<Move> moves;
    for (const QJsonValue& m : record.value(QStringLiteral("odwolania")).toArray()) {
        const QJsonObject o = m.toObject();
        Move move{o.value(QStringLiteral("tabela")).toString(), o.value(QStringLiteral("kolumna")).toString(), {}, {}};
        const QStringList key = primaryKeyOf(connection, move.table);
        const QJsonArray values = o.value(QStringLiteral("klucz")).toArray();
        move.where = keyCondition(key, move.params);
        // A key column for which no value was recorded keeps its NULL parameter. Comparing with
        // NULL matches no row, so the undo is then refused by the count below.
        for (qsizetype i = 0; i < key.size() && i < values.size(); ++i)
            move.params[QStringLiteral("k%1").arg(i)] = fromStoredText(values[i]);
        move.params[QStringLiteral("a")] = survivor;
        // A count of 0 means that the row is gone, has another key or names someone else by now.
        if (count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND %3 = :a").arg(move.table, move.where, move.column),
                  move.params) == 0)
            throw MergeRefused(refused + QStringLiteral("od scalenia zmieniono wpis, który przeszedł na osobę nr %1 (%2).")
                                             .arg(survivor)
                                             .arg(tableName(move.table)));
        moves.push_back(std::move(move));
    }
    const QJsonObject mergedRow = record.value(QStringLiteral("osoba")).toObject();
    const QJsonObject previous = record.value(QStringLiteral("poprzednie")).toObject();
    const QJsonObject taken = record.value(QStringLiteral("przyjete")).toObject();
    for (auto it = taken.begin(); it != taken.end(); ++it) {
        const QVariant now = connection.selectValue(QStringLiteral("SELECT %1 FROM osoby WHERE o_id = :id").arg(it.key()),
                                                    {{QStringLiteral("id"), survivor}});
        // Both sides are in the form storedText gives, so a date is compared as text such as
        // "1950-03-07" and NULL equals only NULL.
        if (storedText(now) != it.value())
            throw MergeRefused(refused + QStringLiteral("od scalenia zmieniono dane osoby nr %1.").arg(survivor));
    }
    try {
        connection.inOneTransaction([&] {
            // The INSERT names its columns, so the order in which the JSON object yields them does
            // not matter. The map is empty at first, so the parameters start at v0.
            QStringList columns, params;
            QVariantMap values;
            for (auto it = mergedRow.begin(); it != mergedRow.end(); ++it) {
                columns << it.key();
                params << QStringLiteral(":v%1").arg(values.size());
                values.insert(QStringLiteral("v%1").arg(values.size()), fromStoredText(it.value()));
            }
            // The person must exist again before the rows below can refer to it.
            connection.execute(QStringLiteral("INSERT INTO osoby (%1) VALUES (%2)").arg(columns.join(u','), params.join(u',')),
                               values);
            // the references move back as they came: the margin notes' triggers leave them alone
            connection.selectValue(QStringLiteral(
                "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'OLVEX_SCALANIE', '1') FROM rdb$database"));
            // The condition on the column is repeated in the UPDATE, so a row is moved only while
            // it still names the survivor.
            for (Move& move : moves) {
                move.params[QStringLiteral("b")] = merged;
                connection.execute(
                    QStringLiteral("UPDATE %1 SET %2 = :b WHERE %3 AND %2 = :a").arg(move.table, move.column, move.where),
                    move.params);
            }
            // Cleared here so that restoring the survivor's values below runs with the triggers
            // working as usual.
            connection.selectValue(QStringLiteral(
                "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'OLVEX_SCALANIE', NULL) FROM rdb$database"));
            // Empty when the merge took no chosen values; there is then nothing to restore and no
            // valid SET list.
            if (!previous.isEmpty()) {
                QStringList assignments;
                QVariantMap back{{QStringLiteral("id"), survivor}};
                for (auto it = previous.begin(); it != previous.end(); ++it) {
                    // The size is read before the insert on both lines, so the placeholder and its
                    // value get the same number, starting at p1 because id is already there.
                    assignments << QStringLiteral("%1 = :p%2").arg(it.key()).arg(back.size());
                    back.insert(QStringLiteral("p%1").arg(back.size()), fromStoredText(it.value()));
                }
                connection.execute(
                    QStringLiteral("UPDATE osoby SET %1 WHERE o_id = :id").arg(assignments.join(QStringLiteral(", "))), back);
            }
            // Belongs to the same transaction as the moves, so the merge is marked as undone only
            // together with them.
            connection.execute(QStringLiteral("UPDATE scalenia_osob SET sco_cofniete = CURRENT_TIMESTAMP WHERE sco_id = :id"),
                               {{QStringLiteral("id"), mergeId}});
        });
    } catch (const db::DbError& e) {
        // Gives the full database message; unlike MergePersons, it does not pick out the text of
        // the database's own exceptions.
        throw MergeRefused(refused + QStringLiteral("baza danych odmówiła zmiany.\nSzczegóły: ") + e.message());
    }
}

}  // namespace olvex::duplicates
