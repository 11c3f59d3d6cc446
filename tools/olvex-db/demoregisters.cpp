/*
 * Fills the registers of baptisms, marriages and deaths with entries for persons already in the
 * card index. Each filler returns at once if its register has rows, reads the current value of the
 * key generator, counts keys up in memory, writes the rows through a SqlBatch and finally sets the
 * generator to the last key used. The fillers share the dictionary of priests, which whichever
 * runs first on an empty table creates. Deaths belong after baptisms, because godparents are kept
 * out of the choice of the deceased, and they also write back to the card index.
 */
#include "demoregisters.h"

#include <QDateTime>
#include <QVariant>
#include <algorithm>
#include <map>

#include "core/db/connection.h"
#include "sqlbatch.h"

namespace olvex::dbtools {

void fillDemoBaptisms(db::Connection& c, const std::vector<DemoBaptism>& baptisms)
{
    // The check for an empty list comes first, so with nothing to enter the priests' table is left
    // alone too.
    if (baptisms.empty() || c.selectValue(QStringLiteral("SELECT COUNT(*) FROM chrzty")).toInt() > 0)
        return;
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM kaplani_parafii")).toInt() == 0) {
        c.execute(QStringLiteral("INSERT INTO kaplani_parafii (kap_id, kap_nazwa, kap_lp, kap_f_aktualny) "
                                 "VALUES (1, 'ks. Józef Ślązak', 10, 1)"));
        c.execute(QStringLiteral("INSERT INTO kaplani_parafii (kap_id, kap_nazwa, kap_lp, kap_f_aktualny) "
                                 "VALUES (2, 'ks. Tomasz Górski', 20, 1)"));
        // The two rows above were given fixed keys, which is possible only because the table was
        // empty. Without this step the generator could hand out 1 or 2 again; now the next key is
        // 3.
        c.execute(QStringLiteral("SET GENERATOR g_kaplani_parafii TO 2"));
    }
    // All priests are taken here, current or not, unlike in keysOf, which keeps to the current
    // ones.
    QVariantList ministers;
    for (const QVariantList& row : c.selectRows(QStringLiteral("SELECT kap_id FROM kaplani_parafii ORDER BY kap_lp")))
        ministers << row[0];
    // MIN over an empty table yields NULL, so without any place of baptism the entries simply
    // carry none.
    const QVariant place = c.selectValue(QStringLiteral("SELECT MIN(mch_id) FROM miejsca_chrztu"));
    const QVariant office = c.selectValue(QStringLiteral("SELECT MIN(usc_id) FROM usc"));
    // A step of 0 reads the generator without moving it; rdb$database serves as a table of exactly
    // one row.
    int id = c.selectValue(QStringLiteral("SELECT GEN_ID(g_chrzty, 0) FROM rdb$database")).toInt();
    // The order of these columns must match the order of the values given to rows.add below, as
    // nothing else ties them together.
    SqlBatch rows(c, QStringLiteral("chrzty"),
                  QStringLiteral("ch_id ch_rok ch_lp ch_o_id ch_data ch_mch_id ch_kap_id ch_ojciec_o_id ch_matka_o_id "
                                 "ch_och_o_id ch_mch_o_id ch_akturo_nr ch_akturo_dt ch_akturo_usc_id")
                      .split(QLatin1Char(' ')));
    for (const DemoBaptism& b : baptisms) {
        ++id;
        // The priests take turns by key: with two of them, even keys go to the first and odd keys
        // to the second. With none, qMax prevents a division by zero and value(0) returns an empty
        // QVariant. The number in the year is taken from the caller as it is.
        rows.add({id, b.year, b.number, b.child, b.date, place, ministers.value(id % qMax(1, int(ministers.size()))),
                  b.father, b.mother, b.godfather, b.godmother, b.birthActNumber, b.birthActDate, office});
    }
    rows.flush();
    // Keys were counted here and not drawn from the generator, so it has to catch up, or the next
    // insert through it would repeat a key.
    c.execute(QStringLiteral("SET GENERATOR g_chrzty TO %1").arg(id));
}

}  // namespace olvex::dbtools

namespace olvex::dbtools {

namespace {

// The first key of a dictionary, after adding the given rows when it has none.
QVariantList keysOf(db::Connection& c, const QString& table, const QString& prefix, const QString& nameColumn,
                    const QStringList& starters)
{
    // Identifiers cannot be bound as parameters, so table, prefix and column names are put into
    // the SQL text; callers pass constants.
    const QString count = QStringLiteral("SELECT COUNT(*) FROM %1").arg(table);
    if (c.selectValue(count).toInt() == 0) {
        int id = 0;
        for (const QString& name : starters) {
            ++id;
            // For kaplani_parafii this becomes INSERT INTO kaplani_parafii (kap_id, kap_nazwa,
            // kap_lp, kap_f_aktualny) VALUES (:id, :n, :lp, 1). Only koscioly_parafii gets the
            // extra column kp_f_glowny, which is 1 for the first starter and 0 for the others.
            c.execute(QStringLiteral("INSERT INTO %1 (%2_id, %3, %2_lp, %2_f_aktualny%4) VALUES (:id, :n, :lp, 1%5)")
                          .arg(table, prefix, nameColumn,
                               table == QLatin1String("koscioly_parafii") ? QStringLiteral(", kp_f_glowny") : QString(),
                               table == QLatin1String("koscioly_parafii") ? QStringLiteral(", :main") : QString()),
                      {{QStringLiteral("id"), id},
                       {QStringLiteral("n"), name},
                       {QStringLiteral("lp"), 10 * id},
                       {QStringLiteral("main"), id == 1 ? 1 : 0}});
        }
        c.execute(QStringLiteral("SET GENERATOR g_%1 TO %2").arg(table).arg(id));
    }
    // The keys of all current rows are returned in their list order. If the table has rows but
    // none is current, no starters are added and the list is empty, so callers must cope with
    // that.
    QVariantList keys;
    for (const QVariantList& row :
         c.selectRows(QStringLiteral("SELECT %1_id FROM %2 WHERE %1_f_aktualny = 1 ORDER BY %1_lp").arg(prefix, table)))
        keys << row[0];
    return keys;
}

// The deaths are of those at least this old at the first year of the demo's registers.
constexpr int kOldAge = 50;

// A deterministic choice, so that every demo parish is the same.
struct Dice {
    // The seed at first, then advanced by each roll. Adding or removing a roll therefore changes
    // every later choice in the same filler.
    quint32 state;
    // Returns 0 to n - 1, and 0 when n is 0 or less. The unsigned arithmetic wraps at 32 bits by
    // design. The shift drops the low bits, which repeat after short cycles in such a generator,
    // and leaves at most 24 bits, so the int is never negative.
    int roll(int n) { return int((state = state * 1664525u + 1013904223u) >> 8) % qMax(1, n); }
};

}  // namespace

void fillDemoMarriages(db::Connection& c)
{
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM sluby")).toInt() > 0)
        return;
    const QDate today = QDate::currentDate();
    // The first of January nineteen years back makes twenty calendar years with the current one,
    // for example 2007 to 2026.
    const QDate from(today.year() - 19, 1, 1);
    // Couples married in the twenty years, both at least eighteen on the day.
    const auto couples = c.selectRows(
        QStringLiteral("SELECT r_slub_data, f.o_id, m.o_id FROM rodziny"
                       "  JOIN osoby f ON f.o_r_id = r_id AND f.o_rowr_id = 1"
                       "  JOIN osoby m ON m.o_r_id = r_id AND m.o_rowr_id = 2"
                       " WHERE r_slub_data BETWEEN :d0 AND :d1"
                       "   AND DATEADD(18 YEAR TO f.o_data_ur) <= r_slub_data"
                       "   AND DATEADD(18 YEAR TO m.o_data_ur) <= r_slub_data"
                       " ORDER BY r_slub_data, r_id"),
        {{QStringLiteral("d0"), from}, {QStringLiteral("d1"), today}});
    // Leaving here keeps the dictionaries below from being filled for a register that stays empty.
    if (couples.isEmpty())
        return;
    // Witnesses: living grown-ups, eighteen at the first of these marriages, and younger
    // than the old people whose deaths the death register holds (kOldAge).
    QVariantList witnesses;
    // With a first year of 2007 this takes those born from 1 January 1958 to 1 January 1989.
    // fillDemoDeaths picks its old people from those born up to 31 December 1957, so when both run
    // in the same year no witness is among them.
    for (const QVariantList& row : c.selectRows(
             QStringLiteral("SELECT o_id FROM osoby WHERE o_rowr_id IN (1, 2) AND o_zyje = 1 "
                            "AND o_data_ur > :old AND o_data_ur <= :born ORDER BY o_id"),
             {{QStringLiteral("old"), QDate(from.year() - kOldAge, 12, 31)}, {QStringLiteral("born"), from.addYears(-18)}}))
        witnesses << row[0];
    const QVariantList priests = keysOf(c, QStringLiteral("kaplani_parafii"), QStringLiteral("kap"),
                                        QStringLiteral("kap_nazwa"),
                                        {QStringLiteral("ks. Józef Ślązak"), QStringLiteral("ks. Tomasz Górski")});
    const QVariantList churches =
        keysOf(c, QStringLiteral("koscioly_parafii"), QStringLiteral("kp"), QStringLiteral("kp_nazwa"),
               {QStringLiteral("Kościół parafialny pw. św. Marcina"), QStringLiteral("Kaplica cmentarna")});
    Dice dice{20261216u};
    // An empty list gives an empty QVariant and uses no roll.
    auto any = [&dice](const QVariantList& keys) { return keys.isEmpty() ? QVariant() : keys[dice.roll(int(keys.size()))]; };
    int id = c.selectValue(QStringLiteral("SELECT GEN_ID(g_sluby, 0) FROM rdb$database")).toInt();
    SqlBatch rows(c, QStringLiteral("sluby"),
                  QStringLiteral("slb_id slb_rok slb_lp slb_data slb_maz_o_id slb_zona_o_id slb_swiadek1_o_id "
                                 "slb_swiadek2_o_id slb_kap_id slb_lic_wystaw slb_lic_dt slb_prot_wystaw slb_prot_nr "
                                 "slb_notem_wystaw slb_notem_dt slb_kp_id slb_deleg_nr")
                      .split(QLatin1Char(' ')));
    // No marriage has the year 0, so the first couple always starts a new year. The numbering
    // relies on the query's order by date: unsorted rows would restart a year already begun.
    int year = 0, number = 0;
    for (const QVariantList& couple : couples) {
        const QDate date = couple[0].toDate();
        if (date.year() != year) {
            year = date.year();
            number = 0;
        }
        ++number;
        ++id;
        // roll(100) gives 0 to 99, so this holds for about 30 couples in 100.
        const bool licence = dice.roll(100) < 30;
        const bool notice = dice.roll(100) < 15;
        const bool delegated = dice.roll(100) < 5;
        // A braced list is evaluated from left to right, so the rolls keep a fixed order. A
        // licence is dated 20 to 49 days before the wedding, a notice 40 to 69 days. The first
        // church gets 90 in 100 outright and a share of the remaining rolls, with two churches
        // about 95 in all.
        rows.add({id, year, number, date, couple[1], couple[2], any(witnesses), any(witnesses), any(priests),
                  licence ? 1 : 0, licence ? QVariant(date.addDays(-20 - dice.roll(30))) : QVariant(), 1,
                  QStringLiteral("%1/%2").arg(number).arg(year), notice ? 1 : 0,
                  notice ? QVariant(date.addDays(-40 - dice.roll(30))) : QVariant(),
                  churches.value(dice.roll(100) < 90 ? 0 : dice.roll(int(churches.size()))),
                  delegated ? QVariant(QStringLiteral("D/%1/%2").arg(number).arg(year)) : QVariant()});
    }
    rows.flush();
    c.execute(QStringLiteral("SET GENERATOR g_sluby TO %1").arg(id));
}

// Baptisms and confirmations should be in place before this runs, since it looks there for persons
// who must stay alive. With a scale of 0 no days are planned, and only deaths the card index
// already knows are entered.
void fillDemoDeaths(db::Connection& c, int scale)
{
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM zgony")).toInt() > 0)
        return;
    const QDate today = QDate::currentDate();
    const int firstYear = today.year() - 19;
    // The days of death, 10 × scale a year spread over each year, this year's until today.
    std::vector<QDate> days;
    for (int year = firstYear; year <= today.year(); ++year) {
        const int count = 10 * scale;
        const int span = year == today.year() ? today.dayOfYear() : QDate(year, 1, 1).daysInYear();
        // The offset i * span / count stays below span, so no day falls outside the year or after
        // today. At scale 1 in a year of 365 days the offsets are 0, 36, 73 and so on up to 328.
        // When count exceeds span, days repeat. The 64-bit product avoids overflow.
        for (int i = 0; i < count; ++i)
            days.push_back(QDate(year, 1, 1).addDays(qint64(i) * span / count));
    }
    // Who died on them: first those the card index has as dead on a day of these years,
    // then the old living ones (kOldAge at the first of these years), in a fixed mixed order.
    struct Death {
        QDate day;
        QVariant person;
        bool known;
    };
    // A person may stand here only once, because the closing UPDATE reads the day of death with a
    // subquery that must give a single row. The two sources cannot overlap: one takes o_zyje = 0,
    // the other o_zyje = 1.
    std::vector<Death> deaths;
    for (const QVariantList& row : c.selectRows(
             QStringLiteral("SELECT o_id, o_zm_data FROM osoby WHERE o_zyje = 0 AND o_zm_data BETWEEN :d0 AND :d1"),
             {{QStringLiteral("d0"), QDate(firstYear, 1, 1)}, {QStringLiteral("d1"), today}}))
        deaths.push_back({row[1].toDate(), row[0], true});
    // The MOD order scatters neighbouring keys in a repeatable way: keys 1, 2 and 3 give 7919,
    // 5831 and 3743 and so come out as 3, 2, 1. Equal remainders are settled by o_id.
    QVariantList old;
    for (const QVariantList& row :
         c.selectRows(QStringLiteral("SELECT o_id FROM osoby WHERE o_zyje = 1 AND o_data_ur <= :born"
                                     // nobody who stands in a register as a living godparent or witness
                                     "  AND NOT EXISTS (SELECT 1 FROM chrzty WHERE ch_och_o_id = o_id)"
                                     "  AND NOT EXISTS (SELECT 1 FROM chrzty WHERE ch_mch_o_id = o_id)"
                                     "  AND NOT EXISTS (SELECT 1 FROM bierzmowania WHERE bie_swiadek_o_id = o_id)"
                                     " ORDER BY MOD(o_id * 7919, 10007), o_id"),
                      {{QStringLiteral("born"), QDate(firstYear - kOldAge, 12, 31)}}))
        old << row[0];
    // The known deaths take the place of as many days of their year; the old the rest.
    std::map<int, int> knownInYear;
    for (const Death& d : deaths)
        ++knownInYear[d.day.year()];
    std::vector<QDate> free;
    for (const QDate& day : days) {
        // Each known death uses up one planned day, the earliest left in its year: 10 planned days
        // and 3 known deaths leave 7 free. If a year has more known deaths than days, none is free
        // and all the known ones are still entered.
        if (knownInYear[day.year()] > 0)
            --knownInYear[day.year()];
        else
            free.push_back(day);
    }
    // With fewer old people than days, the days taken are spread evenly over the years.
    const qsizetype taken = std::min(qsizetype(free.size()), old.size());
    // With 200 free days and 50 people the indexes are 0, 4, 8 up to 196; with as many people as
    // days, every day is used. When taken is 0 the loop does not run, so there is no division by
    // zero.
    for (qsizetype i = 0; i < taken; ++i)
        deaths.push_back({free[size_t(i * qsizetype(free.size()) / taken)], old[i], false});
    // The numbers in the year are given in this order, so it must be by date. Being stable, the
    // sort leaves known deaths ahead of the added ones on the same day.
    std::stable_sort(deaths.begin(), deaths.end(), [](const Death& a, const Death& b) { return a.day < b.day; });

    const QVariantList places =
        keysOf(c, QStringLiteral("miejsca_spocz_zm"), QStringLiteral("mpz"), QStringLiteral("mpz_okreslenie"),
               {QStringLiteral("Cmentarz parafialny"), QStringLiteral("Cmentarz komunalny w Gorlicach")});
    const QVariantList priests = keysOf(c, QStringLiteral("kaplani_parafii"), QStringLiteral("kap"),
                                        QStringLiteral("kap_nazwa"), {QStringLiteral("ks. Józef Ślązak")});
    const QVariant office = c.selectValue(QStringLiteral("SELECT MIN(usc_id) FROM usc"));
    // Home is listed twice, so it comes up in about half of the entries.
    const QStringList deathPlaces{QStringLiteral("dom"), QStringLiteral("Szpital w Gorlicach"), QStringLiteral("dom"),
                                  QStringLiteral("Dom Pomocy Społecznej")};
    Dice dice{20261217u};
    int id = c.selectValue(QStringLiteral("SELECT GEN_ID(g_zgony, 0) FROM rdb$database")).toInt();
    SqlBatch rows(c, QStringLiteral("zgony"),
                  QStringLiteral("zgn_id zgn_rok zgn_lp zgn_o_id zgn_dt zgn_miejsce zgn_pogrzeb_dt zgn_pogrzeb_mpz_id "
                                 "zgn_kap_id zgn_aktusc_nr zgn_aktusc_dt zgn_aktusc_usc_id")
                      .split(QLatin1Char(' ')));
    int year = 0, number = 0;
    for (const Death& d : deaths) {
        if (d.day.year() != year) {
            year = d.day.year();
            number = 0;
        }
        ++number;
        ++id;
        // The funeral is 3 to 5 days after the death, at a full or half hour from 10:00 to 15:30.
        const QDateTime funeral(d.day.addDays(3 + dice.roll(3)), QTime(10 + dice.roll(6), dice.roll(2) * 30));
        // The first resting place gets 85 in 100 outright and a share of the rest. The civil act
        // has a number from 1 to 400 and is dated one or two days after the death.
        rows.add({id, year, number, d.person, d.day, deathPlaces[dice.roll(int(deathPlaces.size()))],
                  funeral.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                  places.isEmpty() ? QVariant() : places[dice.roll(100) < 85 ? 0 : dice.roll(int(places.size()))],
                  priests.isEmpty() ? QVariant() : priests[dice.roll(int(priests.size()))],
                  QStringLiteral("%1/%2").arg(1 + dice.roll(400)).arg(year), d.day.addDays(1 + dice.roll(2)), office});
    }
    // The rows must be in the table before the UPDATE at the end, which finds the deceased through
    // zgony. It picks the cause from the person's key: for o_id 8, 1 + MOD(8, 6) is 3, so the
    // lowest pzgn_id from 3 upwards is taken, or NULL if there is none.
    rows.flush();
    c.execute(QStringLiteral("SET GENERATOR g_zgony TO %1").arg(id));
    // The card index agrees: the deceased are dead since the day of their entry, with a
    // cause of death and their resting place.
    c.execute(QStringLiteral("UPDATE osoby SET o_zyje = 0,"
                             "  o_zm_data = (SELECT zgn_dt FROM zgony WHERE zgn_o_id = o_id),"
                             "  o_zm_mpz_id = (SELECT zgn_pogrzeb_mpz_id FROM zgony WHERE zgn_o_id = o_id),"
                             "  o_zm_pzgn_id = (SELECT MIN(pzgn_id) FROM przyczyny_zgonu"
                             "                   WHERE pzgn_id >= 1 + MOD(o_id, 6))"
                             " WHERE EXISTS (SELECT 1 FROM zgony WHERE zgn_o_id = o_id)"));
}

}  // namespace olvex::dbtools
