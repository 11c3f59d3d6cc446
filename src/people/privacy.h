#pragma once
// The data-protection desk of the parish: what the database holds about a person, the
// requests of persons about their data, and the church's rule of erasure (what sacramental
// registers keep is not erased; the person's data are restricted instead).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace olvex::db {
class Connection;
}

namespace olvex::privacy {

// The kinds of request (wnioski_ochrony_danych.wod_rodzaj 1..5).
enum class RequestKind { Dostep = 1, Sprostowanie, Usuniecie, Ograniczenie, Sprzeciw };
// "dostęp", "sprostowanie", "usunięcie", "ograniczenie", "sprzeciw" in the order of the kinds.
const QStringList& RequestKindNames();
// The answer is due within one month of the day received.
QDate AnswerDue(const QDate& received);

// The register a table is to the user ("Księga Ochrzczonych") and the role a column of it
// gives the person ("ochrzczony"). A table or column the program does not know is named by
// its description in the database, else by its own name.
QString TableLabel(db::Connection& connection, const QString& table);
QString RoleLabel(db::Connection& connection, const QString& table, const QString& column);

// One row of another table that names the person.
struct PersonRow {
    QString table;
    QString column;
    QVariant key;     // the row's key (its first key column)
    QVariant year;    // the register's year and number, when the table has them
    QVariant number;
    bool sacramental = false;  // an entry of a sacramental register: never erased
    bool blocksDelete = true;  // the row keeps the person's record in the card index
};
// Every row naming the person, found from the database's foreign keys to osoby.
std::vector<PersonRow> RowsNamingPerson(db::Connection& connection, int personId);

// The tables whose entries record sacraments and canonical status.
bool IsSacramentalTable(const QString& table);

// What "Usuń dane osoby…" will do to the person.
struct ErasurePlan {
    enum class Kind { Restrict, Delete, EmptyFields } kind = Kind::Delete;
    QString person;            // the person as the user knows it
    QStringList sacramental;   // "Księga Ochrzczonych 2020/15 (ochrzczony)"
    QStringList kept;          // the entries that keep the emptied record ("Ofiary: 2")
    // The question before erasing, or (Restrict) the plain reason it is refused.
    QString message() const;
};
ErasurePlan PlanErasure(db::Connection& connection, int personId);

// The name an erased person's record keeps when offerings or accounting entries need it.
extern const QString kErasedName;

// Carries out the plan in one transaction. Restrict: a request of the kind "usunięcie"
// (requestId, or a new one received today) is recorded as answered with the refusal, and
// the person marked restricted with today's date and the request. Delete: the record goes.
// EmptyFields: every personal field of the record is emptied and the surname becomes
// kErasedName; the entries referring to it stay as they are. Returns the request's key
// (Restrict) or 0.
int ErasePerson(db::Connection& connection, int personId, const ErasurePlan& plan, int requestId = 0);

// True when the person's data are restricted (o_ogr_data is set).
bool IsRestricted(db::Connection& connection, int personId);
// The restricted ones among the persons.
QList<int> RestrictedAmong(db::Connection& connection, const QList<int>& persons);

// The question before a print, certificate, export or data report naming a restricted person.
extern const QString kRestrictedQuestion;
// What the restricted data are wanted for: a print (preview, PDF) or an export of a list.
enum class RestrictedUse { Print, Export };
// Asks kRestrictedQuestion when one of the persons is restricted and journals the answer;
// true when nothing is restricted or the answer is yes.
bool ConsentToUseRestricted(db::Connection& connection, const QList<int>& persons, const QString& what,
                            RestrictedUse use = RestrictedUse::Print);
// The journal's record of the answer (what: the print's or the exported list's name), a print
// or an export row beside each person. The change journal's routine for prints and exports
// is connected here.
void JournalRestrictedAnswer(db::Connection& connection, const QList<int>& persons, const QString& what, bool yes,
                             RestrictedUse use = RestrictedUse::Print);

// The review of the card index ("Przegląd kartoteki osób"): the persons the parish may no
// longer need.
enum class ReviewList {
    // Not parishioners, named by no entry that keeps a person (a foreign key that refuses the
    // person's deletion: the registers, offerings, intentions, graves, accounting), and neither
    // changed (the change journal: the person's last addition or change) nor kept on review
    // since the cutoff. A person the journal never recorded counts as unchanged.
    Unchanged = 1,
    // Any person with a telephone, mobile or e-mail but no consent to keep them, unless kept
    // on review since the cutoff and not changed after that.
    ContactsWithoutConsent,
};
// The select of a review list, one row a person: O_ID, O_NAZWISKO, O_IMIE1, O_IMIE2,
// O_DATA_UR, O_W_PARAFII, O_OGR_DATA, O_PRZEGLAD_ZACHOWANA, O_OSTATNIA_ZMIANA (the journal's
// last addition or change, null when none), O_KONTAKT ("telefon, e-mail": what the record
// holds, not the values); the parameter :od takes the cutoff, ReviewCutoff. The references
// come from the foreign keys, so that a register added later keeps its persons out too.
QString ReviewSelect(db::Connection& connection, ReviewList list);
// The years of the settings (ustawienia_ochrony_danych), 5 when there is no row.
int ReviewYears(db::Connection& connection);
// The start of the day the review's years before the day reviewed.
QDateTime ReviewCutoff(int years, const QDate& reviewed = QDate::currentDate());
// The persons of a review list as of the day reviewed (the window's rows, in its order).
QList<int> ReviewPersons(db::Connection& connection, ReviewList list, const QDate& reviewed = QDate::currentDate());
// "Zachowaj": the person's record keeps the moment (o_przeglad_zachowana, journaled as a
// change of the person like any other), and the review leaves the person out until the
// review's years have passed, or (contact data without consent) until the record changes.
void KeepOnReview(db::Connection& connection, int personId);

}  // namespace olvex::privacy
