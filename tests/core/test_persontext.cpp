// Text forms of persons, parents, addresses and acts, as tables of cases.
#include "core/text/persontext.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace olvex::text;

namespace {

// Checks the Polish text builders of olvex::text by running tables of cases. A test lists rows of
// Case, each with a lambda that makes one call and the text it must return, and hands them to
// check(), which runs the lambdas in order and compares. The rows cover blank, empty and untrimmed
// parts as well as plain ones, because the builders differ in which parts they trim and which
// empty part empties the whole text. The donor test has a row type and loop of its own, since its
// result has two fields.
struct Case {
    const char* what;
    // A lambda without parameters lets one table mix functions with different signatures; the call
    // is made when check() reaches the row, not when the table is built.
    std::function<QString()> call;
    QString expected;
};

// EXPECT_EQ lets the remaining rows run after a failure. All failures are reported at the same
// line here, so the row's label is what identifies the case. Both sides are compared as
// std::string, so a null QString and an empty one count as equal.
void check(const std::vector<Case>& cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(c.call().toStdString(), c.expected.toStdString()) << c.what;
}

// Day and month are different single digits, so the expected text shows both the leading zeros and
// the order: 9 March 1987 gives 09.03.1987. Change kDateText together with it.
const QDate kDate(1987, 3, 9);
const QString kDateText = QStringLiteral("09.03.1987");

}  // namespace

TEST(PersonText, Trimmed)
{
    // The \x01 row goes beyond QString::trimmed(), which removes white space but not other control
    // characters. A \x escape takes every hexadecimal digit after it: it ends before the J of Jan,
    // but would swallow a first letter from A to F.
    check({
        {"blanks and controls at both ends", [] { return Trimmed(QStringLiteral(" \t\x01Jan \r\n")); }, "Jan"},
        {"inner blanks stay", [] { return Trimmed(QStringLiteral(" Jan  Maria ")); }, "Jan  Maria"},
        {"only blanks", [] { return Trimmed(QStringLiteral("   ")); }, ""},
    });
}

TEST(PersonText, NamesAndAddresses)
{
    // Several rows fix exact blanks. Surname first joins " Kowalski " and " Jan " with one more
    // blank and trims only the ends, so three blanks stay inside. The initial of " Jan" is its
    // leading blank, which gives "Kowalski   .". An empty surname empties SurnameNamesText, while
    // an empty first name empties NamesSurnameText. A flat number counts only after a house
    // number: house 12 and flat 4 without a street give " 12/4", and the locality row "Zawoja
    // 12/4" has no comma, unlike the rows with a street.
    check({
        {"and: both", [] { return JoinWithAnd("Jan", "Anna"); }, "Jan i Anna"},
        {"and: second empty", [] { return JoinWithAnd("Jan", ""); }, "Jan"},
        {"and: first blank", [] { return JoinWithAnd("  ", " Anna "); }, "Anna"},
        {"and: both trimmed", [] { return JoinWithAnd(" Jan ", " Anna "); }, "Jan i Anna"},
        {"and: none", [] { return JoinWithAnd(" ", ""); }, ""},

        {"first surname", [] { return FirstNameSurname(" Jan ", " Kowalski "); }, "Jan Kowalski"},
        {"first surname: empty first name keeps the blank", [] { return FirstNameSurname("", "Kowalski"); },
         " Kowalski"},
        {"first surname: both empty", [] { return FirstNameSurname("", ""); }, " "},

        {"surname first", [] { return SurnameFirstNameText("Kowalski", "Jan"); }, "Kowalski Jan"},
        {"surname first: trimmed as a whole", [] { return SurnameFirstNameText(" Kowalski ", " Jan "); },
         "Kowalski   Jan"},
        {"surname first: no first name", [] { return SurnameFirstNameText("Kowalski", ""); }, "Kowalski"},

        {"initial", [] { return SurnameInitial("Jan", "Kowalski"); }, "Kowalski J."},
        {"initial: no first name", [] { return SurnameInitial("", "Kowalski"); }, "Kowalski"},
        {"initial: nothing trimmed", [] { return SurnameInitial(" Jan", "Kowalski "); }, "Kowalski   ."},

        {"surname names", [] { return SurnameNamesText("Kowalski", "Jan", "Maria"); }, "Kowalski Jan Maria"},
        {"surname names: no first", [] { return SurnameNamesText("Kowalski", "", "Maria"); }, "Kowalski Maria"},
        {"surname names: empty surname", [] { return SurnameNamesText("", "Jan", "Maria"); }, ""},
        {"surname names: nothing trimmed", [] { return SurnameNamesText(" Kowalski", "Jan ", ""); },
         " Kowalski Jan "},

        {"names surname", [] { return NamesSurnameText("Kowalski", "Jan", "Maria"); }, "Jan Maria Kowalski"},
        {"names surname: no second", [] { return NamesSurnameText("Kowalski", "Jan", ""); }, "Jan Kowalski"},
        {"names surname: no first name", [] { return NamesSurnameText("Kowalski", "", "Maria"); }, ""},
        {"names surname: no surname", [] { return NamesSurnameText("", "Jan", "Maria"); }, "Jan Maria"},

        {"commas", [] { return JoinWithCommas("rzymskokatolickie", "kawaler", "rolnik"); },
         "rzymskokatolickie, kawaler, rolnik"},
        {"commas: middle empty", [] { return JoinWithCommas("a", "", "c"); }, "a, c"},
        {"commas: first empty", [] { return JoinWithCommas("", "b", "c"); }, ""},

        {"street", [] { return StreetAddress(QStringLiteral("Długa"), "5", "3"); }, QStringLiteral("ul. Długa 5/3")},
        {"street: no street", [] { return StreetAddress("", "12", "4"); }, " 12/4"},
        {"street: flat without house", [] { return StreetAddress(QStringLiteral("Długa"), "", "3"); },
         QStringLiteral("ul. Długa")},
        {"street: blank house", [] { return StreetAddress(QStringLiteral("Długa"), "  ", "3"); },
         QStringLiteral("ul. Długa")},
        {"street: flat without anything", [] { return StreetAddress("", "", "3"); }, ""},
        {"street: blank street is a street", [] { return StreetAddress(" ", "", ""); }, "ul.  "},
        {"street: no flat", [] { return StreetAddress(QStringLiteral("Długa"), "5", " "); },
         QStringLiteral("ul. Długa 5")},

        {"locality", [] { return LocalityAddress(QStringLiteral("Kraków"), QStringLiteral("Długa"), "5", "3"); },
         QStringLiteral("Kraków, ul. Długa 5/3")},
        {"locality: house without street", [] { return LocalityAddress("Zawoja", "", "12", ""); }, "Zawoja 12"},
        {"locality: house and flat without street", [] { return LocalityAddress("Zawoja", "", "12", "4"); },
         "Zawoja 12/4"},
        {"locality: nothing else", [] { return LocalityAddress(" Zawoja ", "", "", "7"); }, "Zawoja"},
        {"locality: empty locality", [] { return LocalityAddress(" ", QStringLiteral("Długa"), "5", "3"); }, ""},
    });
}

TEST(PersonText, PersonsWithParents)
{
    // The genitive rule looks at the last letter and its case: Anna drops a for y, Jerzy drops y
    // for ego, and other endings get an a, so capital ANNA becomes ANNAa. The bool argument
    // chooses "s." (true) or "c." (false) before the father's name. Parents are joined by a
    // semicolon and \r\n only when both are present; a mother with a maiden name but no other
    // names counts as absent. The lambdas need no capture for kDate because it has namespace
    // scope.
    check({
        {"genitive -a", [] { return GenitiveOfName("Anna"); }, "Anny"},
        {"genitive -y", [] { return GenitiveOfName("Jerzy"); }, "Jerzego"},
        {"genitive other", [] { return GenitiveOfName("Jan"); }, "Jana"},
        {"genitive trimmed", [] { return GenitiveOfName(" Jan "); }, "Jana"},
        {"genitive capital A", [] { return GenitiveOfName("ANNA"); }, "ANNAa"},
        {"genitive capital Y", [] { return GenitiveOfName("JERZY"); }, "JERZYa"},
        {"genitive Polish letter", [] { return GenitiveOfName(QStringLiteral("Józef")); },
         QStringLiteral("Józefa")},

        {"son with birth",
         [] { return PersonWithParentAndBirth("Kowalski", "Jan", "", true, QStringLiteral("Józef"), kDate); },
         QStringLiteral("Jan Kowalski, s. Józefa, ur. ") + kDateText},
        {"daughter with birth",
         [] { return PersonWithParentAndBirth("Nowak", "Anna", "", false, "Piotr", kDate); },
         "Anna Nowak, c. Piotra, ur. " + kDateText},
        {"zero date adds nothing",
         [] { return PersonWithParentAndBirth("Nowak", "Anna", "", false, "Piotr", QDate()); },
         "Anna Nowak, c. Piotra"},
        {"father of blanks adds nothing", [] { return PersonWithParent("Nowak", "Anna", "Maria", false, "  "); },
         "Anna Maria Nowak"},
        {"father ending in capital A", [] { return PersonWithParent("Nowak", "Jan", "", true, "BARNABA"); },
         "Jan Nowak, s. BARNABAa"},
        {"no first name: only the parent part",
         [] { return PersonWithParent("Nowak", "", "", true, "Jan"); }, ", s. Jana"},

        {"mother", [] { return MotherWithMaidenName("Anna", "Kowalska", "Nowak"); },
         "Anna Kowalska, nazw. rod. Nowak"},
        {"mother: maiden untrimmed", [] { return MotherWithMaidenName("Anna", "Kowalska", "Nowak "); },
         "Anna Kowalska, nazw. rod. Nowak "},
        {"mother: no maiden", [] { return MotherWithMaidenName("Anna", "Kowalska", " "); }, "Anna Kowalska"},
        {"mother: no names", [] { return MotherWithMaidenName("", "", "Nowak"); }, ""},

        {"parents", [] { return ParentsText("Jan", "Kowalski", "Anna", "Kowalska", "Nowak"); },
         "Ojciec: Jan Kowalski;\r\nMatka: Anna Kowalska, nazw. rod. Nowak"},
        {"parents: no father", [] { return ParentsText("", "", "Anna", "Kowalska", "Nowak"); },
         "Matka: Anna Kowalska, nazw. rod. Nowak"},
        {"parents: no mother", [] { return ParentsText("Jan", "Kowalski", "", "", "Nowak"); },
         "Ojciec: Jan Kowalski"},
        {"parents: mother without maiden", [] { return ParentsText("Jan", "Kowalski", "Anna", "Kowalska", ""); },
         "Ojciec: Jan Kowalski;\r\nMatka: Anna Kowalska"},
        {"parents: none", [] { return ParentsText(" ", "", "", " ", "Nowak"); }, ""},
        {"parents: father by surname alone", [] { return ParentsText("", "Kowalski", "", "", ""); },
         "Ojciec: Kowalski"},
    });
}

TEST(PersonText, DatesPlacesActsAndOthers)
{
    // DateAndPlace keeps the blanks of the place and, for a null date, the separating blank too,
    // while the civil act and baptism texts trim their parts but keep their fixed words when those
    // are empty. Equal parish ids win over the delivered flag, so 7 and 7 give "nie dotyczy" even
    // with true; a null parish id is not equal to 7, so the flag decides. The inventory mark uses
    // the last two digits of the year: 2009 gives 09, and "/..." follows for four pieces but not
    // for one or none.
    check({
        {"date and place", [] { return DateAndPlace(QStringLiteral("Kraków "), kDate); },
         kDateText + QStringLiteral(" Kraków ")},
        {"date and place: zero date", [] { return DateAndPlace("Zawoja", QDate()); }, " Zawoja"},
        {"known", [] { return KnownDateAndPlace(true, "Zawoja", kDate); }, kDateText + " Zawoja"},
        {"not known", [] { return KnownDateAndPlace(false, "Zawoja", kDate); }, ""},
        {"civil act", [] { return CivilActText(" 123/1987 ", " Kraków "); },
         QStringLiteral("123/1987 z USC Kraków")},
        {"civil act: empty", [] { return CivilActText("", " "); }, " z USC "},
        {"baptism parish",
         [] { return BaptismParishText(" Zawoja ", QStringLiteral(" św. Klemensa "), kDate); },
         kDateText + QStringLiteral(", Parafia pw. św. Klemensa, Zawoja")},
        {"baptism parish: empty parts", [] { return BaptismParishText("", "", kDate); },
         kDateText + ", Parafia pw. , "},

        {"certificate: own parish even when delivered",
         [] { return CertificateDeliveredText(7, 7, true); }, "nie dotyczy"},
        {"certificate: delivered", [] { return CertificateDeliveredText(7, 8, true); }, "dostarczono"},
        {"certificate: not delivered", [] { return CertificateDeliveredText(7, 8, false); }, "nie dostarczono"},
        {"certificate: no parish of baptism",
         [] { return CertificateDeliveredText(7, QVariant(), false); }, "nie dostarczono"},

        {"mark", [] { return InventoryMark(2009, 15, 4, " KRZ "); }, "KRZ.09.15/..."},
        {"mark: one piece", [] { return InventoryMark(2009, 15, 1, "KRZ"); }, "KRZ.09.15"},
        {"mark: no pieces", [] { return InventoryMark(1998, 3, 0, "OB"); }, "OB.98.3"},
    });
}

TEST(PersonText, DonorByPriority)
{
    struct D {
        const char* what;
        bool family, person, organisation;
        DonorText expected;
    };
    // Each row switches off one more source from the top, so the first proves that the family wins
    // over both others and the second that the person wins over the organisation. The last expects
    // a default DonorText, with both fields empty.
    const std::vector<D> cases{
        {"family before person", true, true, true, {"Kowalscy", "Zawoja"}},
        {"person", false, true, true, {"Nowak Anna Maria", "Skawica"}},
        {"organisation", false, false, true, {QStringLiteral("Koło Gospodyń"), "Zawoja"}},
        {"none", false, false, false, {}},
    };
    for (const auto& c : cases) {
        // The flags are negated because the function takes "is missing" where the table says "is
        // present": the person row passes true, false, false. All names and localities are passed
        // every time, so only the flags can decide the choice.
        const DonorText d = DonorNameAndLocality(!c.family, "Kowalscy", "Zawoja", !c.person, "Nowak", "Anna",
                                                 "Maria", "Skawica", !c.organisation,
                                                 QStringLiteral("Koło Gospodyń"), "Zawoja");
        // Name and locality are checked separately, so a name taken from one source with the
        // locality of another is noticed.
        EXPECT_EQ(d.name.toStdString(), c.expected.name.toStdString()) << c.what;
        EXPECT_EQ(d.locality.toStdString(), c.expected.locality.toStdString()) << c.what;
    }
}
