/*
 * Gives a filled demo database older baptism entries, parishes of baptism and notices between
 * parishes. Persons from the marriage and confirmation registers either join a list of local
 * baptisms or get another parish on their card; some adults without such entries join the same
 * list and are remembered for a received notice. The sorted list is numbered and written before
 * those notices, which need the new entry ids. Outgoing notices are dated, then sent, then
 * acknowledged, each update building on the date before it.
 */
#include "demomarginnotes.h"

#include <QDate>
#include <QVariant>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "core/db/connection.h"
#include "sqlbatch.h"

namespace olvex::dbtools {

void fillDemoMarginNotes(db::Connection& c, int scale)
{
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM zawiadomienia WHERE zwd_f_przychodzace = 1")).toInt() > 0)
        return;
    QVariantList others;
    for (const QVariantList& row : c.selectRows(
             QStringLiteral("SELECT p_id FROM parafie WHERE p_f_nasza = 0 AND p_f_aktualny = 1 ORDER BY p_id")))
        others << row[0];
    // Parishes are picked below by key modulo the size of this list, so an empty list has to end
    // the function first.
    if (others.isEmpty())
        return;

    // The persons of the two registers whose baptism is not in ours, by key. Those baptised
    // here are entered in years before the register's first (the demo's baptisms are recent),
    // numbered by their dates, so that no act is numbered before an earlier one of its year.
    const auto persons = c.selectRows(
        QStringLiteral("SELECT o.o_id, o.o_data_ur FROM osoby o WHERE o.o_chrzest_p_id IS NULL "
                       "AND NOT EXISTS (SELECT 1 FROM chrzty WHERE ch_o_id = o.o_id) "
                       "AND (EXISTS (SELECT 1 FROM sluby WHERE slb_maz_o_id = o.o_id OR slb_zona_o_id = o.o_id) "
                       "     OR EXISTS (SELECT 1 FROM bierzmowania WHERE bie_o_id = o.o_id)) ORDER BY o.o_id"));
    const QVariant first = c.selectValue(QStringLiteral("SELECT MIN(ch_rok) FROM chrzty"));
    // MIN over an empty register gives NULL; next year then counts as the first year, so baptisms
    // dated up to the end of this year pass the test.
    const int firstYear = first.isNull() ? QDate::currentDate().year() + 1 : first.toInt();
    std::vector<std::pair<QDate, int>> baptisedHere;  // the day, the person
    int n = 0;
    for (const QVariantList& person : persons) {
        const int key = person[0].toInt();
        const QDate born = person[1].toDate().isValid() ? person[1].toDate() : QDate(1980, 1, 1);
        // The baptism falls 35 to 74 days after birth: key 1234 gives 1234 % 40 = 34, so 69 days.
        const QDate baptised = born.addDays(35 + key % 40);
        // The counter moves on for each person, whichever branch is taken. A person whose turn it
        // is but whose baptism would reach firstYear falls to the parish branch, where keys
        // divisible by 8 keep an unknown place of baptism.
        if (n++ % 3 == 0 && baptised.year() < firstYear)
            baptisedHere.emplace_back(baptised, key);
        else if (key % 8 != 0)
            c.execute(QStringLiteral("UPDATE osoby SET o_chrzest_p_id = :p WHERE o_id = :o"),
                      {{QStringLiteral("p"), others[key % others.size()]}, {QStringLiteral("o"), key}});
    }
    // Adults baptised here long ago who married elsewhere: a notice received from there.
    const int receivedCount = std::clamp(5 * scale, 5, 40);
    std::map<int, QString> marriedElsewhere;  // person → sex
    // These adults have no marriage or confirmation entry, while the persons above have at least
    // one, so nobody enters baptisedHere twice and baptismOf holds one entry per person.
    for (const QVariantList& adult :
         c.selectRows(QStringLiteral(
                          "SELECT FIRST %1 o.o_id, o.o_data_ur, o.o_plec FROM osoby o "
                          "WHERE o.o_data_ur < DATE '1995-01-01' AND o.o_chrzest_p_id IS NULL "
                          "AND NOT EXISTS (SELECT 1 FROM chrzty WHERE ch_o_id = o.o_id) "
                          "AND NOT EXISTS (SELECT 1 FROM sluby WHERE slb_maz_o_id = o.o_id OR slb_zona_o_id = o.o_id) "
                          "AND NOT EXISTS (SELECT 1 FROM bierzmowania WHERE bie_o_id = o.o_id) "
                          "ORDER BY o.o_id DESC")
                          .arg(receivedCount))) {
        const QDate baptised = adult[1].toDate().addDays(40 + adult[0].toInt() % 30);
        if (baptised.year() >= firstYear)
            continue;
        baptisedHere.emplace_back(baptised, adult[0].toInt());
        marriedElsewhere[adult[0].toInt()] = adult[2].toString().trimmed().toUpper();
    }
    std::sort(baptisedHere.begin(), baptisedHere.end());
    // A step of 0 reads the generator without moving it. Ids are counted on from there and the
    // generator is set to the last one after the batch, so that later inserts drawing from it do
    // not collide.
    int id = c.selectValue(QStringLiteral("SELECT GEN_ID(g_chrzty, 0) FROM rdb$database")).toInt();
    std::map<int, int> lastNumber;    // year → number
    std::map<int, int> baptismOf;     // person → entry
    std::map<int, QDate> baptismDay;  // person → day
    {
        SqlBatch baptisms(c, QStringLiteral("chrzty"),
                          {QStringLiteral("ch_id"), QStringLiteral("ch_rok"), QStringLiteral("ch_lp"),
                           QStringLiteral("ch_o_id"), QStringLiteral("ch_data")});
        for (const auto& [day, person] : baptisedHere) {
            baptisms.add({++id, day.year(), ++lastNumber[day.year()], person, day});
            baptismOf[person] = id;
            baptismDay[person] = day;
        }
        baptisms.flush();
    }
    c.execute(QStringLiteral("SET GENERATOR g_chrzty TO %1").arg(id));
    // The triggers made every note and notice above: the notices are dated by their events,
    // the older ones sent a week later and most of those acknowledged within two months.
    c.execute(
        QStringLiteral("UPDATE zawiadomienia z SET zwd_dt_utworzenia = COALESCE("
                       "(SELECT s.slb_data + 1 FROM sluby s WHERE s.slb_id = z.zwd_slb_id), "
                       "(SELECT b.bie_dt + 1 FROM bierzmowania b WHERE b.bie_id = z.zwd_bie_id), zwd_dt_utworzenia) "
                       "WHERE zwd_f_przychodzace = 0"));
    c.execute(QStringLiteral(
        "UPDATE zawiadomienia SET zwd_dt_wyslania = zwd_dt_utworzenia + 7 "
        "WHERE zwd_f_przychodzace = 0 AND zwd_dt_utworzenia < CURRENT_DATE - 60 AND MOD(zwd_id, 6) <> 0"));
    // Acknowledged 20 to 59 days after sending; only notices sent over 120 days ago qualify, so
    // the date cannot lie in the future. Id 45 gives 20 + 5 = 25 days, while ids divisible by 4
    // stay open.
    c.execute(QStringLiteral(
        "UPDATE zawiadomienia SET zwd_dt_potwierdzenia = zwd_dt_wyslania + 20 + MOD(zwd_id, 40) "
        "WHERE zwd_dt_wyslania IS NOT NULL AND zwd_dt_wyslania < CURRENT_DATE - 120 AND MOD(zwd_id, 4) <> 0"));

    for (const auto& [key, sex] : marriedElsewhere) {
        const QVariant parish = others[key % others.size()];
        // The wedding comes 24 to 29 years and up to 199 days after the baptism: key 100 gives 28
        // years and 100 days.
        const QDate married = baptismDay[key].addYears(24 + key % 6).addDays(key % 200);
        const QString parishName =
            c.selectValue(
                 QStringLiteral("SELECT 'pw. ' || p_wezwanie || ' w miejscowości ' || p_miejscowosc FROM parafie "
                                "WHERE p_id = :p"),
                 {{QStringLiteral("p"), parish}})
                .toString();
        c.selectRows(QStringLiteral("SELECT zwd, adn FROM adn_przyjmij_zawiadomienie (:ch, 2, :d, :p, NULL, :tresc, "
                                    ":otrzymano, NULL, 'ADMIN')"),
                     {{QStringLiteral("ch"), baptismOf[key]},
                      {QStringLiteral("d"), married},
                      {QStringLiteral("p"), parish},
                      {QStringLiteral("tresc"),
                       QStringLiteral("%1 związek małżeński dnia %2 w parafii %3.")
                           .arg(sex == QStringLiteral("K") ? QStringLiteral("Zawarła") : QStringLiteral("Zawarł"),
                                married.toString(QStringLiteral("dd.MM.yyyy")), parishName)},
                      {QStringLiteral("otrzymano"), married.addDays(30 + key % 30)}});
    }
}

}  // namespace olvex::dbtools
