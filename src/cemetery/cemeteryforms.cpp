/*
 * Ties window names to factories, so other code can open these windows by a string; the burial
 * dialog takes the death's id from its variant and runs under the caller's owner.
 */
#include "cemetery/cemeteryforms.h"

#include "cemetery/cemeteryprints.h"
#include "cemetery/groby.h"
#include "cemetery/plancmentarza.h"
#include "forms/childforms.h"

namespace olvex {

void RegisterCemeteryForms()
{
    RegisterChildForm(QStringLiteral("TGroby"), [](const QVariant&) -> QWidget* { return new TGroby; });
    RegisterChildForm(QStringLiteral("TPlanCmentarza"), [](const QVariant&) -> QWidget* { return new TPlanCmentarza; });
    RegisterCemeteryPrints();
    RegisterModalForm(QStringLiteral("TGrobZgonu"),
                      [](QWidget* owner, const QVariant& death) { return TGrobZgonu::Run(owner, death.toInt()); });
}

}  // namespace olvex
