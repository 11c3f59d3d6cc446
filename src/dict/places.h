#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

namespace olvex {

// The places of the card index as other parts read them: the user's own parish, and the
// look-ups that turn a typed locality or street of the parish into its key. Every look-up
// is a short read-only query on the main connection.

// One parish in memory. Id 0: none.
struct TrParafia {
    int Id = 0;
    QString Wezwanie;     // dedication of the parish church
    QString Miejscowosc;  // locality
    QString Dekanat;      // deanery
    QString Diecezja;     // diocese
    QString Adres;
    QString Proboszcz;    // parish priest
    bool Nasza = false;     // the program's user's own parish
    bool Aktualna = false;  // active
};

// The user's own parish: the active parish marked as ours with the lowest key. Empty
// (Id 0, empty texts) when none is recorded; a parish marked as ours but inactive does
// not count. Database failures pass to the caller.
TrParafia OurParish();
// Whether OurParish finds a parish.
bool HasOurParish();

// The key of the first locality of the parish whose name equals the text (as the database
// compares); 0 when there is none.
int LocalityIdByName(const QString& name);
// The key of the first street of that name in any locality; 0 when there is none.
int StreetIdByName(const QString& name);
// The names of the active localities by order number, trimmed (free-text drop-downs).
QStringList LocalityNames();

}  // namespace olvex
