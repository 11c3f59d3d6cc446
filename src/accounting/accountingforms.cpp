#include "accounting/accountingforms.h"

#include "accounting/kpir1.h"
#include "accounting/kpirwindows.h"
#include "accounting/prtwydanalitkpir.h"
#include "forms/childforms.h"

namespace olvex {

void RegisterAccountingForms()
{
    RegisterChildForm(QStringLiteral("TKsiegiPiR"), [](const QVariant&) -> QWidget* { return new TKsiegiPiR; });
    RegisterModalForm(QStringLiteral("TKpirLW"), [](QWidget* owner, const QVariant& startId) {
        return RunPicker(CreateKpirLW(owner), startId.toInt());
    });
    RegisterChildForm(QStringLiteral("TKPiR1"), [](const QVariant& chosen) { return CreateKPiR1(chosen); });
    // The detailed print by name (the command line): the book and year come as its key and year.
    RegisterPrintForm(QStringLiteral("TprtWydAnalitKPiR"), [] { return new TprtWydAnalitKPiR(TrRokSpr{}, TObroty{}); });
}

}  // namespace olvex
