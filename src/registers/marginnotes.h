#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace olvex {

namespace db {
class Connection;
}

// The margin notes of the baptism register and the notices between parishes. Notes made from
// this parish's own marriage and confirmation entries, and the outgoing notices, are kept by
// the database's triggers in the transaction that saves the entry; these routines add what a
// user types: a note by hand, a correcting note, a received notice with its note, and the
// dates a notice was sent or acknowledged.

// The kinds of rodzaje_adnotacji that the program and its triggers use by key.
constexpr int kRadBierzmowanie = 1;
constexpr int kRadMalzenstwo = 2;
constexpr int kRadSprostowanie = 15;

// Where a note came from (adn_zrodlo).
enum class TNoteSource { Typed = 0, OwnRegister = 1, ReceivedNotice = 2 };

// The select of a baptism entry's notes (:ch), oldest event first (a correction right after
// the note it corrects), with the kind's name, the
// place as a text (the parish, else the place typed), ADN_TRESC hidden for a sensitive kind
// (or a correction of one) unless :poufne is 1, ADN_SPROSTOWANA 1 for a note that a later
// note corrects and ADN_ZRODLO_TEKST naming the source.
QString MarginNotesSelect();
// The number of notes of each baptism entry, for a list's column: a join on ch_id.
QString MarginNoteCountsJoin();

// A note typed by hand on a baptism entry; returns its key. Throws db::DbError.
struct TTypedNote {
    int baptism = 0;
    int kind = 0;
    QDate date;
    QVariant parish;  // parafie key, or null
    QString place;    // when the parish is not in the dictionary
    QString text;
};
int AddMarginNote(db::Connection& connection, const TTypedNote& note);
// A correcting note ("Sprostowanie") on the same baptism entry as the note it corrects.
int CorrectMarginNote(db::Connection& connection, int correctedNote, const QString& text, const QDate& date);

// A received notice registered with the note it makes on the baptism entry, in one
// transaction. Returns the keys of the notice and of the note.
struct TReceivedNotice {
    int baptism = 0;
    int kind = 0;
    QDate eventDate;
    QVariant parish;  // the parish that sent it
    QString place;
    QString text;
    QDate received;
    QString remarks;
};
struct TNoticeKeys {
    int notice = 0;
    int note = 0;
};
TNoticeKeys ReceiveNotice(db::Connection& connection, const TReceivedNotice& notice);

// Dates of outgoing notices: sent, acknowledged by the parish of baptism.
void MarkNoticesSent(db::Connection& connection, const QList<int>& notices, const QDate& date);
void MarkNoticesAcknowledged(db::Connection& connection, const QList<int>& notices, const QDate& date);

// The persons of a marriage (slb_id) or confirmation (bie_id) entry for whom no note and no
// notice is made: not baptised in this register and with no parish of baptism. Each as the
// saving window names them: "męża (Jan Kowalski)".
QStringList PersonsWithoutParishOfBaptism(db::Connection& connection, const QString& sourceColumn, int entry);
// The message a saving window shows for one of them.
QString UnknownParishOfBaptismMessage(const QString& person);

}  // namespace olvex
