/*
 * Ties four names to factories, each of which builds a new window or print when called. The names
 * are plain strings, so they must match what callers ask for, as the yearly window does with
 * "TprtStatystykaRoczna".
 */
#include "statistics/statisticsforms.h"

#include "forms/childforms.h"
#include "statistics/liczeniewiernych.h"
#include "statistics/statisticsprints.h"
#include "statistics/statystykaparafii.h"

namespace olvex {

void RegisterStatisticsForms()
{
    RegisterChildForm(QStringLiteral("TStatystykaParafii"), [](const QVariant&) -> QWidget* { return new TStatystykaParafii; });
    RegisterChildForm(QStringLiteral("TLiczenieWiernych"), [](const QVariant&) -> QWidget* { return new TLiczenieWiernych; });
    RegisterPrintForm(QStringLiteral("TprtStatystykaRoczna"), [] { return new TprtStatystykaRoczna; });
    RegisterPrintForm(QStringLiteral("TprtLiczenieWiernych"), [] { return new TprtLiczenieWiernych; });
}

}  // namespace olvex
