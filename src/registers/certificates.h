#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

namespace olvex {

namespace db {
class Connection;
}

// The book of certificates issued (wydane_swiadectwa): a certificate printed or saved from a
// register entry is entered with the next free number of the year of issue, in the same
// transaction as the number is taken.

// wsw_rodzaj
enum class TCertificateKind { Chrzest = 1, Bierzmowanie = 2, Slub = 3, Pogrzeb = 4, PierwszaKomunia = 5 };

struct TCertificateRequest {
    TCertificateKind kind = TCertificateKind::Chrzest;
    QString sourceTable;  // the register's table: "chrzty", "bierzmowania", ...
    int entry = 0;        // its key
    QVariant person;      // osoby key, or null
    QString personName;   // as printed
    QString requester;    // when another than the person
    QString purpose;
    QVariant priest;      // kaplani_parafii key, or null
    QString priestName;   // as printed
    QVariant duplicateOf; // wsw_id of the certificate reprinted, or null
};

struct TIssuedCertificate {
    int id = 0;
    int year = 0;
    int number = 0;
    QDate date;
    QString numberText() const { return QStringLiteral("%1/%2").arg(number).arg(year); }  // "NR/ROK"
};

// Enters the certificate in the book and, within the same transaction, lets produce print or
// save it with its number: when produce throws, the entry and its number are rolled back. A
// number that another workstation took at the same moment is taken again after its
// transaction ended. Throws db::DbError (and whatever produce throws).
TIssuedCertificate IssueCertificate(db::Connection& connection, const TCertificateRequest& request,
                                    const std::function<void(const TIssuedCertificate&)>& produce = {});

}  // namespace olvex
