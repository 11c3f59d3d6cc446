/*
 * Makes up Sunday attendance figures for the parish's current churches, from the number of its
 * living members. Each counting day gets a share of obliged persons, from which those present are
 * derived, spread over the Masses and split into men, women and communicants. Day rows go out in
 * one batch while the Mass rows wait in memory and follow in a second one.
 */
#include "demostatistics.h"

#include <QDate>
#include <QTime>
#include <QVariant>
#include <vector>

#include "core/db/connection.h"
#include "sqlbatch.h"

namespace olvex::dbtools {

namespace {

// The n-th Sunday of a month.
QDate nthSunday(int year, int month, int n)
{
    const QDate first(year, month, 1);
    // Qt counts Monday as 1 and Sunday as 7, so % 7 turns Sunday into 0 and a month starting on
    // Sunday needs no shift. March 2024 starts on a Friday (5): 2 days lead to the 3rd, and n = 3
    // adds 14, giving the 17th.
    return first.addDays((7 - first.dayOfWeek() % 7) % 7 + 7 * (n - 1));
}

}  // namespace

void fillDemoSundayCounts(db::Connection& c)
{
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM liczenia_wiernych")).toInt() > 0)
        return;
    const QList<QVariantList> churches =
        c.selectRows(QStringLiteral("SELECT kp_id, kp_f_glowny FROM koscioly_parafii WHERE kp_f_aktualny = 1 ORDER BY kp_lp"));
    if (churches.isEmpty())
        return;
    const qint64 parishioners = c.selectValue(QStringLiteral(
        "SELECT COUNT(*) FROM osoby WHERE o_w_parafii = 1 AND COALESCE(o_zyje, 1) <> 0")).toLongLong();
    const QDate today = QDate::currentDate();
    SqlBatch days(c, QStringLiteral("liczenia_wiernych"), {QStringLiteral("lw_id"), QStringLiteral("lw_dt"), QStringLiteral("lw_zobowiazani")});
    std::vector<QVariantList> massRows;  // written after their days
    const QTime mainHours[] = {QTime(7, 30), QTime(9, 0), QTime(10, 30), QTime(12, 0), QTime(18, 0)};
    int dayId = 0, massId = 0;
    for (int year = today.year() - 10; year <= today.year(); ++year) {
        for (const QDate day : {nthSunday(year, 3, 3), nthSunday(year, 10, 2)}) {
            if (day >= today)
                continue;
            ++dayId;
            // About 85% of the parishioners are obliged; attendance falls from about 42% by
            // a point a year, the share receiving Communion rises.
            const qint64 obliged = parishioners * 85 / 100;
            const int yearsAgo = today.year() - year;
            // The last term varies the days by 0 to 4 points. Day 1, ten years back, gets 32 + 10
            // + 7 % 5 = 44 per cent.
            const int attendance = 32 + yearsAgo + (dayId * 7) % 5;  // per cent
            const int communion = 45 - yearsAgo;                      // per cent of those present
            days.add({dayId, day, obliged});
            std::vector<std::pair<int, QTime>> schedule;
            for (const QVariantList& church : churches) {
                if (church.value(1).toInt() == 1)
                    for (const QTime& hour : mainHours)
                        schedule.push_back({church.value(0).toInt(), hour});
                else
                    schedule.push_back({church.value(0).toInt(), QTime(9, 30)});
            }
            const qint64 present = obliged * attendance / 100;
            for (size_t i = 0; i < schedule.size(); ++i) {
                // The first Mass takes the remainder of the division, so the Masses add up to
                // present: 1003 over 6 Masses gives 168 and five times 167.
                const qint64 here = present / qint64(schedule.size()) + (i == 0 ? present % qint64(schedule.size()) : 0);
                const qint64 men = here * 42 / 100, women = here - men;
                massRows.push_back({++massId, dayId, schedule[i].first, schedule[i].second.toString(QStringLiteral("HH:mm")),
                                    men, women, men * (communion - 8) / 100, women * (communion + 6) / 100});
            }
        }
    }
    // The Mass rows carry the ids of these days, so the days are written first.
    days.flush();
    SqlBatch masses(c, QStringLiteral("msze_liczenia_wiernych"),
                    {QStringLiteral("mlw_id"), QStringLiteral("mlw_lw_id"), QStringLiteral("mlw_kp_id"), QStringLiteral("mlw_godzina"),
                     QStringLiteral("mlw_obecni_m"), QStringLiteral("mlw_obecni_k"), QStringLiteral("mlw_komunie_m"),
                     QStringLiteral("mlw_komunie_k")});
    for (const QVariantList& row : massRows)
        masses.add(row);
    masses.flush();
    c.execute(QStringLiteral("SET GENERATOR g_liczenia_wiernych TO %1").arg(dayId));
    c.execute(QStringLiteral("SET GENERATOR g_msze_liczenia_wiernych TO %1").arg(massId));
}

}  // namespace olvex::dbtools
