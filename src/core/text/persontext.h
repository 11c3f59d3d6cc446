#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

// The text forms of persons, parents, addresses, dates and acts that grids and prints
// show in their calculated fields. Pure functions: no database, no state.
//
// "Trimmed" below means blanks and control characters (code points up to U+0020)
// removed at both ends; "empty" means of length zero. A null or invalid QDate is the
// zero date ("no date").
namespace olvex::text {

QString Trimmed(const QString& s);

// Names and addresses.
QString JoinWithAnd(const QString& first, const QString& second);
QString FirstNameSurname(const QString& firstName, const QString& surname);
QString SurnameFirstNameText(const QString& surname, const QString& firstName);
QString SurnameInitial(const QString& firstName, const QString& surname);
QString SurnameNamesText(const QString& surname, const QString& firstName, const QString& secondName);
QString NamesSurnameText(const QString& surname, const QString& firstName, const QString& secondName);
QString JoinWithCommas(const QString& first, const QString& second, const QString& third);
QString StreetAddress(const QString& street, const QString& house, const QString& flat);
QString LocalityAddress(const QString& locality, const QString& street, const QString& house,
                        const QString& flat);

// Persons with parents and dates.
QString GenitiveOfName(const QString& firstName);
QString PersonWithParent(const QString& surname, const QString& firstName, const QString& secondName,
                         bool son, const QString& fatherFirstName);
QString PersonWithParentAndBirth(const QString& surname, const QString& firstName,
                                 const QString& secondName, bool son, const QString& fatherFirstName,
                                 const QDate& birthDate);
QString MotherWithMaidenName(const QString& firstName, const QString& surname, const QString& maidenName);
QString ParentsText(const QString& fatherFirstName, const QString& fatherSurname,
                    const QString& motherFirstName, const QString& motherSurname,
                    const QString& motherMaidenName);

// Dates, places and acts. A zero date is written as an empty date part; the
// separators stay.
QString DateText(const QDate& date);
QString DateAndPlace(const QString& place, const QDate& date);
QString KnownDateAndPlace(bool known, const QString& place, const QDate& date);
QString CivilActText(const QString& actNumber, const QString& officeName);
QString BaptismParishText(const QString& parishLocality, const QString& parishDedication, const QDate& date);

// Others of the same family. A null key is equal to no key, not even another null one.
QString CertificateDeliveredText(const QVariant& userParishKey, const QVariant& baptismParishKey,
                                 bool delivered);

struct DonorText {
    QString name;
    QString locality;
    bool operator==(const DonorText&) const = default;
};
DonorText DonorNameAndLocality(bool familyKeyEmpty, const QString& familySurname,
                               const QString& familyLocality, bool personKeyEmpty,
                               const QString& personSurname, const QString& personFirstName,
                               const QString& personSecondName, const QString& personLocality,
                               bool organisationKeyEmpty, const QString& organisationName,
                               const QString& organisationLocality);

QString InventoryMark(int year, int number, int pieces, const QString& typeCode);

}  // namespace olvex::text
