// The Mass hours of a day with what is booked at them, and series planned around bookings:
// pure functions over the fixed hours and the bookings, no database.
#include <gtest/gtest.h>

#include "intentions/massplan.h"

void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using namespace olvex;

// The starter set: weekdays 7:00 and 18:00, Sundays and holy days five Masses; a second
// church (key 2) with a Sunday Mass at 11:00 and, from July on, a Friday Mass at 17:00.
std::vector<TMassHour> parishHours()
{
    std::vector<TMassHour> hours;
    for (const QTime t : {QTime(7, 0), QTime(18, 0)})
        hours.push_back({QVariant(), 0, t, {}, {}});
    for (const QTime t : {QTime(7, 30), QTime(9, 0), QTime(10, 30), QTime(12, 0), QTime(18, 0)})
        hours.push_back({QVariant(), 7, t, {}, {}});
    hours.push_back({2, 7, QTime(11, 0), {}, {}});
    hours.push_back({2, 5, QTime(17, 0), QDate(2026, 7, 1), {}});
    return hours;
}

TBooking booking(int id, const QDateTime& mass, const QVariant& church = {}, bool collective = false)
{
    return {id, mass, church, collective, false, QStringLiteral("Intencja %1").arg(id)};
}

// One line per Mass hour: "07:00" free, "18:00=1" booked with intention 1, "18:00=2+3*"
// a collective Mass, "@2" at the second church, "!" an hour outside the fixed ones.
QString dayText(const std::vector<TMassSlot>& masses)
{
    QStringList parts;
    for (const TMassSlot& s : masses) {
        QString part = s.hour.toString(QStringLiteral("HH:mm"));
        if (!s.church.isNull())
            part += QStringLiteral("@%1").arg(s.church.toInt());
        if (!s.free()) {
            QStringList ids;
            for (const TBooking& b : s.bookings)
                ids << QString::number(b.id);
            part += QLatin1Char('=') + ids.join(QLatin1Char('+'));
        }
        if (s.collective())
            part += QLatin1Char('*');
        if (s.extra)
            part += QLatin1Char('!');
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

// The week of Corpus Christi 2026 (Thursday 4 June): the holy day and the Sunday get the
// Sunday hours of both churches, the weekdays theirs; bookings sit at their hour, an
// intention outside the fixed hours shows as an hour of its own.
TEST(MassPlanTest, AWeekShowsItsFreeAndBookedHours)
{
    const std::vector<TBooking> bookings{
        booking(1, QDateTime(QDate(2026, 6, 1), QTime(18, 0))),
        booking(2, QDateTime(QDate(2026, 6, 4), QTime(10, 30))),
        booking(3, QDateTime(QDate(2026, 6, 4), QTime(7, 0))),  // no 7:00 on a holy day
        booking(4, QDateTime(QDate(2026, 6, 6), QTime(18, 0)), {}, true),
        booking(5, QDateTime(QDate(2026, 6, 6), QTime(18, 0)), {}, true),
        booking(6, QDateTime(QDate(2026, 6, 7), QTime(11, 0)), 2),
        booking(7, QDateTime(QDate(2026, 6, 8), QTime(7, 0))),  // the Monday after
    };
    struct Case {
        QDate day;
        const char* expected;
    };
    const Case cases[] = {
        {QDate(2026, 6, 1), "07:00 18:00=1"},
        {QDate(2026, 6, 2), "07:00 18:00"},
        {QDate(2026, 6, 3), "07:00 18:00"},
        {QDate(2026, 6, 4), "07:00=3! 07:30 09:00 10:30=2 11:00@2 12:00 18:00"},
        {QDate(2026, 6, 5), "07:00 18:00"},  // the Friday Mass of church 2 starts in July
        {QDate(2026, 6, 6), "07:00 18:00=4+5*"},
        {QDate(2026, 6, 7), "07:30 09:00 10:30 11:00@2=6 12:00 18:00"},
        {QDate(2026, 7, 3), "07:00 17:00@2 18:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(dayText(SlotsOfDay(c.day, parishHours(), bookings)), QString::fromLatin1(c.expected));
    }
    EXPECT_EQ(dayText(SlotsOfDay(QDate(2026, 6, 7), parishHours(), bookings, 2)), QStringLiteral("11:00@2=6"));
    EXPECT_EQ(dayText(SlotsOfDay(QDate(2026, 6, 4), parishHours(), bookings, QVariant(QMetaType(QMetaType::Int)))),
              QStringLiteral("07:00=3! 07:30 09:00 10:30=2 12:00 18:00"))
        << "a null key is the parish church";
}

// A collective Mass takes another collective intention, never a single one.
TEST(MassPlanTest, ACollectiveMassTakesOnlyCollectiveIntentions)
{
    const auto masses = SlotsOfDay(QDate(2026, 6, 6), parishHours(),
                                  {booking(4, QDateTime(QDate(2026, 6, 6), QTime(18, 0)), {}, true),
                                   booking(8, QDateTime(QDate(2026, 6, 6), QTime(7, 0)))});
    ASSERT_EQ(masses.size(), 2u);
    EXPECT_FALSE(HourTakes(masses[0], true)) << "7:00 holds a single intention";
    EXPECT_TRUE(HourTakes(masses[1], true));
    EXPECT_FALSE(HourTakes(masses[1], false));
}

TEST(MassPlanTest, SeriesFallOnTheirDays)
{
    struct Case {
        const char* name;
        TSeriesKind kind;
        QDate from;
        int count, weekday;
        std::vector<QDate> expected;
    };
    const Case cases[] = {
        {"weekly from the first such weekday", TSeriesKind::Weekly, QDate(2026, 6, 3), 3, Qt::Monday,
         {QDate(2026, 6, 8), QDate(2026, 6, 15), QDate(2026, 6, 22)}},
        {"weekly starting on the day itself", TSeriesKind::Weekly, QDate(2026, 6, 8), 2, Qt::Monday,
         {QDate(2026, 6, 8), QDate(2026, 6, 15)}},
        {"first Fridays, this month's already past", TSeriesKind::FirstFriday, QDate(2026, 6, 6), 3, 0,
         {QDate(2026, 7, 3), QDate(2026, 8, 7), QDate(2026, 9, 4)}},
        {"first Fridays from one", TSeriesKind::FirstFriday, QDate(2026, 6, 5), 2, 0,
         {QDate(2026, 6, 5), QDate(2026, 7, 3)}},
        {"first Saturdays over a year's end", TSeriesKind::FirstSaturday, QDate(2026, 11, 20), 3, 0,
         {QDate(2026, 12, 5), QDate(2027, 1, 2), QDate(2027, 2, 6)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SeriesDays(c.kind, c.from, c.count, c.weekday), c.expected);
    }
    const std::vector<QDate> gregorian = SeriesDays(TSeriesKind::Gregorian, QDate(2026, 5, 20), 5);
    ASSERT_EQ(gregorian.size(), 30u) << "always thirty";
    EXPECT_EQ(gregorian.front(), QDate(2026, 5, 20));
    EXPECT_EQ(gregorian.back(), QDate(2026, 6, 18));
}

// Thirty Gregorian Masses at 18:00 from 20 May 2026 over the change of month: a day whose
// 18:00 is booked takes its 7:00; a day with both hours booked is a conflict naming what is
// there; Corpus Christi (4 June) and the Sundays keep 18:00 among their hours.
TEST(MassPlanTest, AGregorianSeriesFindsEachDaysFreeHour)
{
    std::vector<TBooking> bookings{
        booking(1, QDateTime(QDate(2026, 5, 25), QTime(18, 0))),
        booking(2, QDateTime(QDate(2026, 6, 2), QTime(18, 0))),
        booking(3, QDateTime(QDate(2026, 6, 2), QTime(7, 0))),
        booking(4, QDateTime(QDate(2026, 6, 4), QTime(18, 0)), 2),  // another church
    };
    const std::vector<QDate> days = SeriesDays(TSeriesKind::Gregorian, QDate(2026, 5, 20), 0);
    const auto plan = PlanSeries(days, QTime(18, 0), QVariant(), false, parishHours(), bookings);
    ASSERT_EQ(plan.size(), 30u);
    int conflicts = 0, moved = 0;
    for (const TPlannedMass& p : plan) {
        SCOPED_TRACE(p.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(p.day, QDate(2026, 5, 20).addDays(p.number - 1));
        if (p.day == QDate(2026, 5, 25)) {
            EXPECT_TRUE(p.moved);
            EXPECT_EQ(p.mass, QDateTime(p.day, QTime(7, 0)));
        } else if (p.day == QDate(2026, 6, 2)) {
            EXPECT_FALSE(p.ok());
            EXPECT_EQ(p.conflict, QStringLiteral("Intencja 2"));
        } else {
            EXPECT_TRUE(p.ok());
            EXPECT_FALSE(p.moved);
            EXPECT_EQ(p.mass, QDateTime(p.day, QTime(18, 0)));
        }
        conflicts += p.ok() ? 0 : 1;
        moved += p.moved ? 1 : 0;
    }
    EXPECT_EQ(conflicts, 1);
    EXPECT_EQ(moved, 1);

    // Moving a series counts its own intentions as free.
    const auto again = PlanSeries({QDate(2026, 6, 2)}, QTime(18, 0), QVariant(), false, parishHours(), bookings, {2});
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0].ok());
    EXPECT_EQ(again[0].mass, QDateTime(QDate(2026, 6, 2), QTime(18, 0)));
}

}  // namespace
