/*
 * Works out which Masses a day has and where the Masses of a series can go. SlotsOfDay merges the
 * fixed hours that HourKeptOn admits with the bookings of that day, and PlanSeries asks it for
 * each requested day, such as those from SeriesDays, and picks an hour by HourTakes. The functions
 * keep no state and work only on their arguments.
 */
#include "intentions/massplan.h"

#include <algorithm>

#include "core/calendar/holydays.h"

namespace olvex {

// Null means no church given and matches only null; toInt alone would make it equal to a church
// with id 0.
bool SameChurch(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.toInt() == b.toInt();
}

bool HourKeptOn(const TMassHour& hour, const QDate& day)
{
    // Both ends of the validity period are inclusive, and an invalid date leaves that end open.
    if (!day.isValid() || (hour.from.isValid() && day < hour.from) || (hour.to.isValid() && day > hour.to))
        return false;
    const bool sundayHours = IsDayOfObligation(day);
    if (hour.days == static_cast<int>(TMassDays::SundaysAndHolyDays))
        return sundayHours;
    // A day of obligation replaces the ordinary hours: on a Thursday holy day, rows for weekdays
    // or for Thursday are dropped.
    if (sundayHours)
        return false;
    // days holds either a TMassDays code or a weekday number, 1 for Monday to 7 for Sunday, so the
    // codes must stay distinct from those numbers.
    return hour.days == static_cast<int>(TMassDays::Weekdays) || hour.days == day.dayOfWeek();
}

bool TMassSlot::collective() const
{
    // The empty test is needed because all_of is true for an empty range.
    return !bookings.empty() &&
           std::all_of(bookings.begin(), bookings.end(), [](const TBooking& b) { return b.collective; });
}

bool TMassSlot::proPopulo() const
{
    return std::any_of(bookings.begin(), bookings.end(), [](const TBooking& b) { return b.proPopulo; });
}

bool HourTakes(const TMassSlot& slot, bool collective)
{
    return slot.free() || (collective && slot.collective());
}

std::vector<TMassSlot> SlotsOfDay(const QDate& day, const std::vector<TMassHour>& hours,
                                  const std::vector<TBooking>& bookings, const QVariant& church)
{
    // An invalid church means any church, while a valid but null one selects only entries without
    // a church.
    const bool anyChurch = !church.isValid();
    std::vector<QVariant> churches;  // in the order first met, for the order within an hour
    const auto churchRank = [&churches](const QVariant& c) {
        for (size_t i = 0; i < churches.size(); ++i)
            if (SameChurch(churches[i], c))
                return static_cast<int>(i);
        churches.push_back(c);
        return static_cast<int>(churches.size()) - 1;
    };
    std::vector<TMassSlot> masses;
    const auto find = [&masses](const QTime& hour, const QVariant& c) -> TMassSlot* {
        for (TMassSlot& s : masses)
            if (s.hour == hour && SameChurch(s.church, c))
                return &s;
        return nullptr;
    };
    for (const TMassHour& h : hours) {
        if (!HourKeptOn(h, day) || (!anyChurch && !SameChurch(h.church, church)))
            continue;
        churchRank(h.church);
        // Duplicate rows for one hour and church give a single slot.
        if (!find(h.hour, h.church))
            masses.push_back({h.hour, h.church, {}, false});
    }
    for (const TBooking& b : bookings) {
        if (b.mass.date() != day || (!anyChurch && !SameChurch(b.church, church)))
            continue;
        // Seconds are dropped, so a booking at 18:00:30 joins the 18:00 slot.
        const QTime hour(b.mass.time().hour(), b.mass.time().minute());
        churchRank(b.church);
        TMassSlot* slot = find(hour, b.church);
        if (!slot) {
            masses.push_back({hour, b.church, {}, true});
            // Taken after push_back, which may move the elements and invalidate earlier pointers.
            slot = &masses.back();
        }
        slot->bookings.push_back(b);
    }
    std::stable_sort(masses.begin(), masses.end(), [&churchRank](const TMassSlot& a, const TMassSlot& b) {
        if (a.hour != b.hour)
            return a.hour < b.hour;
        return churchRank(a.church) < churchRank(b.church);
    });
    return masses;
}

std::vector<QDate> SeriesDays(TSeriesKind kind, const QDate& from, int count, int weekday)
{
    std::vector<QDate> days;
    if (!from.isValid())
        return days;
    switch (kind) {
    case TSeriesKind::Gregorian:
        for (int i = 0; i < kGregorianMasses; ++i)
            days.push_back(from.addDays(i));
        break;
    case TSeriesKind::Weekly: {
        if (weekday < 1 || weekday > 7)
            break;
        // Zero to six days ahead: from a Wednesday to Monday is (1 - 3 + 7) % 7 = 5, and a
        // matching weekday starts on from itself.
        QDate day = from.addDays((weekday - from.dayOfWeek() + 7) % 7);
        for (int i = 0; i < count; ++i, day = day.addDays(7))
            days.push_back(day);
        break;
    }
    case TSeriesKind::FirstFriday:
    case TSeriesKind::FirstSaturday: {
        const int wanted = kind == TSeriesKind::FirstFriday ? Qt::Friday : Qt::Saturday;
        QDate month(from.year(), from.month(), 1);
        // The cast keeps the comparison signed, so a negative count ends at once.
        while (static_cast<int>(days.size()) < count) {
            // If the 1st is a Monday, the first Friday is 4 days on, the 5th; with from on the 6th
            // it is skipped without counting.
            const QDate first = month.addDays((wanted - month.dayOfWeek() + 7) % 7);
            if (first >= from)
                days.push_back(first);
            month = month.addMonths(1);
        }
        break;
    }
    }
    return days;
}

std::vector<TPlannedMass> PlanSeries(const std::vector<QDate>& days, const QTime& hour, const QVariant& church,
                                     bool collective, const std::vector<TMassHour>& hours,
                                     const std::vector<TBooking>& bookings, const std::vector<int>& ignore)
{
    // Bookings listed in ignore do not occupy their hours, so a series being moved need not block
    // itself.
    std::vector<TBooking> counted;
    for (const TBooking& b : bookings)
        if (std::find(ignore.begin(), ignore.end(), b.id) == ignore.end())
            counted.push_back(b);
    std::vector<TPlannedMass> plan;
    int number = 0;
    for (const QDate& day : days) {
        TPlannedMass p;
        p.number = ++number;
        p.day = day;
        const std::vector<TMassSlot> masses = SlotsOfDay(day, hours, counted, church);
        const auto asked = std::find_if(masses.begin(), masses.end(), [&hour](const TMassSlot& s) { return s.hour == hour; });
        // An hour with no Mass that day is accepted as asked, even outside the fixed hours.
        if (asked == masses.end() || HourTakes(*asked, collective)) {
            p.mass = QDateTime(day, hour);
        } else {
            // Takes the earliest suitable fixed hour, which may precede the one asked for: 07:00
            // if 18:00 is taken. One-off Masses are not offered.
            const auto other = std::find_if(masses.begin(), masses.end(), [collective](const TMassSlot& s) {
                return !s.extra && HourTakes(s, collective);
            });
            if (other != masses.end()) {
                p.mass = QDateTime(day, other->hour);
                p.moved = true;
            } else {
                QStringList taken;
                for (const TBooking& b : asked->bookings)
                    taken << b.text.simplified();
                p.conflict = taken.join(QStringLiteral("; "));
                // Keeps the conflict text non-empty when the bookings have no text, so the day
                // still shows as unplaced.
                if (p.conflict.isEmpty())
                    p.conflict = QStringLiteral("zajęta");
            }
        }
        plan.push_back(p);
    }
    return plan;
}

}  // namespace olvex
