/*
 * Converts between amounts in a QVariant and whole grosze, and lets MoneyText print from grosze
 * alone, so that an amount is rounded once, in ToGrosze, before it is formatted.
 */
#include "core/text/money.h"

#include <cmath>

#include "core/text/formats.h"

namespace olvex {

qint64 ToGrosze(const QVariant& amount)
{
    if (amount.isNull() || !amount.isValid())
        return 0;
    // The exact path, with halves rounded away from zero: 12.345 gives 1235 grosze.
    if (amount.metaType() == QMetaType::fromType<Decimal>())
        return amount.value<Decimal>().roundedTo(2).units();
    if (amount.typeId() == QMetaType::LongLong || amount.typeId() == QMetaType::Int)
        return amount.toLongLong() * 100;
    return std::llround(amount.toDouble() * 100.0);
}

QVariant FromGrosze(qint64 grosze)
{
    return QVariant::fromValue(Decimal::fromGrosze(grosze));
}

QString MoneyText(qint64 grosze)
{
    return formatDecimal(Decimal::fromGrosze(grosze), QStringLiteral(",0.00"));
}

QString MoneyText(const QVariant& amount)
{
    if (amount.isNull() || !amount.isValid())
        return {};
    return MoneyText(ToGrosze(amount));
}

}  // namespace olvex
