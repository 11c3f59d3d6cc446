/*
 * Composes the Polish phrases for people, addresses, parents and documents from separate database
 * fields. The functions are pure and build on one another: the longer texts call the shorter ones
 * and trim the result where an absent part would leave a stray space. An absent field normally
 * drops its label and separator too. Whether a part counts as absent is mostly judged after
 * trimming, though some functions test the text as given.
 */
#include "core/text/persontext.h"

#include "core/text/formats.h"

namespace olvex::text {

QString Trimmed(const QString& s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    // Strips everything up to the space character, control characters included, but keeps a
    // no-break space, which QString::trimmed() would remove. Text of blanks alone becomes empty.
    while (begin < end && s.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= 0x20)
        --end;
    return (begin == 0 && end == s.size()) ? s : s.mid(begin, end - begin);
}

QString JoinWithAnd(const QString& first, const QString& second)
{
    const QString a = Trimmed(first);
    const QString b = Trimmed(second);
    // The conjunction appears only between two names: "Jan" and "Anna" give "Jan i Anna", and one
    // name alone is returned trimmed.
    if (!a.isEmpty() && !b.isEmpty())
        return a + QStringLiteral(" i ") + b;
    return a.isEmpty() ? b : a;
}

QString FirstNameSurname(const QString& firstName, const QString& surname)
{
    // The space is there even when a part is empty, so two empty names give " ". Callers that test
    // the result for emptiness trim it first.
    return Trimmed(firstName) + QLatin1Char(' ') + Trimmed(surname);
}

QString SurnameFirstNameText(const QString& surname, const QString& firstName)
{
    return Trimmed(surname + QLatin1Char(' ') + firstName);
}

QString SurnameInitial(const QString& firstName, const QString& surname)
{
    // The guard also protects at(0), which must not be called on an empty string.
    if (firstName.isEmpty())
        return surname;
    return surname + QLatin1Char(' ') + firstName.at(0) + QLatin1Char('.');
}

namespace {

// The first part, then each further non-empty part after the separator; empty when
// the first part is.
QString joinNonEmpty(const QString& first, const QString& sep, const QString& second, const QString& third)
{
    if (first.isEmpty())
        return {};
    // Each separator is added together with its part, so a gap in the middle leaves no double one:
    // "Nowak", "" and "Maria" give "Nowak Maria".
    QString r = first;
    if (!second.isEmpty())
        r += sep + second;
    if (!third.isEmpty())
        r += sep + third;
    return r;
}

}  // namespace

QString SurnameNamesText(const QString& surname, const QString& firstName, const QString& secondName)
{
    return joinNonEmpty(surname, QStringLiteral(" "), firstName, secondName);
}

QString NamesSurnameText(const QString& surname, const QString& firstName, const QString& secondName)
{
    // The first name leads here, so without it the result is empty even when there is a surname.
    return joinNonEmpty(firstName, QStringLiteral(" "), secondName, surname);
}

QString JoinWithCommas(const QString& first, const QString& second, const QString& third)
{
    return joinNonEmpty(first, QStringLiteral(", "), second, third);
}

QString StreetAddress(const QString& street, const QString& house, const QString& flat)
{
    QString r;
    if (!street.isEmpty())
        r = QStringLiteral("ul. ") + street;
    // The flat is looked at only inside the house branch, because a flat number means nothing
    // without a house. "Długa", "12", "3" give "ul. Długa 12/3"; without a street the text starts
    // with a space, which LocalityAddress trims off.
    if (!Trimmed(house).isEmpty()) {
        r += QLatin1Char(' ') + house;
        if (!Trimmed(flat).isEmpty())
            r += QLatin1Char('/') + flat;
    }
    return r;
}

QString LocalityAddress(const QString& locality, const QString& street, const QString& house,
                        const QString& flat)
{
    QString r = Trimmed(locality);
    // Without a locality the street is not shown either.
    if (r.isEmpty())
        return r;
    const QString address = Trimmed(StreetAddress(street, house, flat));
    if (address.isEmpty())
        return r;
    // A street follows a comma, a bare house number only a space: "Kraków, ul. Długa 12/3", but
    // "Zalesie 7" for a village without street names.
    r += address.startsWith(QStringLiteral("ul.")) ? QStringLiteral(", ") : QStringLiteral(" ");
    return r + address;
}

QString GenitiveOfName(const QString& firstName)
{
    const QString name = Trimmed(firstName);
    if (name.isEmpty())
        return name;
    // The ending is chosen by the last letter alone: "Barnaba" gives "Barnaby", "Jerzy" gives
    // "Jerzego", and anything else takes an a, as "Jan" gives "Jana". There is no list of
    // exceptions.
    const QChar last = name.back();
    if (last == QLatin1Char('a'))
        return name.left(name.size() - 1) + QLatin1Char('y');
    if (last == QLatin1Char('y'))
        return name.left(name.size() - 1) + QStringLiteral("ego");
    return name + QLatin1Char('a');
}

QString PersonWithParent(const QString& surname, const QString& firstName, const QString& secondName,
                         bool son, const QString& fatherFirstName)
{
    QString r = Trimmed(NamesSurnameText(surname, firstName, secondName));
    // "s." stands for son and "c." for daughter, and the father's name follows in the genitive:
    // Jan Kowalski with father Piotr gives "Jan Kowalski, s. Piotra".
    if (!Trimmed(fatherFirstName).isEmpty())
        r += (son ? QStringLiteral(", s. ") : QStringLiteral(", c. ")) + GenitiveOfName(fatherFirstName);
    return r;
}

QString PersonWithParentAndBirth(const QString& surname, const QString& firstName,
                                 const QString& secondName, bool son, const QString& fatherFirstName,
                                 const QDate& birthDate)
{
    QString r = PersonWithParent(surname, firstName, secondName, son, fatherFirstName);
    // An invalid date leaves out the label as well, so no "ur." is left hanging.
    if (birthDate.isValid())
        r += QStringLiteral(", ur. ") + DateText(birthDate);
    return r;
}

QString MotherWithMaidenName(const QString& firstName, const QString& surname, const QString& maidenName)
{
    // The trim turns the lone space of two empty names into an empty text; without it a maiden
    // name could follow nobody.
    QString r = Trimmed(FirstNameSurname(firstName, surname));
    if (!r.isEmpty() && !Trimmed(maidenName).isEmpty())
        r += QStringLiteral(", nazw. rod. ") + maidenName;
    return r;
}

QString ParentsText(const QString& fatherFirstName, const QString& fatherSurname,
                    const QString& motherFirstName, const QString& motherSurname,
                    const QString& motherMaidenName)
{
    QString father = Trimmed(FirstNameSurname(fatherFirstName, fatherSurname));
    // The label is put in front only after the emptiness test, since a labelled text would never
    // be empty.
    if (!father.isEmpty())
        father.prepend(QStringLiteral("Ojciec: "));
    QString mother = Trimmed(FirstNameSurname(motherFirstName, motherSurname));
    if (!mother.isEmpty()) {
        mother.prepend(QStringLiteral("Matka: "));
        // The maiden name belongs to the mother's part and is dropped when she has neither first
        // name nor surname.
        if (!Trimmed(motherMaidenName).isEmpty())
            mother += QStringLiteral(", nazw. rod. ") + motherMaidenName;
    }
    // The semicolon and line break appear only between two parents: "Ojciec: Jan Nowak;" on one
    // line and "Matka: Anna Nowak" on the next. One parent alone stands without them.
    if (!father.isEmpty() && !mother.isEmpty())
        return father + QStringLiteral(";\r\n") + mother;
    return father.isEmpty() ? mother : father;
}

QString DateText(const QDate& date)
{
    return date.isValid() ? shortDateText(date) : QString();
}

QString DateAndPlace(const QString& place, const QDate& date)
{
    return DateText(date) + QLatin1Char(' ') + place;
}

QString KnownDateAndPlace(bool known, const QString& place, const QDate& date)
{
    // The flag decides alone: when it is false, a date or place passed along is ignored.
    return known ? DateAndPlace(place, date) : QString();
}

QString CivilActText(const QString& actNumber, const QString& officeName)
{
    return Trimmed(actNumber) + QStringLiteral(" z USC ") + Trimmed(officeName);
}

QString BaptismParishText(const QString& parishLocality, const QString& parishDedication, const QDate& date)
{
    return DateText(date) + QStringLiteral(", Parafia pw. ") + Trimmed(parishDedication)
           + QStringLiteral(", ") + Trimmed(parishLocality);
}

QString CertificateDeliveredText(const QVariant& userParishKey, const QVariant& baptismParishKey,
                                 bool delivered)
{
    // Both keys must be present before they are compared, because two nulls would both convert to
    // 0 and pass for the same parish. This case comes before the delivery flag: within one parish
    // the answer is "nie dotyczy" even when delivered is true.
    if (!userParishKey.isNull() && !baptismParishKey.isNull()
        && userParishKey.toLongLong() == baptismParishKey.toLongLong())
        return QStringLiteral("nie dotyczy");
    return delivered ? QStringLiteral("dostarczono") : QStringLiteral("nie dostarczono");
}

DonorText DonorNameAndLocality(bool familyKeyEmpty, const QString& familySurname,
                               const QString& familyLocality, bool personKeyEmpty,
                               const QString& personSurname, const QString& personFirstName,
                               const QString& personSecondName, const QString& personLocality,
                               bool organisationKeyEmpty, const QString& organisationName,
                               const QString& organisationLocality)
{
    // The order sets the precedence: a family wins over a person and a person over an
    // organisation. The key decides, not the name, so a family with an empty surname still hides
    // the others. With no key at all both texts are empty.
    if (!familyKeyEmpty)
        return {familySurname, familyLocality};
    if (!personKeyEmpty)
        return {SurnameNamesText(personSurname, personFirstName, personSecondName), personLocality};
    if (!organisationKeyEmpty)
        return {organisationName, organisationLocality};
    return {};
}

QString InventoryMark(int year, int number, int pieces, const QString& typeCode)
{
    // Takes the third and fourth digits of the year, so the year must have four. Type "K", year
    // 2024 and number 15 give "K.24.15", and with three pieces "K.24.15/...".
    QString r = Trimmed(typeCode) + QLatin1Char('.') + QString::number(year).mid(2, 2) + QLatin1Char('.')
                + QString::number(number);
    if (pieces > 1)
        r += QStringLiteral("/...");
    return r;
}

}  // namespace olvex::text
