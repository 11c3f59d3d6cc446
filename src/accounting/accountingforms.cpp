/*
 * Binds the names of the accounting windows to the functions that create them: two open as child
 * windows, one runs as a modal picker placed on a starting id.
 */
#include "accounting/accountingforms.h"

#include "accounting/kpir1.h"
#include "accounting/kpirwindows.h"
#include "forms/childforms.h"

namespace olvex {

void RegisterAccountingForms()
{
    RegisterChildForm(QStringLiteral("TKsiegiPiR"), [](const QVariant&) -> QWidget* { return new TKsiegiPiR; });
    RegisterModalForm(QStringLiteral("TKpirLW"), [](QWidget* owner, const QVariant& startId) {
        return RunPicker(CreateKpirLW(owner), startId.toInt());
    });
    RegisterChildForm(QStringLiteral("TKPiR1"), [](const QVariant& chosen) { return CreateKPiR1(chosen); });
}

}  // namespace olvex
