/*
 * Decides which days are days of obligation in Poland and names their feasts. Fixed feasts are
 * looked up by month and day, while the movable ones are told by their distance in days from
 * Easter Sunday of the same year, which is computed anew for each question. The range query walks
 * the days one by one and puts each to the single-day test.
 */
#include "core/calendar/holydays.h"

namespace olvex {

namespace {

struct Feast {
    int month, day;
    const char* name;
};

// Fixed holy days of obligation in Poland.
constexpr Feast kFixed[] = {
    {1, 1, "Świętej Bożej Rodzicielki Maryi"},
    {1, 6, "Objawienie Pańskie"},
    {8, 15, "Wniebowzięcie Najświętszej Maryi Panny"},
    {11, 1, "Wszystkich Świętych"},
    {12, 25, "Boże Narodzenie"},
};

// Days counted from Easter Sunday: Corpus Christi is the one weekday among them.
constexpr int kCorpusChristi = 60;
struct MovableSunday {
    int afterEaster;
    const char* name;
};
constexpr MovableSunday kMovableSundays[] = {
    {0, "Wielkanoc"},
    {42, "Wniebowstąpienie Pańskie"},
    {49, "Zesłanie Ducha Świętego"},
};

const char* fixedFeast(const QDate& day)
{
    for (const Feast& f : kFixed)
        if (day.month() == f.month && day.day() == f.day)
            return f.name;
    return nullptr;
}

}  // namespace

QDate EasterSunday(int year)
{
    // The Gregorian computus (the anonymous algorithm of 1876, as Meeus gives it).
    const int a = year % 19;
    const int b = year / 100, c = year % 100;
    const int d = b / 4, e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    // For 2024, a = 10, b = 20, d = 5 and g = 6 give h = 214 % 30 = 4; then l = 40 % 7 = 5 and m =
    // 0, so the sum below is 123: month 3, day 123 % 31 + 1 = 31, the 31st of March.
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int dayOfMonth = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, dayOfMonth);
}

bool IsHolyDayOfObligation(const QDate& day)
{
    if (!day.isValid())
        return false;
    return fixedFeast(day) || EasterSunday(day.year()).daysTo(day) == kCorpusChristi;
}

bool IsDayOfObligation(const QDate& day)
{
    // Sunday is tested first, so Easter is computed for weekdays only.
    return day.isValid() && (day.dayOfWeek() == Qt::Sunday || IsHolyDayOfObligation(day));
}

QString FeastName(const QDate& day)
{
    if (!day.isValid())
        return {};
    if (const char* fixed = fixedFeast(day))
        return QString::fromUtf8(fixed);
    const qint64 afterEaster = EasterSunday(day.year()).daysTo(day);
    if (afterEaster == kCorpusChristi)
        return QStringLiteral("Boże Ciało");
    for (const MovableSunday& s : kMovableSundays)
        if (afterEaster == s.afterEaster)
            return QString::fromUtf8(s.name);
    return {};
}

std::vector<QDate> DaysOfObligation(const QDate& first, const QDate& last)
{
    std::vector<QDate> days;
    // An invalid bound, or a last day before the first, gives an empty list.
    for (QDate day = first; day.isValid() && day <= last; day = day.addDays(1))
        if (IsDayOfObligation(day))
            days.push_back(day);
    return days;
}

}  // namespace olvex
