/*
 * Enters one certificate in the book and hands its number to a callback that prints or saves it,
 * both in one transaction. The request's values become named parameters of the procedure
 * wsw_wydaj, whose row gives the key, year, number and date. A clash with another workstation over
 * the number is waited out and tried again; other errors reach the caller.
 */
#include "registers/certificates.h"

#include <chrono>
#include <thread>

#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/records/currentuser.h"

namespace olvex {

namespace {

// Another workstation's entry of the same number: committed (-803), or still in its
// transaction (a lock conflict of the no-wait transaction).
bool takenMeanwhile(const db::DbError& e)
{
    return e.sqlCode() == -803 || e.sqlCode() == -901 || e.sqlCode() == -913;
}

// Blank text is stored as NULL and the rest trimmed: "  " gives NULL, " Jan " gives "Jan".
QVariant orNull(const QString& text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed());
}

// Key 0 counts as no key, as does a value that toInt cannot read, since that also yields 0.
QVariant keyOrNull(const QVariant& key)
{
    return key.isNull() || key.toInt() == 0 ? QVariant() : QVariant(key.toInt());
}

}  // namespace

TIssuedCertificate IssueCertificate(db::Connection& connection, const TCertificateRequest& request,
                                    const std::function<void(const TIssuedCertificate&)>& produce)
{
    // A certificate takes well under a second to print; the other workstation's transaction
    // is over long before the tries run out.
    constexpr int kTries = 100;
    // With 100 tries there are at most 99 pauses, so about 5 seconds of waiting before the error
    // is thrown on.
    constexpr auto kPause = std::chrono::milliseconds(50);
    const QVariantMap params{{QStringLiteral("rodzaj"), static_cast<int>(request.kind)},
                             {QStringLiteral("rejestr"), request.sourceTable},
                             {QStringLiteral("wpis"), request.entry},
                             {QStringLiteral("o"), keyOrNull(request.person)},
                             {QStringLiteral("osoba"), orNull(request.personName)},
                             {QStringLiteral("wnioskodawca"), orNull(request.requester)},
                             {QStringLiteral("cel"), orNull(request.purpose)},
                             {QStringLiteral("kap"), keyOrNull(request.priest)},
                             {QStringLiteral("wystawil"), orNull(request.priestName)},
                             {QStringLiteral("kto"), CurrentLogin()},
                             {QStringLiteral("duplikat"), keyOrNull(request.duplicateOf)}};
    for (int attempt = 1;; ++attempt) {
        // Declared inside the loop so that each try starts with id 0, which the catch below relies
        // on.
        TIssuedCertificate issued;
        try {
            connection.inOneTransaction([&] {
                const QVariantList row =
                    connection
                        .selectRows(QStringLiteral("SELECT id, rok, nr, data_wyd FROM wsw_wydaj (:rodzaj, :rejestr, "
                                                   ":wpis, :o, :osoba, :wnioskodawca, :cel, :kap, :wystawil, :kto, "
                                                   ":duplikat)"),
                                    params)
                        .value(0);
                // Filled by position: the SELECT's column order must match the members of
                // TIssuedCertificate. Year 2024 and number 12 print as "12/2024".
                issued = {row.value(0).toInt(), row.value(1).toInt(), row.value(2).toInt(), row.value(3).toDate()};
                if (produce)
                    produce(issued);
            });
            return issued;
        } catch (const db::DbError& e) {
            // A non-zero id means the number was already read and produce may have printed, so
            // even a lock conflict is not tried again: a second try could print the certificate
            // twice.
            if (issued.id != 0 || !takenMeanwhile(e) || attempt == kTries)
                throw;
        }
        std::this_thread::sleep_for(kPause);
    }
}

}  // namespace olvex
