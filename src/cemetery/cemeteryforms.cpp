#include "cemetery/cemeteryforms.h"

#include "cemetery/cemeteryprints.h"
#include "cemetery/groby.h"
#include "forms/childforms.h"

namespace olvex {

void RegisterCemeteryForms()
{
    RegisterChildForm(QStringLiteral("TGroby"), [](const QVariant&) -> QWidget* { return new TGroby; });
    RegisterCemeteryPrints();
    RegisterModalForm(QStringLiteral("TGrobZgonu"),
                      [](QWidget* owner, const QVariant& death) { return TGrobZgonu::Run(owner, death.toInt()); });
}

}  // namespace olvex
