/*
 * Reads the Sunday counts and turns them into attendance rates. CountingDays lets the database add
 * up the Masses of each day; a day's rates are then worked out from those sums on demand, in whole
 * tenths of a per cent, and become text in RateText. ObligedHint works apart from this, on the
 * register of persons, and only reads.
 */
#include "statistics/sundaycount.h"

#include "core/db/connection.h"
#include "core/text/formats.h"
#include "statistics/parishyear.h"

namespace olvex {

std::optional<qint64> RateTenths(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return std::nullopt;
    const qint64 scaled = part * 1000;
    qint64 tenths = scaled / whole;
    const qint64 rest = scaled % whole;
    // The rest is doubled, so no fraction is needed. 1 of 16 gives 1000 / 16 = 62 rest 8, a tie,
    // and the even 62 stays (6.2%); 3 of 16 gives 187 rest 8 and goes up to 188.
    if (2 * rest > whole || (2 * rest == whole && tenths % 2 != 0))
        ++tenths;
    return tenths;
}

QString RateText(const std::optional<qint64>& tenths)
{
    if (!tenths)
        return QString::fromUtf8("—");
    return formatNumber(static_cast<double>(*tenths) / 10.0, QStringLiteral("0.0")) + QLatin1Char('%');
}

std::optional<qint64> TCountingDay::dominicantes() const
{
    return obliged.isNull() ? std::nullopt : RateTenths(present(), obliged.toLongLong());
}

std::optional<qint64> TCountingDay::communicantes() const
{
    return obliged.isNull() ? std::nullopt : RateTenths(communions(), obliged.toLongLong());
}

std::vector<TCountingDay> CountingDays(db::Connection& connection)
{
    std::vector<TCountingDay> days;
    // The LEFT JOIN keeps a day without Masses: COUNT skips its null m.mlw_id and gives 0, and
    // COALESCE turns its null sums into 0.
    const QString sql = QStringList{
        QStringLiteral("SELECT d.lw_id, d.lw_dt, d.lw_zobowiazani, COUNT(m.mlw_id),"),
        QStringLiteral("  COALESCE(SUM(m.mlw_obecni_m), 0), COALESCE(SUM(m.mlw_obecni_k), 0),"),
        QStringLiteral("  COALESCE(SUM(m.mlw_komunie_m), 0), COALESCE(SUM(m.mlw_komunie_k), 0)"),
        QStringLiteral("FROM liczenia_wiernych d LEFT JOIN msze_liczenia_wiernych m ON m.mlw_lw_id = d.lw_id"),
        QStringLiteral("GROUP BY d.lw_id, d.lw_dt, d.lw_zobowiazani"),
        QStringLiteral("ORDER BY d.lw_dt")}.join(u'\n');
    for (const QVariantList& row : connection.selectRows(sql)) {
        TCountingDay d;
        d.id = row.value(0).toInt();
        d.date = row.value(1).toDate();
        d.obliged = row.value(2);
        d.masses = row.value(3).toInt();
        d.presentMen = row.value(4).toLongLong();
        d.presentWomen = row.value(5).toLongLong();
        d.communionMen = row.value(6).toLongLong();
        d.communionWomen = row.value(7).toLongLong();
        days.push_back(d);
    }
    return days;
}

QString TObligedHint::text() const
{
    QString t = QStringLiteral("Podpowiedź: %1 (żyjący parafianie wyznania katolickiego w wieku od 7 lat)")
                    .arg(FigureText(obliged, TStatKind::Count));
    QStringList lacking;
    if (withoutBirthDate > 0)
        lacking << QStringLiteral("bez daty urodzenia: %1").arg(withoutBirthDate);
    if (withoutReligion > 0)
        lacking << QStringLiteral("bez wyznania: %1").arg(withoutReligion);
    if (!lacking.isEmpty())
        t += QStringLiteral("; nie policzono — ") + lacking.join(QStringLiteral(", "));
    return t;
}

TObligedHint ObligedHint(db::Connection& connection, const QDate& day)
{
    // A death date after the day still counts as alive on it, whatever o_zyje says; without a date
    // only o_zyje = 0 excludes. Persons without a birth date pass, to be counted as lacking it.
    const QString alive = QStringLiteral(
        "o.o_w_parafii = 1 AND (o.o_zm_data IS NULL OR o.o_zm_data > :d) "
        "AND (o.o_zyje IS DISTINCT FROM 0 OR o.o_zm_data IS NOT NULL) AND (o.o_data_ur IS NULL OR o.o_data_ur <= :d)");
    // A null birth date makes the age test null, so IIF gives 0. A person lacking both birth date
    // and religion is counted in both of the lacking sums.
    const QString sql = QStringList{
        QStringLiteral("SELECT"),
        QStringLiteral("  SUM(IIF(w.wyz_id IS NOT NULL AND (%1) AND :d >= DATEADD(7 YEAR TO o.o_data_ur), 1, 0)),")
            .arg(CatholicReligionCondition(QStringLiteral("w"))),
        QStringLiteral("  SUM(IIF(o.o_data_ur IS NULL AND (w.wyz_id IS NULL OR (%1)), 1, 0)),")
            .arg(CatholicReligionCondition(QStringLiteral("w"))),
        QStringLiteral("  SUM(IIF(w.wyz_id IS NULL, 1, 0))"),
        QStringLiteral("FROM osoby o LEFT JOIN wyznania w ON w.wyz_id = o.o_wyz_id"),
        QStringLiteral("WHERE ") + alive}.join(u'\n');
    // Sums over no persons come back as null and are read as 0.
    const QVariantList row = connection.selectRows(sql, {{QStringLiteral("d"), day}}).value(0);
    return {row.value(0).toLongLong(), row.value(1).toLongLong(), row.value(2).toLongLong()};
}

}  // namespace olvex
