// Easter by the Gregorian computus and the days of obligation in Poland, fixed and movable.
#include <gtest/gtest.h>

#include "core/calendar/holydays.h"

namespace {

using namespace olvex;

// Easter Sundays known from the tables, at both ends of its range (22 March, 25 April).
TEST(HolyDaysTest, EasterFallsOnItsKnownSundays)
{
    const QDate known[] = {QDate(1818, 3, 22), QDate(1943, 4, 25), QDate(2009, 4, 12), QDate(2019, 4, 21),
                           QDate(2024, 3, 31), QDate(2025, 4, 20), QDate(2026, 4, 5),  QDate(2027, 3, 28),
                           QDate(2038, 4, 25), QDate(2285, 3, 22)};
    for (const QDate& easter : known) {
        SCOPED_TRACE(easter.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(EasterSunday(easter.year()), easter);
        EXPECT_EQ(easter.dayOfWeek(), Qt::Sunday);
    }
}

TEST(HolyDaysTest, TheDaysOfObligationAreSundaysAndTheSixFeasts)
{
    struct Case {
        QDate day;
        bool obligation, holyDay;
        const char* name;
    };
    const Case cases[] = {
        {QDate(2026, 1, 1), true, true, "Świętej Bożej Rodzicielki Maryi"},
        {QDate(2026, 1, 6), true, true, "Objawienie Pańskie"},
        {QDate(2026, 6, 4), true, true, "Boże Ciało"},  // Easter 5 April + 60
        {QDate(2027, 5, 27), true, true, "Boże Ciało"},  // Easter 28 March + 60
        {QDate(2026, 8, 15), true, true, "Wniebowzięcie Najświętszej Maryi Panny"},
        {QDate(2026, 11, 1), true, true, "Wszystkich Świętych"},  // a Sunday as well
        {QDate(2026, 12, 25), true, true, "Boże Narodzenie"},
        {QDate(2026, 4, 5), true, false, "Wielkanoc"},
        {QDate(2026, 5, 17), true, false, "Wniebowstąpienie Pańskie"},  // kept on a Sunday in Poland
        {QDate(2026, 5, 24), true, false, "Zesłanie Ducha Świętego"},
        {QDate(2026, 3, 8), true, false, ""},       // an ordinary Sunday
        {QDate(2026, 4, 6), false, false, ""},      // Easter Monday: a holiday, no obligation
        {QDate(2026, 5, 14), false, false, ""},     // Thursday of the Ascension elsewhere
        {QDate(2026, 5, 3), true, false, ""},       // 3 May on a Sunday: only as a Sunday
        {QDate(2027, 5, 3), false, false, ""},      // and on a Monday no obligation
        {QDate(2026, 12, 26), false, false, ""},    // St Stephen
        {QDate(2026, 6, 3), false, false, ""},      // the day before Corpus Christi
        {QDate(), false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(IsDayOfObligation(c.day), c.obligation);
        EXPECT_EQ(IsHolyDayOfObligation(c.day), c.holyDay);
        EXPECT_EQ(FeastName(c.day), QString::fromUtf8(c.name));
    }
}

// June 2026: four Sundays and Corpus Christi, in order, both ends of the range included.
TEST(HolyDaysTest, AMonthHasItsSundaysAndHolyDaysInOrder)
{
    const std::vector<QDate> expected{QDate(2026, 6, 4), QDate(2026, 6, 7), QDate(2026, 6, 14), QDate(2026, 6, 21),
                                      QDate(2026, 6, 28)};
    EXPECT_EQ(DaysOfObligation(QDate(2026, 6, 1), QDate(2026, 6, 30)), expected);
    EXPECT_EQ(DaysOfObligation(QDate(2026, 6, 7), QDate(2026, 6, 7)), std::vector<QDate>{QDate(2026, 6, 7)});
    EXPECT_TRUE(DaysOfObligation(QDate(2026, 6, 8), QDate(2026, 6, 13)).empty());
}

}  // namespace
