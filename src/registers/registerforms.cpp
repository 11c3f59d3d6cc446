#include "registers/registerforms.h"

#include "forms/childforms.h"
#include "registers/kochrzczonych.h"
#include "registers/pastoralregisters.h"
#include "registers/registerprints.h"

namespace olvex {

void RegisterRegisterForms()
{
    RegisterChildForm(QStringLiteral("TKOchrzczonych"), [](const QVariant&) -> QWidget* { return new TKOchrzczonych; });
    RegisterPrintForm(QStringLiteral("TprtRocznikKsOch"), [] { return new TprtRocznikKsOch; });
    RegisterPrintForm(QStringLiteral("TprtSkrWykazAktChrztow"), [] { return new TprtSkrWykazAktChrztow; });
    RegisterPastoralRegisterForms();
}

}  // namespace olvex
