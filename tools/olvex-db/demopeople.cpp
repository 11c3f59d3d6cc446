/*
 * Makes up a parish in memory and then writes it to rodziny and osoby. The births of the
 * register's twenty years come first and are gathered into young families; older households fill
 * the parish up to its size, and godparents are chosen from the adults made so far. Persons point
 * to their family and parents inside the deques of DemoParishMaker, which therefore only grow. The
 * draws come from one generator with a fixed seed, so adding or removing one changes what follows.
 * The baptisms are returned to the caller, since they are not written to a register here.
 */
#include "demopeople.h"

#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <deque>
#include <random>

#include "core/db/connection.h"
#include "sqlbatch.h"

namespace olvex::dbtools {

namespace {

// Splits at single spaces, so a list must have exactly one between words, also where one literal
// continues the next; two would make an empty name.
QStringList words(const char16_t* text)
{
    return QString::fromUtf16(text).split(QLatin1Char(' '));
}

const QStringList kSurnames = words(
    u"Nowak Kowalski Wiśniewski Wójcik Kowalczyk Kamiński Lewandowski Zieliński Szymański Woźniak Dąbrowski "
    u"Kozłowski Jankowski Mazur Kwiatkowski Krawczyk Piotrowski Grabowski Nowakowski Pawłowski Michalski Nowicki "
    u"Adamczyk Dudek Zając Wieczorek Jabłoński Król Majewski Olszewski Jaworski Wróbel Malinowski Pawlak Witkowski "
    u"Walczak Stępień Górski Rutkowski Michalak Sikora Ostrowski Baran Duda Szewczyk Tomaszewski Pietrzak Marciniak "
    u"Wróblewski Zalewski Jakubowski Jasiński Zawadzki Sadowski Bąk Chmielewski Włodarczyk Borkowski Czarnecki "
    u"Sawicki Sokołowski Urbański Kubiak Maciejewski Szczepański Kucharski Wilk Kalinowski Lis Mazurek Wysocki "
    u"Adamski Kaźmierczak Wasilewski Sobczak Czerwiński Andrzejewski Cieślak Głowacki Zakrzewski Kołodziej "
    u"Sikorski Krajewski Gajewski Szymczak Szulc Baranowski Laskowski Brzeziński Makowski Ziółkowski Przybylski "
    u"Ślusarczyk Żak Łukasik Ćwik Śliwa Żurek");
const QStringList kMen = words(
    u"Jan Stanisław Andrzej Józef Tadeusz Jerzy Zbigniew Krzysztof Henryk Ryszard Kazimierz Marek Marian Piotr "
    u"Janusz Władysław Adam Wiesław Zdzisław Edward Mieczysław Roman Mirosław Grzegorz Czesław Dariusz Wojciech "
    u"Jacek Eugeniusz Tomasz Stefan Zygmunt Michał Paweł Łukasz Mateusz Jakub Kamil Szymon Antoni Filip Franciszek");
const QStringList kWomen = words(
    u"Anna Maria Krystyna Barbara Ewa Elżbieta Zofia Janina Teresa Joanna Magdalena Monika Jadwiga Danuta "
    u"Irena Halina Helena Beata Aleksandra Marta Dorota Marianna Grażyna Jolanta Stanisława Iwona Katarzyna "
    u"Agnieszka Małgorzata Bożena Urszula Renata Zuzanna Julia Lena Hanna Alicja Maja Oliwia Łucja");
// Split at commas because a place name can contain a space.
const QStringList kBirthPlaces = QString::fromUtf16(u"Tarnów,Nowy Sącz,Kraków,Lipnica Dolna,Bochnia,Brzesko,Gorlice,Dębica")
                                      .split(QLatin1Char(','));

// The feminine form of a Polish surname ending in -ski, -cki or -dzki.
QString feminine(const QString& surname)
{
    // Only the last letter changes: Zawadzki becomes Zawadzka, while Nowak and Wilk stay as they
    // are.
    if (surname.endsWith(QStringLiteral("ski")) || surname.endsWith(QStringLiteral("cki")) ||
        surname.endsWith(QStringLiteral("dzki")))
        return surname.left(surname.size() - 1) + QLatin1Char('a');
    return surname;
}

// The identification number of a person born on that day; odd serials for men.
QString pesel(const QDate& born, int serial, bool male)
{
    // The century is coded in the month: births from 2000 on add 20, so March 2005 is written 23.
    // This covers the years 1900 to 2099.
    int month = born.month();
    if (born.year() >= 2000)
        month += 20;
    // Each part is padded with zeros to a fixed width, because the check digit below weighs the
    // digits by position. These are nine digits; the tenth carries the sex.
    QString digits = QStringLiteral("%1%2%3%4")
                         .arg(born.year() % 100, 2, 10, QLatin1Char('0'))
                         .arg(month, 2, 10, QLatin1Char('0'))
                         .arg(born.day(), 2, 10, QLatin1Char('0'))
                         .arg(serial % 1000, 3, 10, QLatin1Char('0'));
    // The thousands of the serial go into the tenth digit, doubled so that its parity is free for
    // the sex. Serial 1234 of a man gives 234 and then 1 * 2 + 1 = 3. The ten digits repeat only
    // for the same birthday and sex with serials a multiple of 5000 apart.
    digits += QString::number((serial / 1000 % 5) * 2 + (male ? 1 : 0));
    static const int weights[] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += digits[i].digitValue() * weights[i];
    // The check digit brings the weighted sum up to a multiple of ten: a sum of 123 gives 7. The
    // outer remainder turns the 10 that a sum of 120 would give into 0.
    return digits + QString::number((10 - sum % 10) % 10);
}

// A place where a family can live. street is NULL and streetName empty in a locality without
// streets.
struct Address {
    int locality = 0;
    QString localityName;
    QVariant street;
    QString streetName;
};

// A household and the data its members share; they read the address, the phone and the wedding
// date from here when their rows are written.
struct Family {
    int id = 0;
    QString surname;
    Address address;
    QString house;
    QVariant flat;
    QDate married;
    bool archived = false;
    bool pastoralVisit = true;
    QVariant phone;
};

// The numbers are stored as they are in o_rowr_id, and the pastoral registers recognise children
// there by 3 and 4, so they must not be renumbered.
enum Role { Father = 1, Mother = 2, Son = 3, Daughter = 4 };

// One person before it is written. An invalid died means alive. father and mother stay null for
// the adults, whose own parents are not in the card index.
struct Person {
    int id = 0;
    const Family* family = nullptr;
    Role role = Father;
    bool male = true;
    QString surname;
    QString firstName;
    QVariant secondName;
    QString maidenName;
    QDate born;
    QString birthPlace;
    QDate died;
    bool widowed = false;
    // Children: their parents and baptism.
    const Person* father = nullptr;
    const Person* mother = nullptr;
    QDate baptised;
    // 0 means not baptised in the register's years; the choice of godparents and the baptism
    // columns both depend on it.
    int baptismNumber = 0;
    QString birthActNumber;
};

// The keys the demo rows refer to, read from the dictionaries by name.
struct Keys {
    QVariant poland, voivodeship, citizenship, religion, resident, churchMarriage, ourParish, otherParish, office;
    // Indexed by sex: 0 for a woman, 1 for a man, as in personRow.
    QVariant married[2], single[2], widowed[2];
};

// Builds one parish and is used for a single run. The steps rely on each other's results in the
// order set by run().
class DemoParishMaker {
public:
    DemoParishMaker(db::Connection& c, int scale) : m_c(c), m_scale(scale), m_rng(20261215u) {}

    std::vector<DemoBaptism> run();

private:
    // n must be above 0, or the remainder divides by zero; the callers pass constants or sizes of
    // lists known to have entries.
    int roll(int n) { return int(m_rng() % unsigned(n)); }
    bool chance(int percent) { return roll(100) < percent; }
    // Covers offsets 0 to 364, so the last day of a leap year is not drawn.
    QDate dayIn(int year) { return QDate(year, 1, 1).addDays(roll(365)); }

    QVariant key(const char* sql) { return m_c.selectValue(QString::fromUtf8(sql)); }
    void readKeys();
    bool readAddresses();
    Family& newFamily(const QString& surname, const QDate& married);
    Person& addPerson(Family& family, Role role, const QDate& born);
    Person& addChild(Family& family, const Person& father, const Person& mother, const QDate& born);
    void makeYoungFamilies();
    void makeOlderHouseholds();
    void chooseGodparents();
    void write();
    QVariantList personRow(const Person& p) const;

    db::Connection& m_c;
    int m_scale;
    std::mt19937 m_rng;
    Keys m_keys;
    std::vector<Address> m_addresses;
    int m_lastYear = QDate::currentDate().year();
    int m_nextFamilyId = 0;
    int m_nextPersonId = 0;
    std::deque<Family> m_families;  // stable addresses for the persons' pointers
    // A deque as well: father and mother pointers, and the references handed out by addPerson,
    // stay valid while persons are appended. In a vector, growth would leave them dangling.
    std::deque<Person> m_persons;
    std::vector<DemoBaptism> m_baptisms;
};

// Looks the keys up by name, so the demo does not depend on the numbering of the dictionaries. MIN
// over no rows is NULL, so an entry that is absent leaves its column empty instead of stopping the
// run.
void DemoParishMaker::readKeys()
{
    m_keys.poland = key("SELECT MIN(pnstw_id) FROM panstwa WHERE pnstw_nazwa = 'Polska'");
    m_keys.voivodeship = key("SELECT MIN(woj_id) FROM wojewodztwa WHERE woj_nazwa = 'małopolskie'");
    m_keys.citizenship = key("SELECT MIN(obw_id) FROM obywatelstwa WHERE obw_nazwa = 'polskie'");
    m_keys.religion = key("SELECT MIN(wyz_id) FROM wyznania WHERE wyz_nazwa = 'rzymskokatolickie'");
    m_keys.resident = key("SELECT MIN(sto_id) FROM statusy_osob WHERE sto_nazwa = 'stały mieszkaniec'");
    m_keys.churchMarriage = key("SELECT MIN(rsl_id) FROM rodzaje_slubow WHERE rsl_nazwa = 'konkordatowy'");
    m_keys.married[0] = key("SELECT MIN(stc_id) FROM stany_cywilne WHERE stc_nazwa = 'zamężna'");
    m_keys.married[1] = key("SELECT MIN(stc_id) FROM stany_cywilne WHERE stc_nazwa = 'żonaty'");
    m_keys.single[0] = key("SELECT MIN(stc_id) FROM stany_cywilne WHERE stc_nazwa = 'panna'");
    m_keys.single[1] = key("SELECT MIN(stc_id) FROM stany_cywilne WHERE stc_nazwa = 'kawaler'");
    m_keys.widowed[0] = key("SELECT MIN(stc_id) FROM stany_cywilne WHERE stc_nazwa = 'wdowa'");
    m_keys.widowed[1] = key("SELECT MIN(stc_id) FROM stany_cywilne WHERE stc_nazwa = 'wdowiec'");
    m_keys.ourParish = key("SELECT MIN(p_id) FROM parafie WHERE p_f_nasza = 1 AND p_f_aktualny = 1");
    m_keys.otherParish = key("SELECT MIN(p_id) FROM parafie WHERE p_f_nasza = 0 AND p_f_aktualny = 1");
    m_keys.office = key("SELECT MIN(usc_id) FROM usc");
}

// Every street of the parish, and each locality without streets, as addresses.
bool DemoParishMaker::readAddresses()
{
    const auto localities = m_c.selectRows(QStringLiteral(
        "SELECT mprf_id, mprf_nazwa FROM miejscowosci_parafii WHERE mprf_f_aktualny = 1 ORDER BY mprf_lp"));
    for (const QVariantList& l : localities) {
        const auto streets = m_c.selectRows(
            QStringLiteral("SELECT ump_id, ump_nazwa FROM ulice_miejscow_paraf WHERE ump_mprf_id = :l "
                           "AND ump_f_aktualny = 1 ORDER BY ump_lp"),
            {{QStringLiteral("l"), l[0]}});
        // A locality whose streets are all out of use also comes here, since the query returns
        // only current ones.
        if (streets.isEmpty())
            m_addresses.push_back({l[0].toInt(), l[1].toString(), QVariant(), QString()});
        for (const QVariantList& s : streets)
            m_addresses.push_back({l[0].toInt(), l[1].toString(), s[0], s[1].toString()});
    }
    // newFamily draws from this list, so an empty one has to end the run before any family is
    // made.
    return !m_addresses.empty();
}

// Adds a family with a random address. Each address is equally likely, so a locality with ten
// streets gets about ten times the families of one without. The reference stays valid while
// further families are added.
Family& DemoParishMaker::newFamily(const QString& surname, const QDate& married)
{
    Family& f = m_families.emplace_back();
    f.id = ++m_nextFamilyId;
    f.surname = surname;
    f.address = m_addresses[size_t(roll(int(m_addresses.size())))];
    // House numbers run higher where there are no streets, as the whole locality is then numbered
    // together.
    f.house = QString::number(1 + roll(f.address.street.isNull() ? 250 : 90));
    if (chance(15))
        f.flat = QString::number(1 + roll(12));
    f.married = married;
    f.archived = chance(3);
    f.pastoralVisit = !chance(8);
    if (chance(40))
        f.phone = QStringLiteral("14 6%1").arg(roll(100000), 5, 10, QLatin1Char('0'));
    return f;
}

// Adds a person with a random name and birthplace. The surname comes from the family, so its
// surname must be in the masculine form; women get the feminine one made from it.
Person& DemoParishMaker::addPerson(Family& family, Role role, const QDate& born)
{
    Person& p = m_persons.emplace_back();
    p.id = ++m_nextPersonId;
    p.family = &family;
    p.role = role;
    p.male = role == Father || role == Son;
    p.surname = p.male ? family.surname : feminine(family.surname);
    // The birth name equals the surname except for a wife, whose own is drawn at the end of this
    // method.
    p.maidenName = p.surname;
    p.firstName = (p.male ? kMen : kWomen)[roll(int((p.male ? kMen : kWomen).size()))];
    if (chance(35))
        p.secondName = (p.male ? kMen : kWomen)[roll(int((p.male ? kMen : kWomen).size()))];
    p.born = born;
    p.birthPlace = kBirthPlaces[roll(int(kBirthPlaces.size()))];
    if (role == Mother)
        p.maidenName = feminine(kSurnames[roll(int(kSurnames.size()))]);
    return p;
}

// Links a child to both parents. They must be elements of m_persons, as only their addresses are
// kept.
Person& DemoParishMaker::addChild(Family& family, const Person& father, const Person& mother, const QDate& born)
{
    Person& child = addPerson(family, chance(51) ? Son : Daughter, born);
    child.father = &father;
    child.mother = &mother;
    return child;
}

// Couples with the children baptised in the parish in the last twenty years: births are
// spread over the year, a family has up to four children two to five years apart.
void DemoParishMaker::makeYoungFamilies()
{
    struct Birth {
        QDate born, baptised;
    };
    std::vector<Birth> births;
    for (int k = 0; k < 20; ++k) {
        const int year = m_lastYear - 19 + k;
        // The yearly number falls steadily from 15 to 5 per unit of scale: k = 0 gives 285 / 19 =
        // 15 and k = 19 gives 95 / 19 = 5. It is above 0 for a scale of 1 or more, which the
        // division below needs.
        const int count = m_scale * (15 * 19 - 10 * k) / 19;
        // This year's baptisms so far only.
        const int days = year == m_lastYear ? QDate::currentDate().dayOfYear() : 365;
        for (int i = 0; i < count; ++i) {
            // Even steps through the year: with 15 baptisms in 365 days the second falls on day 24
            // after 1 January. In the current year they are packed into the days gone by.
            const QDate baptised = QDate(year, 1, 1).addDays(i * days / count);
            // Born 30 to 89 days earlier, so a child baptised in January usually belongs to the
            // year before by birth.
            births.push_back({baptised.addDays(-30 - roll(60)), baptised});
        }
    }
    // The loop below hands births to waiting families as time goes on, which works only when they
    // come in order of birth.
    std::sort(births.begin(), births.end(), [](const Birth& a, const Birth& b) { return a.born < b.born; });

    // A family that may still have another child, with the earliest day for it.
    struct Open {
        Family* family;
        const Person* father;
        const Person* mother;
        QDate nextBirth;
        int children;
    };
    std::deque<Open> open;
    std::vector<Person*> baptised;
    for (const Birth& birth : births) {
        Person* child = nullptr;
        // Only the family at the front is considered. If it is not yet due, or the draw goes
        // against it, the child starts a new family and the front keeps its place.
        if (!open.empty() && open.front().nextBirth <= birth.born && chance(55)) {
            Open o = open.front();
            open.pop_front();
            child = &addChild(*o.family, *o.father, *o.mother, birth.born);
            // The family rejoins at the back after its second or third child; with the fourth it
            // leaves the queue for good.
            if (++o.children < 4) {
                o.nextBirth = birth.born.addYears(2 + roll(4));
                open.push_back(o);
            }
        } else {
            const QString surname = kSurnames[roll(int(kSurnames.size()))];
            // The wedding is 300 to 1199 days before the first child. Both parents are dated back
            // from that birth, too: the father by 25 to 35 years, the mother by 23 to 32.
            Family& f = newFamily(surname, birth.born.addDays(-300 - roll(900)));
            const Person& father = addPerson(f, Father, birth.born.addYears(-25 - roll(10)).addDays(-roll(365)));
            const Person& mother = addPerson(f, Mother, birth.born.addYears(-23 - roll(9)).addDays(-roll(365)));
            child = &addChild(f, father, mother, birth.born);
            open.push_back({&f, &father, &mother, birth.born.addYears(2 + roll(4)), 1});
        }
        child->baptised = birth.baptised;
        child->birthActNumber = QStringLiteral("%1/%2").arg(1 + roll(900)).arg(birth.born.year());
        baptised.push_back(child);
    }
    // The register numbers each year's entries in the order of the baptisms.
    std::stable_sort(baptised.begin(), baptised.end(),
                     [](const Person* a, const Person* b) { return a->baptised < b->baptised; });
    // Indexed directly by calendar year, hence the size; the places before the register's years
    // stay unused. The first entry of a year gets number 1, so 0 keeps its meaning of no baptism
    // here.
    std::vector<int> numbers(size_t(m_lastYear + 2), 0);
    for (Person* child : baptised)
        child->baptismNumber = ++numbers[size_t(child->baptised.year())];
}

// Older households until the parish has its number of persons: couples with grown-up
// children, widows and widowers living alone.
void DemoParishMaker::makeOlderHouseholds()
{
    // The young families count towards the target. The last household is finished even if it
    // passes the target, which can add up to five persons.
    const int target = 1000 * m_scale;
    const int youngest = m_lastYear - 21;  // the children here were born before the register's years
    while (int(m_persons.size()) < target) {
        // The upper limit leaves time for marriage and children before the register begins. In
        // 2026 youngest is 2005 and the father's year is drawn from 1935 to 1984.
        const int fatherYear = 1935 + roll(youngest - 20 - 1935);
        const QDate married = dayIn(fatherYear + 23 + roll(7));
        Family& f = newFamily(kSurnames[roll(int(kSurnames.size()))], married);
        if (chance(12)) {
            // A widow in seven cases of ten. This household stays at one person, and continue
            // returns to the test of the target.
            Person& alone = addPerson(f, chance(70) ? Mother : Father, dayIn(fatherYear));
            alone.widowed = true;
            continue;
        }
        Person& father = addPerson(f, Father, dayIn(fatherYear));
        // From one year older than the father's year to four years younger.
        Person& mother = addPerson(f, Mother, dayIn(fatherYear + roll(6) - 1));
        if (fatherYear < 1950 && chance(25)) {
            // The year is one of the last ten, the current one included, where dayIn could give a
            // day still to come; the minimum cuts it back to today.
            father.died = std::min(dayIn(m_lastYear - roll(10)), QDate::currentDate());
            mother.widowed = true;
        }
        const int children = roll(5);
        QDate next = married.addDays(300 + roll(700));
        // Zero to four children, two to five years apart. The series stops at the first birth
        // after youngest, so none of them falls into the years for which baptisms are registered.
        for (int i = 0; i < children && next.year() <= youngest; ++i) {
            addChild(f, father, mother, next);
            next = next.addYears(2 + roll(4));
        }
    }
}

// Godparents among the adults of other families: at least sixteen at the baptism.
void DemoParishMaker::chooseGodparents()
{
    // Husbands, wives and those living alone, by sex; grown-up children are left out.
    std::vector<const Person*> men, women;
    for (const Person& p : m_persons)
        if (p.role == Father || p.role == Mother)
            (p.male ? men : women).push_back(&p);
    // Draws until a candidate fits and accepts the 22nd as it is, so the loop ends in a tiny
    // parish too. The pool must not be empty, which holds because a baptised child was made
    // together with a father and a mother.
    auto pick = [this](const std::vector<const Person*>& pool, const Person& child) {
        for (int attempt = 0;; ++attempt) {
            const Person* p = pool[size_t(roll(int(pool.size())))];
            if ((p->family != child.family && p->born.addYears(16) <= child.baptised) || attempt > 20)
                return p->id;
        }
    };
    for (const Person& p : m_persons) {
        // Skips the adults and the children of older households. Whoever passes was made by
        // addChild, so father and mother can be followed without a test.
        if (p.baptismNumber == 0)
            continue;
        DemoBaptism b;
        b.year = p.baptised.year();
        b.number = p.baptismNumber;
        b.date = p.baptised;
        b.child = p.id;
        b.father = p.father->id;
        b.mother = p.mother->id;
        b.godfather = pick(men, p);
        b.godmother = pick(women, p);
        b.birthActNumber = p.birthActNumber;
        // The same seven days after birth as in personRow, so the baptism and the card of the
        // child agree on the date of the birth certificate.
        b.birthActDate = p.born.addDays(7);
        m_baptisms.push_back(b);
    }
    // Persons were made in order of birth, while the register runs by year and number.
    std::sort(m_baptisms.begin(), m_baptisms.end(), [](const DemoBaptism& a, const DemoBaptism& b) {
        return std::pair(a.year, a.number) < std::pair(b.year, b.number);
    });
}

// The 50 names match the values of personRow one by one by position; a column added or moved here
// has to be added or moved there as well.
const QStringList kPersonColumns = QStringLiteral(
    "o_id o_zyje o_w_parafii o_plec o_nazwisko o_imie1 o_imie2 o_nazwisko_rodowe o_data_ur o_miejsce_ur o_obw_id "
    "o_pesel o_sto_id o_wyz_id o_stc_id o_rowr_id o_r_id o_akt_p_id o_akturo_nr o_akturo_data o_akturo_usc_id "
    "o_chrzest_jest o_chrzest_data o_chrzest_nr o_chrzest_p_id o_slub_data o_slub_rsl_id o_slub_p_id o_zm_data "
    "o_ojciec_zyje o_ojciec_nazwisko o_ojciec_imie o_matka_nazwisko o_matka_nazw_rod o_matka_imie1 o_matka_zyje "
    "o_rodzice_slub_data o_rodzice_rsl_id o_rodzice_slub_p_id o_a_pnstw_id o_a_woj_id o_a_miejscowosc o_a_mprf_id "
    "o_a_ulica o_a_ump_id o_a_nr_domu o_a_nr_lokalu o_a_kod_pocztowy o_a_poczta o_a_tel")
                                        .split(QLatin1Char(' '));

// Turns a person into one row. It is const and draws nothing, so writing the persons does not
// disturb the random sequence.
QVariantList DemoParishMaker::personRow(const Person& p) const
{
    const Family& f = *p.family;
    const bool parent = p.role == Father || p.role == Mother;
    const int sex = p.male ? 1 : 0;
    const bool alive = !p.died.isValid();
    // Sons and daughters are single whatever their age; parents are married unless marked as
    // widowed.
    const QVariant civilState =
        !parent ? m_keys.single[sex] : p.widowed ? m_keys.widowed[sex] : m_keys.married[sex];
    const bool baptisedHere = p.baptismNumber > 0;
    // Both arguments are evaluated before the call, so a value that follows father or mother must
    // use the conditional operator instead, as the parents' surnames below do.
    auto orNull = [](bool condition, const QVariant& value) { return condition ? value : QVariant(); };
    const Person* father = p.father;
    const Person* mother = p.mother;
    // The parents of the older generation are known by their first names only.
    const QVariant fatherName = father ? QVariant(father->firstName) : QVariant(kMen[p.id % kMen.size()]);
    const QVariant motherName = mother ? QVariant(mother->firstName) : QVariant(kWomen[p.id % kWomen.size()]);
    return {p.id,
            alive ? 1 : 0,
            f.archived ? 0 : 1,
            p.male ? QStringLiteral("M") : QStringLiteral("K"),
            p.surname,
            p.firstName,
            p.secondName,
            p.maidenName,
            p.born,
            p.birthPlace,
            m_keys.citizenship,
            pesel(p.born, p.id, p.male),
            m_keys.resident,
            m_keys.religion,
            civilState,
            int(p.role),
            f.id,
            f.archived ? m_keys.otherParish : m_keys.ourParish,
            orNull(baptisedHere, p.birthActNumber),
            orNull(baptisedHere, p.born.addDays(7)),
            orNull(baptisedHere, m_keys.office),
            1,
            orNull(baptisedHere, p.baptised),
            orNull(baptisedHere, QString::number(p.baptismNumber)),
            baptisedHere ? m_keys.ourParish : QVariant(),
            orNull(parent, f.married),
            orNull(parent, m_keys.churchMarriage),
            orNull(parent, m_keys.ourParish),
            orNull(!alive, p.died),
            orNull(father != nullptr, 1),
            father ? QVariant(father->surname) : QVariant(),
            fatherName,
            mother ? QVariant(mother->surname) : QVariant(),
            mother ? QVariant(mother->maidenName) : QVariant(),
            motherName,
            orNull(mother != nullptr, 1),
            orNull(father != nullptr, f.married),
            orNull(father != nullptr, m_keys.churchMarriage),
            orNull(father != nullptr, m_keys.ourParish),
            m_keys.poland,
            m_keys.voivodeship,
            f.address.localityName,
            f.address.locality,
            f.address.street.isNull() ? QVariant() : QVariant(f.address.streetName),
            f.address.street,
            f.house,
            f.flat,
            QStringLiteral("33-180"),
            QStringLiteral("Lipnica Dolna"),
            orNull(parent, f.phone)};
}

// Writes the families first, as persons carry their family's id in o_r_id. Both generators are
// then set to the last ids given out, so that entries made later continue after them.
void DemoParishMaker::write()
{
    SqlBatch families(m_c, QStringLiteral("rodziny"),
                      QStringLiteral("r_id r_nazwisko r_koleda r_szr_id r_str_id r_slub_usc_id r_slub_data "
                                     "r_slub_rsl_id r_slub_p_id r_f_archiwum r_a_mprf_id r_a_ump_id r_a_pnstw_id "
                                     "r_a_woj_id r_a_nr_domu r_a_nr_lokalu r_a_kod_pocztowy r_a_poczta r_a_tel")
                          .split(QLatin1Char(' ')));
    const QVariant standard = key("SELECT MIN(szr_id) FROM stopy_zyciowe_rodzin WHERE szr_f_aktualny = 1");
    const QVariant fullFamily = key("SELECT MIN(str_id) FROM statusy_rodzin WHERE str_f_aktualny = 1");
    for (const Family& f : m_families)
        families.add({f.id, f.surname, f.pastoralVisit ? 1 : 0, standard, fullFamily, m_keys.office, f.married,
                      m_keys.churchMarriage, m_keys.ourParish, f.archived ? 1 : 0, f.address.locality,
                      f.address.street, m_keys.poland, m_keys.voivodeship, f.house, f.flat, QStringLiteral("33-180"),
                      QStringLiteral("Lipnica Dolna"), f.phone});
    families.flush();
    SqlBatch persons(m_c, QStringLiteral("osoby"), kPersonColumns);
    for (const Person& p : m_persons)
        persons.add(personRow(p));
    persons.flush();
    m_c.execute(QStringLiteral("SET GENERATOR g_rodziny TO %1").arg(m_nextFamilyId));
    m_c.execute(QStringLiteral("SET GENERATOR g_osoby TO %1").arg(m_nextPersonId));
}

// Gives up with an empty list when there are persons already or no place to live. Otherwise the
// order matters: ids continue from the generators, older households fill only what the young
// families leave of the target, and godparents can be chosen once all adults exist.
std::vector<DemoBaptism> DemoParishMaker::run()
{
    if (m_c.selectValue(QStringLiteral("SELECT COUNT(*) FROM osoby")).toInt() > 0 || !readAddresses())
        return {};
    readKeys();
    m_nextFamilyId = m_c.selectValue(QStringLiteral("SELECT GEN_ID(g_rodziny, 0) FROM rdb$database")).toInt();
    m_nextPersonId = m_c.selectValue(QStringLiteral("SELECT GEN_ID(g_osoby, 0) FROM rdb$database")).toInt();
    makeYoungFamilies();
    makeOlderHouseholds();
    chooseGodparents();
    write();
    return m_baptisms;
}

}  // namespace

// The maker lives only for this call, and the returned baptisms refer to persons by id, so nothing
// in them depends on its deques.
std::vector<DemoBaptism> fillDemoPeople(db::Connection& connection, int scale)
{
    return DemoParishMaker(connection, scale).run();
}

}  // namespace olvex::dbtools
