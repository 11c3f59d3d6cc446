/*
 * Ties the names of the catechesis windows and prints to functions that build them when asked for.
 */
#include "catechesis/catechesisforms.h"

#include "catechesis/catechesisprints.h"
#include "catechesis/grupaktch.h"
#include "catechesis/katechezypslub.h"
#include "forms/childforms.h"
#include "forms/modal.h"

namespace olvex {

void RegisterCatechesisForms()
{
    // The lambdas keep the pointer to the spec after the loop ends, so both specs must live as
    // long as the registrations.
    for (const TKtchKindSpec* spec : {&FirstCommunionGroups(), &ConfirmationGroups()}) {
        // The picker answers the chosen group's key; an empty list answers 0 (an empty
        // group window), cancelling answers nothing.
        RegisterModalForm(QString::fromLatin1(spec->pickerName), [spec](QWidget* owner, const QVariant&) -> QVariant {
            TbcGkLW picker(*spec, owner);
            if (ExecModal(picker) != QDialog::Accepted)
                return {};
            // Read while the picker still exists; it is a local object and goes on return.
            return picker.ChosenId();
        });
        RegisterChildForm(QString::fromLatin1(spec->windowName), [spec](const QVariant& group) -> QWidget* {
            return new TbcGrupaKtch(*spec, group.toInt());
        });
    }
    RegisterChildForm(QStringLiteral("TKatechezyPSlub"), [](const QVariant&) -> QWidget* { return new TKatechezyPSlub; });
    // The pointer leads into the static vector of GroupPrints, whose entries never move.
    for (const TGrpKtchPrintSpec& print : GroupPrints())
        RegisterPrintForm(QString::fromLatin1(print.name), [p = &print] { return new TprtGrpKtch(*p); });
    RegisterPrintForm(QStringLiteral("TprtWydLstKatechezPSlub"), [] { return new TprtWydLstKatechezPSlub; });
}

}  // namespace olvex
