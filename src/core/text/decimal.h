#pragma once
#include <QMetaType>
#include <QVariant>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace olvex {

// A number with fixed decimals, exactly as the database keeps a NUMERIC/DECIMAL column: a
// whole number of its smallest units (money: grosze) and how many decimals those units are
// ("1234,50" is 123450 with scale 2). Amounts travel in this form from the database to the
// edit and back, and are summed in it, so that no digit changes on the way; a double would
// keep only 15 significant digits of the 18 a NUMERIC(18,2) holds.
class Decimal {
public:
    // The most digits a fixed-decimal column of the database holds (NUMERIC(18,s)).
    static constexpr int kMaxDigits = 18;
    static constexpr int kMaxScale = 18;

    constexpr Decimal() = default;
    constexpr Decimal(qint64 units, int scale) : m_units(units), m_scale(scale) {}
    static constexpr Decimal fromGrosze(qint64 grosze) { return Decimal(grosze, 2); }

    // A number in the plain form: an optional sign, digits and a decimal point ("-1234.5");
    // nothing when it is not one or has more than kMaxDigits digits (leading zeros and the
    // zeros that end its decimals do not count).
    static std::optional<Decimal> fromPlainText(const QString& text);
    // A value held as a Decimal, a whole number or a double (its shortest exact decimal
    // form); nothing for null, text or a number beyond kMaxDigits.
    static std::optional<Decimal> fromVariant(const QVariant& value);

    qint64 units() const { return m_units; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }
    // The count of digits before the point.
    int wholeDigits() const;

    // The same number with the given count of decimals; nothing when a decimal would be lost
    // or the units would not fit in 64 bits.
    std::optional<Decimal> withScale(int scale) const;
    // With the given count of decimals, rounded half away from zero (what is shown).
    Decimal roundedTo(int scale) const;

    // "-1234.50": the plain form a program reads back (and the database parses).
    QString toPlainText() const;
    // Only for what has no exact use: a chart's height, a mean.
    double toDouble() const;

    // Exact sums and differences at the larger scale of the two; nothing on overflow.
    static std::optional<Decimal> add(const Decimal& a, const Decimal& b);
    static std::optional<Decimal> subtract(const Decimal& a, const Decimal& b);
    Decimal negated() const { return Decimal(-m_units, m_scale); }

    // By value, whatever the scale: 1.5 equals 1.50.
    friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
    friend bool operator!=(const Decimal& a, const Decimal& b) { return compare(a, b) != 0; }
    friend bool operator<(const Decimal& a, const Decimal& b) { return compare(a, b) < 0; }
    static int compare(const Decimal& a, const Decimal& b);

private:
    qint64 m_units = 0;
    int m_scale = 0;
};

// A running total of decimals that stays exact; overflowed() tells whether it ever left
// 64 bits (then value() means nothing).
class DecimalSum {
public:
    void add(const Decimal& value);
    Decimal value() const { return m_sum; }
    bool overflowed() const { return m_overflow; }

private:
    Decimal m_sum;
    bool m_overflow = false;
};

}  // namespace olvex

Q_DECLARE_METATYPE(olvex::Decimal)
