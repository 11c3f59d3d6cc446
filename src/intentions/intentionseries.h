#pragma once
#include <QDate>
#include <QTime>
#include <QVariant>
#include <QVariantMap>
#include <vector>

#include "intentions/massplan.h"

namespace olvex {

// The church an hour or intention without one is said in: the first active church of the
// parish by its order (the default of a new intention), null when the parish has none.
QVariant ParishChurch();
// The fixed Mass hours of every church (godziny_mszy), in hour order; an hour without a
// church is the parish church's.
std::vector<TMassHour> LoadMassHours();
// The intentions said in the parish from first to last (both days included): those passed
// on to another priest or parish take no Mass here. The text is cut to its first 200
// characters, enough to show; each knows how its offering is accounted for. An intention
// without a church is the parish church's.
std::vector<TBooking> LoadBookings(const QDate& first, const QDate& last);

// The Sundays and holy days of obligation from first to last on which no Mass said in the
// parish is marked for the people (pro populo), in order.
std::vector<QDate> DaysWithoutProPopulo(const QDate& first, const QDate& last);

// What a series asks for: its kind, its first day, how many, the weekday of a weekly
// series (1 Monday ... 7 Sunday), the hour and church.
struct TSeriesRequest {
    TSeriesKind kind = TSeriesKind::Gregorian;
    QDate from;
    int count = kGregorianMasses;
    int weekday = 0;
    QTime hour;
    QVariant church;
    bool collective = false;
};

// The days and hours of the series against what is booked already (ignoring the intentions
// of series ignoreSeries, which is being moved).
std::vector<TPlannedMass> PlanRequest(const TSeriesRequest& request, const QVariant& ignoreSeries = QVariant());

// Saves the series as numbered intentions of the register in one transaction: nothing is
// saved when any planned day has a conflict or the database refuses a row. values: the
// columns every intention of the series shares (text, orderer, offering, priest, note,
// entry day; the entry day's year numbers them, after that year's last). Returns the key
// of the series.
int SaveSeries(const TSeriesRequest& request, const std::vector<TPlannedMass>& plan, const QVariantMap& values);

// The request a stored series was made with.
TSeriesRequest StoredSeries(int series);
// The keys of the intentions of a series, in their order.
std::vector<int> SeriesIntentions(int series);
// Moves every intention of the series to the days and hours planned anew from another first
// day and hour, keeping their numbers and everything else, in one transaction. False (and
// nothing changed) when the plan has a conflict.
bool MoveSeries(int series, const std::vector<TPlannedMass>& plan, const QDate& from, const QTime& hour);
// Deletes every intention of the series and the series, in one transaction.
void CancelSeries(int series);

}  // namespace olvex
