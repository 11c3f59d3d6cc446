#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace olvex {

namespace db {
class Connection;
}

// The change journal (table dziennik_zmian) is written by the database's own triggers; this
// is what the program adds to it: who works on a connection, and which personal data left
// the program in a print or an export.

// The login under which the database journals this connection's changes, and the
// workstation (this machine's host name). Set after the login; kept when the connection
// attaches again.
void SetJournalIdentity(db::Connection& connection, const QString& login);

// The journal's kinds of row.
namespace JournalOperation {
inline const QString Insert = QStringLiteral("dodanie");
inline const QString Update = QStringLiteral("zmiana");
inline const QString Delete = QStringLiteral("usunięcie");
inline const QString Print = QStringLiteral("wydruk");
inline const QString Export = QStringLiteral("eksport");
}  // namespace JournalOperation

// One item of what was printed or exported: a name and its text ("wydruk", "Świadectwo chrztu").
using TJournalItem = std::pair<QString, QString>;

// Journals, on the program's connection, that personal data left the program: operation
// JournalOperation::Print or Export, the table and key of the row printed (a list: the
// table and no key) and what was printed, in the journal's line form.
void JournalRead(const QString& operation, const QString& table, const QString& key,
                 const std::vector<TJournalItem>& items);

// One column of a journal row's values. Values are the texts the database wrote (a date as
// 1990-03-15, an amount as 1000.50); a null value is SQL NULL.
struct TJournalValue {
    QString column;     // lower case, as written
    QVariant oldValue;  // of an update or a delete
    QVariant newValue;  // of an insert or an update
    bool hidden = false;  // a password or binary data: the journal keeps only that it was there
};

// The values of a journal row: one line per column, "column = value" (an insert, a delete,
// a print) or "column = old -> new" (an update); a value is NULL, a text in single quotes
// ('' a quote, \\ \n \r a backslash, line feed, carriage return) or a bare number or date.
// Whether a single value is old or new follows the operation. An insert or a delete lists
// only the columns that were not NULL.
std::vector<TJournalValue> ParseJournalValues(const QString& text, const QString& operation);

// A text value in the journal's form: quoted and escaped as above (NULL for a null value).
QString JournalToken(const QVariant& value);

}  // namespace olvex
