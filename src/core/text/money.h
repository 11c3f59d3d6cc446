#pragma once
#include <QVariant>
#include <QtGlobal>

#include "core/text/decimal.h"

namespace olvex {

// Amounts (the accounting book, offerings) are NUMERIC(18,2) in the database and arrive as
// exact Decimals; sums and differences are made in whole grosze.
qint64 ToGrosze(const QVariant& amount);  // null: 0; more decimals than grosze: rounded
QVariant FromGrosze(qint64 grosze);       // a Decimal of scale 2
// "1 234,50", never "-0,00".
QString MoneyText(qint64 grosze);
// An amount's value (a Decimal, a number or null) as a print shows it: "1 234,50"; empty for null.
QString MoneyText(const QVariant& amount);

}  // namespace olvex
