#include "core/text/money.h"

#include <cmath>

#include "core/text/formats.h"

namespace olvex {

qint64 ToGrosze(const QVariant& amount)
{
    if (amount.isNull() || !amount.isValid())
        return 0;
    if (amount.typeId() == QMetaType::LongLong || amount.typeId() == QMetaType::Int)
        return amount.toLongLong() * 100;
    return std::llround(amount.toDouble() * 100.0);
}

double FromGrosze(qint64 grosze)
{
    return static_cast<double>(grosze) / 100.0;
}

QString MoneyText(qint64 grosze)
{
    return formatNumber(FromGrosze(grosze), QStringLiteral(",0.00"));
}

}  // namespace olvex
