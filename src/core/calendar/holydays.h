#pragma once
#include <QDate>
#include <QString>
#include <vector>

namespace olvex {

// Easter Sunday of a year of the Gregorian calendar (1583 on).
QDate EasterSunday(int year);

// The days on which the faithful in Poland must hear Mass: every Sunday and the six holy
// days of obligation the bishops' conference keeps (the Mother of God, Epiphany, Corpus
// Christi, the Assumption, All Saints, Christmas). Corpus Christi moves with Easter; the
// Ascension and Pentecost are kept on Sundays.
bool IsDayOfObligation(const QDate& day);
// A holy day of obligation that is not a Sunday by its nature (it may fall on one).
bool IsHolyDayOfObligation(const QDate& day);
// The name of the feast a day of obligation keeps ("Boże Ciało", "Wielkanoc"); empty for an
// ordinary Sunday and for other days.
QString FeastName(const QDate& day);
// Every Sunday and holy day of obligation from first to last, both included, in order.
std::vector<QDate> DaysOfObligation(const QDate& first, const QDate& last);

}  // namespace olvex
