#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <vector>

namespace olvex {

// Which days a fixed Mass hour (a row of godziny_mszy) is said on.
enum class TMassDays : int {
    Weekdays = 0,  // Monday to Saturday, unless the day is a holy day of obligation
    // 1..6: that weekday alone (Monday 1 ... Saturday 6)
    SundaysAndHolyDays = 7,
};

// A fixed Mass hour of a church; church is the kp_id, null for a parish without churches
// in its dictionary; from/to bound when the hour is kept (null: open).
struct TMassHour {
    QVariant church;
    int days = 0;  // TMassDays, or a weekday 1..6
    QTime hour;
    QDate from, to;
};

// An intention booked for a Mass: enough of it to lay out a day.
struct TBooking {
    int id = 0;
    QDateTime mass;
    QVariant church;
    bool collective = false;
    bool proPopulo = false;
    QString text;
    int stipend = 0;  // TStipend: how its offering is accounted for
};

// The two kinds of day the fixed hours know: a Sunday or holy day of obligation gets the
// Sunday hours, any other day its weekday's.
bool HourKeptOn(const TMassHour& hour, const QDate& day);
bool SameChurch(const QVariant& a, const QVariant& b);

// One Mass hour of a day at one church with what is booked at it. An hour where only
// intentions outside the fixed hours are booked is shown too (extra).
struct TMassSlot {
    QTime hour;
    QVariant church;
    std::vector<TBooking> bookings;
    bool extra = false;
    bool free() const { return bookings.empty(); }
    bool collective() const;  // booked, and every intention booked there is collective
    bool proPopulo() const;
};

// The Mass hours of a day (of every church when church is invalid, else of that one) with
// their bookings, in hour order and, within an hour, in the order of the churches given.
std::vector<TMassSlot> SlotsOfDay(const QDate& day, const std::vector<TMassHour>& hours,
                                  const std::vector<TBooking>& bookings, const QVariant& church = QVariant());

// Whether an intention (collective or not) can be booked at an hour of the day: a free
// hour always, a collective Mass for another collective intention.
bool HourTakes(const TMassSlot& slot, bool collective);

// The kinds of series the office takes.
enum class TSeriesKind : int {
    Gregorian = 1,      // thirty Masses on thirty consecutive days
    Weekly = 2,         // every week on one weekday
    FirstFriday = 3,    // the first Friday of every month
    FirstSaturday = 4,  // the first Saturday of every month
};
constexpr int kGregorianMasses = 30;

// The days of a series from a day on: the Gregorian thirty from that day, the weekly ones
// from the first such weekday on or after it, the first Fridays (Saturdays) from the first
// on or after it. count is ignored for the Gregorian series.
std::vector<QDate> SeriesDays(TSeriesKind kind, const QDate& from, int count, int weekday = 0);

// One Mass of a series as planned: its day and hour, or the conflict that keeps the day
// from being booked (the text of what is there).
struct TPlannedMass {
    int number = 0;  // within the series, from 1
    QDateTime mass;  // invalid for a conflict
    QDate day;
    QString conflict;
    bool moved = false;  // another hour of the day than the one asked for
    bool ok() const { return conflict.isEmpty(); }
};

// Plans a series at the hour and church asked for: where that hour is taken, the first
// free fixed hour of the same day at the church is taken instead; a day with no free hour
// is a conflict naming what is booked there. ignore: bookings not to count (the series'
// own intentions when it is being moved).
std::vector<TPlannedMass> PlanSeries(const std::vector<QDate>& days, const QTime& hour, const QVariant& church,
                                     bool collective, const std::vector<TMassHour>& hours,
                                     const std::vector<TBooking>& bookings, const std::vector<int>& ignore = {});

}  // namespace olvex
