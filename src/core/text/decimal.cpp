#include "core/text/decimal.h"

#include <QLocale>
#include <QVariant>
#include <cmath>
#include <cstdlib>

namespace olvex {

namespace {

// The index is the exponent, from 0 to 18. 10^18 is the largest power of ten a qint64 holds, so
// the table cannot grow, and its last index has to stay equal to kMaxScale.
constexpr qint64 kPowers[] = {1LL,
                              10LL,
                              100LL,
                              1000LL,
                              10000LL,
                              100000LL,
                              1000000LL,
                              10000000LL,
                              100000000LL,
                              1000000000LL,
                              10000000000LL,
                              100000000000LL,
                              1000000000000LL,
                              10000000000000LL,
                              100000000000000LL,
                              1000000000000000LL,
                              10000000000000000LL,
                              100000000000000000LL,
                              1000000000000000000LL};

// Units times 10^by; false when it would not fit.
bool scaleUp(qint64 units, int by, qint64* out)
{
    // Zero stays zero at any scale, so it passes even where the power lies outside the table; any
    // other number is refused there.
    if (by < 0 || by >= static_cast<int>(std::size(kPowers)))
        return units == 0 ? (*out = 0, true) : false;
    return !__builtin_mul_overflow(units, kPowers[by], out);
}

// Both at the larger scale of the two; false when one would not fit.
bool common(const Decimal& a, const Decimal& b, qint64* x, qint64* y, int* scale)
{
    *scale = std::max(a.scale(), b.scale());
    // For 1.5 (15, scale 1) and 1.25 (125, scale 2) this gives 150 and 125 at scale 2. The number
    // already at the larger scale is multiplied by 1.
    return scaleUp(a.units(), *scale - a.scale(), x) && scaleUp(b.units(), *scale - b.scale(), y);
}

// QVariant's own conversions, for code that reads an amount as a double or a text.
[[maybe_unused]] const bool kRegistered = [] {
    QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
    QMetaType::registerConverter<Decimal, QString>(&Decimal::toPlainText);
    return true;
}();

}  // namespace

std::optional<Decimal> Decimal::fromPlainText(const QString& text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    QString digits;
    int scale = 0;
    bool point = false, any = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            any = true;
            if (digits.isEmpty() && c == u'0' && !point)
                continue;  // a leading zero
            digits += c;
            if (point)
                ++scale;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!any)
        return std::nullopt;
    // Zeros that end the decimals do not count.
    while (scale > 0 && digits.endsWith(u'0')) {
        digits.chop(1);
        --scale;
    }
    // Only zeros from behind the point can still lead here: "0.05" was collected as "05" with
    // scale 2 and ends as 5 units.
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    // Eighteen digits always fit in a qint64, so toLongLong cannot fail. The scale needs its own
    // test: a 1 in the nineteenth decimal is a single digit.
    if (digits.size() > kMaxDigits || scale > kMaxScale)
        return std::nullopt;
    const qint64 units = digits.isEmpty() ? 0 : digits.toLongLong();
    return Decimal(negative ? -units : units, scale);
}

std::optional<Decimal> Decimal::fromVariant(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
        return Decimal(value.toLongLong(), 0);
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return std::nullopt;
        // The shortest form that reads back as the same double: 0.1 enters as "0.1", without its
        // binary tail. 1e20 written out has 21 digits and yields nothing.
        return fromPlainText(QString::number(number, 'f', QLocale::FloatingPointShortest));
    }
    default:
        if (value.metaType() == QMetaType::fromType<Decimal>())
            return value.value<Decimal>();
        return std::nullopt;
    }
}

int Decimal::wholeDigits() const
{
    const quint64 magnitude = m_units < 0 ? 0 - static_cast<quint64>(m_units) : static_cast<quint64>(m_units);
    const quint64 whole = m_scale > 0 ? magnitude / static_cast<quint64>(kPowers[std::min(m_scale, kMaxScale)]) : magnitude;
    int count = 0;
    for (quint64 w = whole; w > 0; w /= 10)
        ++count;
    return count;
}

std::optional<Decimal> Decimal::withScale(int scale) const
{
    if (scale < 0 || scale > kMaxScale)
        return std::nullopt;
    if (scale >= m_scale) {
        qint64 units;
        if (!scaleUp(m_units, scale - m_scale, &units))
            return std::nullopt;
        return Decimal(units, scale);
    }
    const qint64 divisor = kPowers[m_scale - scale];
    if (m_units % divisor != 0)
        return std::nullopt;
    return Decimal(m_units / divisor, scale);
}

Decimal Decimal::roundedTo(int scale) const
{
    if (auto exact = withScale(scale))
        return *exact;
    if (scale > m_scale)  // more decimals than 64 bits hold: keep it as it is
        return *this;
    const qint64 divisor = kPowers[m_scale - scale];
    qint64 whole = m_units / divisor;
    const qint64 rest = m_units % divisor;
    // Division truncates towards zero and the rest keeps the sign: -1.25 to one decimal gives -12
    // and -5, twice 5 reaches 10, and the result is -1.3.
    if (std::llabs(rest) * 2 >= divisor)
        whole += m_units < 0 ? -1 : 1;
    return Decimal(whole, scale);
}

QString Decimal::toPlainText() const
{
    const quint64 magnitude = m_units < 0 ? 0 - static_cast<quint64>(m_units) : static_cast<quint64>(m_units);
    QString digits = QString::number(magnitude);
    if (m_scale > 0) {
        // Pads so that a digit stands before the point: 5 units at scale 2 become "005" and then
        // "0.05".
        digits = digits.rightJustified(m_scale + 1, u'0');
        digits.insert(digits.size() - m_scale, u'.');
    }
    return m_units < 0 ? u'-' + digits : digits;
}

double Decimal::toDouble() const
{
    // Through the text: the nearest double, where units / 10^scale would round twice.
    return toPlainText().toDouble();
}

std::optional<Decimal> Decimal::add(const Decimal& a, const Decimal& b)
{
    qint64 x, y, sum;
    int scale;
    if (!common(a, b, &x, &y, &scale) || __builtin_add_overflow(x, y, &sum))
        return std::nullopt;
    return Decimal(sum, scale);
}

std::optional<Decimal> Decimal::subtract(const Decimal& a, const Decimal& b)
{
    qint64 x, y, difference;
    int scale;
    if (!common(a, b, &x, &y, &scale) || __builtin_sub_overflow(x, y, &difference))
        return std::nullopt;
    return Decimal(difference, scale);
}

int Decimal::compare(const Decimal& a, const Decimal& b)
{
    qint64 x, y;
    int scale;
    if (common(a, b, &x, &y, &scale))
        return x < y ? -1 : (x > y ? 1 : 0);
    // One of them is too large to rescale: the signs, else the whole digits decide.
    if (a.isNegative() != b.isNegative())
        return a.isNegative() ? -1 : 1;
    // Reached for example by 10 and 10^-18, because 10 at scale 18 would need 10^19 units. Capping
    // the index keeps the lookup inside the table.
    const long double p = static_cast<long double>(a.units()) / kPowers[std::min(a.scale(), kMaxScale)];
    const long double q = static_cast<long double>(b.units()) / kPowers[std::min(b.scale(), kMaxScale)];
    return p < q ? -1 : (p > q ? 1 : 0);
}

void DecimalSum::add(const Decimal& value)
{
    // After an overflow a value is missing from the total, so later ones are not added and the
    // flag stays set.
    if (m_overflow)
        return;
    if (auto sum = Decimal::add(m_sum, value))
        m_sum = *sum;
    else
        m_overflow = true;
}

}  // namespace olvex
