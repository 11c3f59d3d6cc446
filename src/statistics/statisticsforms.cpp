#include "statistics/statisticsforms.h"

#include "forms/childforms.h"
#include "statistics/statisticsprints.h"
#include "statistics/statystykaparafii.h"

namespace olvex {

void RegisterStatisticsForms()
{
    RegisterChildForm(QStringLiteral("TStatystykaParafii"), [](const QVariant&) -> QWidget* { return new TStatystykaParafii; });
    RegisterPrintForm(QStringLiteral("TprtStatystykaRoczna"), [] { return new TprtStatystykaRoczna; });
}

}  // namespace olvex
