#pragma once
// One person, one record: pairs of persons of the card index that are likely one person, and
// the merge of two records into one.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/records/references.h"

namespace olvex::db {
class Connection;
}

namespace olvex::duplicates {

// What the search compares of a person.
struct PersonKey {
    int id = 0;
    QString surname;
    QString maidenName;
    QString firstName;
    QString secondName;
    QDate birthDate;
    QString pesel;
    QString fatherName;
    QString motherName;
};

// A pair of persons likely to be one (first < second), with a score (higher: surer) and the
// reasons in the user's words.
struct Candidate {
    int first = 0;
    int second = 0;
    int score = 0;
    QStringList reasons;
};

using PairSet = std::set<std::pair<int, int>>;

// Upper case with the Polish letters as their Latin base letters (Ł as L), spaces trimmed:
// "Łukasz" and "LUKASZ" fold alike.
QString Fold(const QString& text);
// The edit distance of two texts, or limit + 1 when it is above limit.
int EditDistance(const QString& a, const QString& b, int limit);

// The likely pairs among the persons, surest first; pairs in rejected (marked as different
// persons, smaller key first) are left out. Persons are compared only within blocks (the
// same PESEL, the same birth date, the same folded names where a birth date is missing), not
// each with each.
std::vector<Candidate> FindCandidates(const std::vector<PersonKey>& persons, const PairSet& rejected = {});

// The persons of the card index and the pairs marked as different persons.
std::vector<PersonKey> ReadPersons(db::Connection& connection);
PairSet ReadRejectedPairs(db::Connection& connection);
// "to różne osoby": the pair is not proposed again.
void MarkDifferent(db::Connection& connection, int a, int b);

// The persons whose data match a new person's strongly (the same PESEL, or the same folded
// first name, surname and birth date), for the question before a new record is saved.
std::vector<int> StrongMatches(db::Connection& connection, const PersonKey& person);

// A merge refused, in the user's words.
class MergeRefused : public std::runtime_error {
public:
    explicit MergeRefused(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A column of another table that names a person (a foreign key to osoby).
using PersonReference = TableReference;
// Found from the database's own foreign keys, so that tables added later are included.
std::vector<PersonReference> PersonReferences(db::Connection& connection);

// Merges the person merged into survivor in one transaction: survivor's columns are given
// the values chosen (column name -> value; the others stay), every reference to merged is
// moved to survivor, and merged is deleted. Refused (MergeRefused, nothing changed) when
// both persons have an entry of a register that a person has once (baptism, First
// Communion, confirmation, death), when one entry names both persons (a marriage of the
// two, a child and its godparent) or when another rule of the database stands in the way.
// Returns the key of the merge's record (scalenia_osob), which keeps what UndoMerge needs.
int MergePersons(db::Connection& connection, int survivor, int merged, const QVariantMap& chosen = {});

// Undoes a merge in one transaction: the merged record comes back with its key and values,
// the references moved by the merge point to it again and the survivor gets back the values
// it had. Refused (MergeRefused, nothing changed) when it was undone already, or when
// something newer stands in the way: the merged key taken, the survivor gone, a moved
// reference or a value taken over changed since.
void UndoMerge(db::Connection& connection, int mergeId);

}  // namespace olvex::duplicates
