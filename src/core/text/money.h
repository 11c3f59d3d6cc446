#pragma once
#include <QVariant>
#include <QtGlobal>

namespace olvex {

// Amounts (the accounting book, offerings) are NUMERIC(18,2) in the database and arrive as the double
// nearest to the stored number; sums and differences are made in whole grosze, so that no
// figure drifts by a fraction of a grosz however many amounts are added.
qint64 ToGrosze(const QVariant& amount);  // null: 0
double FromGrosze(qint64 grosze);
// "1 234,50", never "-0,00".
QString MoneyText(qint64 grosze);

}  // namespace olvex
