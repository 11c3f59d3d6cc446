#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace olvex {

namespace db {
class Connection;
}

// The Sunday count of the faithful: on a counting day (a Sunday) those present at every
// Mass and those receiving Communion, men and women apart, against the number obliged to
// attend. dominicantes = present / obliged, communicantes = receiving / obliged, in per
// cent with one decimal.

// part / whole in tenths of a per cent, rounded to the nearest tenth with a tie going to
// the even tenth (as the catechesis rates); exact, in whole numbers. None when whole is
// not positive.
std::optional<qint64> RateTenths(qint64 part, qint64 whole);
// "45,3%", or "—" for none.
QString RateText(const std::optional<qint64>& tenths);

// A counting day with its totals over its Masses.
struct TCountingDay {
    int id = 0;
    QDate date;
    QVariant obliged;  // null when not typed
    int masses = 0;
    qint64 presentMen = 0, presentWomen = 0, communionMen = 0, communionWomen = 0;

    qint64 present() const { return presentMen + presentWomen; }
    qint64 communions() const { return communionMen + communionWomen; }
    std::optional<qint64> dominicantes() const;
    std::optional<qint64> communicantes() const;
};

// Every counting day in date order, with its totals.
std::vector<TCountingDay> CountingDays(db::Connection& connection);

// The hint for the number obliged on a day: the parishioners alive then, Catholic by their
// religion and at least seven years old; those whose birth date or religion is empty are
// not counted, and said how many.
struct TObligedHint {
    qint64 obliged = 0;
    qint64 withoutBirthDate = 0;
    qint64 withoutReligion = 0;
    QString text() const;
};
TObligedHint ObligedHint(db::Connection& connection, const QDate& day);

}  // namespace olvex
