/*
 * Derives three registers from the card index: First Communions, confirmations and banns. The
 * living persons with a birth date are read once, and each register then picks its candidates by
 * role and year of birth, sorts them, numbers the entries within their year and writes them in one
 * batch. A register that already has rows is skipped by itself, without touching the others. The
 * registers share one random generator with a fixed seed, so their order, and any draw added or
 * skipped, changes the data that follows.
 */
#include "demopastoral.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "core/db/connection.h"
#include "sqlbatch.h"

namespace olvex::dbtools {

namespace {

// A person of the card index, reduced to what the registers need. A family of 0 means none is
// recorded. The QVariant members are handed on to the rows as read, so that a NULL stays NULL.
struct Person {
    int id = 0;
    bool male = false;
    QDate born;
    int family = 0;
    bool child = false;  // a son or daughter in the family
    QVariant civilStatus, parish, baptismParish;
};

const QStringList kBoysNames = QString::fromUtf16(u"Paweł Piotr Jan Michał Stanisław Wojciech Józef Franciszek Krzysztof")
                                   .split(QLatin1Char(' '));
const QStringList kGirlsNames =
    QString::fromUtf16(u"Maria Teresa Faustyna Anna Katarzyna Agnieszka Joanna Małgorzata Weronika")
        .split(QLatin1Char(' '));
// Split on a bar because the entries themselves contain spaces.
const QStringList kBishops = QString::fromUtf16(u"bp Andrzej Jeż|bp Wiktor Skworc|bp Leszek Leszkiewicz")
                                 .split(QLatin1Char('|'));

// Holds the persons and the random generator for one run. It keeps a reference to the connection,
// which must outlive it.
class Maker {
public:
    explicit Maker(db::Connection& c) : m_c(c), m_rng(20091209u) {}
    void run();

private:
    // Gives 0 to n - 1, and 0 for an empty range without drawing. The second case lets callers
    // pass the size of a list that may be empty.
    int roll(int n) { return n <= 0 ? 0 : int(m_rng() % unsigned(n)); }
    bool chance(int percent) { return roll(100) < percent; }
    int count(const char* table) { return m_c.selectValue(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt(); }
    QVariantList keys(const char* sql)
    {
        QVariantList out;
        for (const QVariantList& row : m_c.selectRows(QString::fromUtf8(sql)))
            out << row[0];
        return out;
    }
    void readPersons();
    void communions();
    void confirmations();
    void banns();
    // An adult of another family, at least eighteen on the day.
    int sponsorFor(const Person& p, const QDate& day);

    db::Connection& m_c;
    std::mt19937 m_rng;
    std::vector<Person> m_persons;
    // Points into m_persons, so that vector must not grow or be reordered once this list is
    // filled.
    std::vector<const Person*> m_adults;
    QDate m_today = QDate::currentDate();
    int m_firstYear = QDate::currentDate().year() - 19;
};

void Maker::readPersons()
{
    const auto rows = m_c.selectRows(QStringLiteral(
        "SELECT o_id, o_plec, o_data_ur, o_r_id, o_rowr_id, o_stc_id, o_akt_p_id, o_chrzest_p_id FROM osoby "
        "WHERE o_zyje = 1 AND o_data_ur IS NOT NULL ORDER BY o_id"));
    m_persons.reserve(size_t(rows.size()));
    for (const QVariantList& r : rows) {
        Person p;
        p.id = r[0].toInt();
        p.male = r[1].toString() == QLatin1String("M");
        p.born = r[2].toDate();
        p.family = r[3].toInt();
        // Roles 3 and 4 are the son and the daughter. Everyone else counts as an adult of the
        // household, whatever the age.
        p.child = r[4].toInt() == 3 || r[4].toInt() == 4;
        p.civilStatus = r[5];
        p.parish = r[6];
        p.baptismParish = r[7];
        m_persons.push_back(p);
    }
    // A second loop, after the last push_back, because the addresses are taken only once the
    // vector has stopped growing.
    for (const Person& p : m_persons)
        if (!p.child)
            m_adults.push_back(&p);
}

// Draws adults at random until one fits. The 22nd draw is accepted whoever it is, so the loop ends
// even in a parish of a single family. The result is 0 when there are no adults.
int Maker::sponsorFor(const Person& p, const QDate& day)
{
    for (int attempt = 0; !m_adults.empty(); ++attempt) {
        const Person* s = m_adults[size_t(roll(int(m_adults.size())))];
        if ((s->family != p.family && s->born.addYears(18) <= day) || attempt > 20)
            return s->id;
    }
    return 0;
}

// Children of about nine: entered in January or February, the First Communion on a Sunday
// in May, given in the years already past; nine in ten are prepared.
void Maker::communions()
{
    if (count("pierwsze_komunie") > 0)
        return;
    if (count("szkoly") == 0) {
        m_c.execute(QStringLiteral("INSERT INTO szkoly (szk_id, szk_nazwa, szk_lp, szk_f_aktualny) VALUES "
                                   "(1, 'Szkoła Podstawowa im. Jana Pawła II w Lipnicy Dolnej', 10, 1)"));
        m_c.execute(QStringLiteral("INSERT INTO szkoly (szk_id, szk_nazwa, szk_lp, szk_f_aktualny) VALUES "
                                   "(2, 'Szkoła Podstawowa nr 2 w Lipnicy Górnej', 20, 1)"));
        m_c.execute(QStringLiteral("SET GENERATOR g_szkoly TO 2"));
    }
    const QVariantList priests = keys("SELECT kap_id FROM kaplani_parafii ORDER BY kap_lp");
    const QVariantList schools = keys("SELECT szk_id FROM szkoly ORDER BY szk_lp");
    std::vector<const Person*> children;
    // Years alone decide here: a child born at any time in 2010 belongs to the register of 2019.
    for (const Person& p : m_persons)
        if (p.child && p.born.year() + 9 >= m_firstYear && p.born.year() + 9 <= m_today.year())
            children.push_back(&p);
    std::stable_sort(children.begin(), children.end(),
                     [](const Person* a, const Person* b) { return a->born < b->born; });
    SqlBatch rows(m_c, QStringLiteral("pierwsze_komunie"),
                  QStringLiteral("pkm_id pkm_rok pkm_lp pkm_dt_wpisu pkm_f_metryka_chr pkm_f_przygotowany pkm_f_przyjal "
                                 "pkm_dt pkm_kap_id pkm_o_id pkm_szk_id pkm_klasa")
                      .split(QLatin1Char(' ')));
    std::map<int, int> numbers;
    int id = 0;
    for (const Person* p : children) {
        const int year = p->born.year() + 9;
        // From 10 January to 23 February. An entry still to come is passed over before the id and
        // the number advance, so it leaves no gap.
        const QDate entered = QDate(year, 1, 10).addDays(roll(45));
        if (entered > m_today)
            continue;
        // Qt counts Monday as 1 and Sunday as 7, so the date moves to 16 May from a Monday and
        // stays on the 10th when that is a Sunday.
        QDate day(year, 5, 10);
        day = day.addDays(7 - day.dayOfWeek());  // the Sunday after 10 May
        const bool prepared = chance(90);
        const bool received = prepared && day <= m_today;
        // Baptised in the parish: the certificate does not concern the child.
        const bool delivered = !p->baptismParish.isNull() ? false : chance(85);
        ++id;
        // The date and the priest are filled only for a child who has received Communion. With no
        // priests or schools, value() yields an empty QVariant, and qMax keeps the divisor from
        // being 0.
        rows.add({id, year, ++numbers[year], entered, delivered ? 1 : 0, prepared ? 1 : 0, received ? 1 : 0,
                  received ? QVariant(day) : QVariant(), received ? priests.value(id % qMax(1, int(priests.size())))
                                                                  : QVariant(),
                  p->id, schools.value(roll(int(schools.size()))), QStringLiteral("III %1").arg(QChar(u'a' + roll(3)))});
    }
    rows.flush();
    m_c.execute(QStringLiteral("SET GENERATOR g_pierwsze_komunie TO %1").arg(id));
}

// Young people of about fifteen, confirmed by a bishop on a day in May or June, each with
// an adult of another family as the witness; entered in the register a few days later.
void Maker::confirmations()
{
    if (count("bierzmowania") > 0)
        return;
    std::vector<const Person*> young;
    for (const Person& p : m_persons)
        if (p.child && p.born.year() + 15 >= m_firstYear && p.born.year() + 15 <= m_today.year())
            young.push_back(&p);
    std::stable_sort(young.begin(), young.end(), [](const Person* a, const Person* b) { return a->born < b->born; });
    SqlBatch rows(m_c, QStringLiteral("bierzmowania"),
                  QStringLiteral("bie_id bie_rok bie_lp bie_dt_wpisu bie_dt bie_miejsce bie_o_id bie_imie bie_szafarz "
                                 "bie_swiadek_o_id")
                      .split(QLatin1Char(' ')));
    std::map<int, int> numbers;
    int id = 0;
    for (const Person* p : young) {
        const int year = p->born.year() + 15;
        // The day depends on the year alone, so everyone of a year is confirmed together. In 2023
        // the remainder 3 gives 31 May, a Wednesday, which then moves to Sunday 4 June.
        QDate day = QDate(year, 5, 10).addDays((year % 4) * 7);
        day = day.addDays(7 - day.dayOfWeek());
        const QDate entered = day.addDays(1 + roll(10));
        if (entered > m_today)
            continue;
        const QStringList& names = p->male ? kBoysNames : kGirlsNames;
        ++id;
        // The bishop too follows from the year, so one confirmation has one minister. The elements
        // of a braced list are evaluated from left to right, which fixes the order of the draws.
        rows.add({id, entered.year(), ++numbers[entered.year()], entered, day, QStringLiteral("Lipnica Dolna"), p->id,
                  names[roll(int(names.size()))], kBishops[year % kBishops.size()], sponsorFor(*p, day)});
    }
    rows.flush();
    m_c.execute(QStringLiteral("SET GENERATOR g_bierzmowania TO %1").arg(id));
}

// Couples of single adults of different families, of twenty to thirty-five: each year's
// entries spread over the year, the banns on the Sundays proposed from the day of entry;
// banns whose wedding has passed are marked as announced.
void Maker::banns()
{
    if (count("zapowiedzi") > 0)
        return;
    const QVariant office = m_c.selectValue(QStringLiteral("SELECT MIN(usc_id) FROM usc"));
    std::vector<const Person*> men, women;
    // Only sons and daughters of a household are taken as free to marry; the civil status is
    // copied to the register but not tested.
    for (const Person& p : m_persons)
        if (p.child && p.born.year() <= m_today.year() - 20)
            (p.male ? men : women).push_back(&p);
    // Shuffled so that the order of the card index does not decide who chooses first.
    std::shuffle(men.begin(), men.end(), m_rng);
    // Sorted by birth for the binary search below. taken runs parallel to this list, so the order
    // must not change afterwards.
    std::sort(women.begin(), women.end(), [](const Person* a, const Person* b) { return a->born < b->born; });
    std::vector<bool> taken(women.size(), false);
    struct Couple {
        QDate entered;
        const Person* groom;
        const Person* bride;
    };
    std::vector<Couple> couples;
    for (const Person* groom : men) {
        // He is between 20 and 35 in some year of the register; she is up to five years
        // younger or two years older, of another family and not yet engaged.
        const int from = std::max(m_firstYear, groom->born.year() + 20);
        const int to = std::min(m_today.year(), groom->born.year() + 35);
        if (from > to || !chance(60))
            continue;
        const QDate oldest = groom->born.addYears(-2);
        auto it = std::lower_bound(women.begin(), women.end(), oldest,
                                   [](const Person* w, const QDate& d) { return w->born < d; });
        const Person* bride = nullptr;
        // A random number of suitable women is passed over first, so that he does not simply get
        // the oldest. If the range runs out before that, he stays without a bride.
        for (int tries = roll(20); it != women.end() && (*it)->born <= groom->born.addYears(5); ++it) {
            const size_t at = size_t(it - women.begin());
            // The countdown stands last in the condition, so women who are taken or of his own
            // family do not use it up. With tries at 2, the third suitable woman is chosen.
            if (taken[at] || (*it)->family == groom->family || tries-- > 0)
                continue;
            taken[at] = true;
            bride = *it;
            break;
        }
        if (!bride)
            continue;
        const QDate entered = QDate(from + roll(to - from + 1), 1, 1).addDays(roll(365));
        // A couple whose entry would lie ahead, or whose bride would be under eighteen, is
        // dropped; she stays marked as taken.
        if (entered <= m_today && bride->born.addYears(18) <= entered)
            couples.push_back({entered, groom, bride});
    }
    // Ids and yearly numbers are given in this order, so the register runs by date of entry.
    std::sort(couples.begin(), couples.end(), [](const Couple& a, const Couple& b) { return a.entered < b.entered; });
    SqlBatch rows(m_c, QStringLiteral("zapowiedzi"),
                  QStringLiteral("zap_id zap_rok zap_lp zap_dt zap_f_ogloszono zap_on_o_id zap_on_p_id zap_on_stc_id "
                                 "zap_ona_o_id zap_ona_p_id zap_ona_stc_id zap_dt_zap1 zap_dt_zap2 zap_dt_zap3 "
                                 "zap_dt_slubu zap_zezwusc_nr zap_zezwusc_dt zap_zezwusc_usc_id")
                      .split(QLatin1Char(' ')));
    std::map<int, int> numbers;
    int id = 0;
    for (const Couple& c : couples) {
        // The first Sunday on or after the entry; the second and third banns follow at 7 and 14
        // days and the wedding at 21. An entry on a Wednesday has its wedding 25 days later.
        QDate first = c.entered.addDays(7 - c.entered.dayOfWeek());
        const QDate wedding = first.addDays(21);
        const int year = c.entered.year();
        ++id;
        rows.add({id, year, ++numbers[year], c.entered, wedding < m_today ? 1 : 0, c.groom->id, c.groom->parish,
                  c.groom->civilStatus, c.bride->id, c.bride->parish, c.bride->civilStatus, first, first.addDays(7),
                  first.addDays(14), wedding, QStringLiteral("%1/%2").arg(1 + roll(400)).arg(year),
                  c.entered.addDays(-3 - roll(20)), office});
    }
    rows.flush();
    m_c.execute(QStringLiteral("SET GENERATOR g_zapowiedzi TO %1").arg(id));
}

// The persons must be read first, as the registers work from that list alone. With no living
// persons nothing is written, not even the schools.
void Maker::run()
{
    readPersons();
    if (m_persons.empty())
        return;
    communions();
    confirmations();
    banns();
}

}  // namespace

void fillDemoPastoralRegisters(db::Connection& connection)
{
    Maker(connection).run();
}

}  // namespace olvex::dbtools
