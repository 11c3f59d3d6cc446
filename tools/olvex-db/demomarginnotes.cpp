#include "demomarginnotes.h"

#include <QDate>
#include <QVariant>
#include <algorithm>
#include <map>

#include "core/db/connection.h"
#include "sqlbatch.h"

namespace olvex::dbtools {

namespace {

// The next number of each year of the baptism register, from what it holds.
class BaptismNumbers {
public:
    explicit BaptismNumbers(db::Connection& c)
    {
        for (const QVariantList& row :
             c.selectRows(QStringLiteral("SELECT ch_rok, MAX(ch_lp) FROM chrzty GROUP BY ch_rok")))
            m_last[row[0].toInt()] = row[1].toInt();
    }
    int next(int year) { return ++m_last[year]; }

private:
    std::map<int, int> m_last;
};

}  // namespace

void fillDemoMarginNotes(db::Connection& c, int scale)
{
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM zawiadomienia WHERE zwd_f_przychodzace = 1")).toInt() > 0)
        return;
    QVariantList others;
    for (const QVariantList& row : c.selectRows(
             QStringLiteral("SELECT p_id FROM parafie WHERE p_f_nasza = 0 AND p_f_aktualny = 1 ORDER BY p_id")))
        others << row[0];
    if (others.isEmpty())
        return;

    // The persons of the two registers whose baptism is not in ours, by key.
    const auto persons = c.selectRows(
        QStringLiteral("SELECT o.o_id, o.o_data_ur FROM osoby o WHERE o.o_chrzest_p_id IS NULL "
                       "AND NOT EXISTS (SELECT 1 FROM chrzty WHERE ch_o_id = o.o_id) "
                       "AND (EXISTS (SELECT 1 FROM sluby WHERE slb_maz_o_id = o.o_id OR slb_zona_o_id = o.o_id) "
                       "     OR EXISTS (SELECT 1 FROM bierzmowania WHERE bie_o_id = o.o_id)) ORDER BY o.o_id"));
    BaptismNumbers numbers(c);
    int id = c.selectValue(QStringLiteral("SELECT GEN_ID(g_chrzty, 0) FROM rdb$database")).toInt();
    {
        SqlBatch baptisms(c, QStringLiteral("chrzty"),
                          {QStringLiteral("ch_id"), QStringLiteral("ch_rok"), QStringLiteral("ch_lp"),
                           QStringLiteral("ch_o_id"), QStringLiteral("ch_data")});
        int n = 0;
        for (const QVariantList& person : persons) {
            const int key = person[0].toInt();
            if (n++ % 3 == 0) {
                const QDate born = person[1].toDate().isValid() ? person[1].toDate() : QDate(1980, 1, 1);
                const QDate baptised = born.addDays(35 + key % 40);
                baptisms.add({++id, baptised.year(), numbers.next(baptised.year()), key, baptised});
            } else if (key % 8 != 0) {
                c.execute(QStringLiteral("UPDATE osoby SET o_chrzest_p_id = :p WHERE o_id = :o"),
                          {{QStringLiteral("p"), others[key % others.size()]}, {QStringLiteral("o"), key}});
            }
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
    c.execute(QStringLiteral(
        "UPDATE zawiadomienia SET zwd_dt_potwierdzenia = zwd_dt_wyslania + 20 + MOD(zwd_id, 40) "
        "WHERE zwd_dt_wyslania IS NOT NULL AND zwd_dt_wyslania < CURRENT_DATE - 120 AND MOD(zwd_id, 4) <> 0"));

    // Adults baptised here long ago who married elsewhere: the notice received from there.
    const int received = std::clamp(5 * scale, 5, 40);
    const auto adults = c.selectRows(
        QStringLiteral(
            "SELECT FIRST %1 o.o_id, o.o_data_ur, o.o_plec FROM osoby o WHERE o.o_data_ur < DATE '1995-01-01' "
            "AND NOT EXISTS (SELECT 1 FROM chrzty WHERE ch_o_id = o.o_id) "
            "AND NOT EXISTS (SELECT 1 FROM sluby WHERE slb_maz_o_id = o.o_id OR slb_zona_o_id = o.o_id) "
            "ORDER BY o.o_id DESC")
            .arg(received));
    for (const QVariantList& adult : adults) {
        const int key = adult[0].toInt();
        const QDate born = adult[1].toDate();
        const QDate baptised = born.addDays(40 + key % 30);
        const int baptism = ++id;
        c.execute(QStringLiteral(
                      "INSERT INTO chrzty (ch_id, ch_rok, ch_lp, ch_o_id, ch_data) VALUES (:id, :rok, :lp, :o, :d)"),
                  {{QStringLiteral("id"), baptism},
                   {QStringLiteral("rok"), baptised.year()},
                   {QStringLiteral("lp"), numbers.next(baptised.year())},
                   {QStringLiteral("o"), key},
                   {QStringLiteral("d"), baptised}});
        const QVariant parish = others[key % others.size()];
        const QDate married = born.addYears(24 + key % 6).addDays(key % 200);
        const QString parishName =
            c.selectValue(
                 QStringLiteral("SELECT 'pw. ' || p_wezwanie || ' w miejscowości ' || p_miejscowosc FROM parafie "
                                "WHERE p_id = :p"),
                 {{QStringLiteral("p"), parish}})
                .toString();
        const bool woman = adult[2].toString().trimmed().toUpper() == QStringLiteral("K");
        c.selectRows(
            QStringLiteral("SELECT zwd, adn FROM adn_przyjmij_zawiadomienie (:ch, 2, :d, :p, NULL, :tresc, :otrzymano, "
                           "NULL, 'ADMIN')"),
            {{QStringLiteral("ch"), baptism},
             {QStringLiteral("d"), married},
             {QStringLiteral("p"), parish},
             {QStringLiteral("tresc"), QStringLiteral("%1 związek małżeński dnia %2 w parafii %3.")
                                           .arg(woman ? QStringLiteral("Zawarła") : QStringLiteral("Zawarł"),
                                                married.toString(QStringLiteral("dd.MM.yyyy")), parishName)},
             {QStringLiteral("otrzymano"), married.addDays(30 + key % 30)}});
    }
    c.execute(QStringLiteral("SET GENERATOR g_chrzty TO %1").arg(id));
}

}  // namespace olvex::dbtools
