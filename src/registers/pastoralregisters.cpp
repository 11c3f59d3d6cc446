/*
 * Hands the child form and print form registries one factory per window, each under a text name.
 * Nothing is built here: a lambda creates a fresh object when it is called. RegisterRegisterForms
 * calls this function, so a window added here needs no further call elsewhere.
 */
#include "registers/pastoralregisters.h"

#include "forms/childforms.h"
#include "registers/kbierzmowanych.h"
#include "registers/kpkomunii.h"
#include "registers/kzapowiedzi.h"
#include "registers/pastoralprints.h"

namespace olvex {

void RegisterPastoralRegisterForms()
{
    // These factories drop their QVariant, so an argument passed on opening has no effect.
    RegisterChildForm(QStringLiteral("TKBierzmowanych"), [](const QVariant&) -> QWidget* { return new TKBierzmowanych; });
    RegisterChildForm(QStringLiteral("TKZapowiedzi"), [](const QVariant&) -> QWidget* { return new TKZapowiedzi; });
    RegisterChildForm(QStringLiteral("TKPKomunii"), [](const QVariant&) -> QWidget* { return new TKPKomunii; });
    // Print factories take no argument, so a variant of a print needs a name of its own.
    RegisterPrintForm(QStringLiteral("TprtRocznikKsBie"), [] { return new TprtRocznikKsBie; });
    RegisterPrintForm(QStringLiteral("TprtSkrWykazAktowBie"), [] { return new TprtSkrWykazAktowBie; });
    RegisterPrintForm(QStringLiteral("TprtSkrWykazAktowZapo"), [] { return new TprtSkrWykazAktowZapo; });
    RegisterPrintForm(QStringLiteral("TprtZapoGablota"), [] { return new TprtZapoGablota; });
    // One window, three lists.
    RegisterPrintForm(QStringLiteral("TprtRocznikPKomPrzystepujacy"),
                      [] { return new TprtRocznikPKom(TPKomList::Przystepujacy); });
    RegisterPrintForm(QStringLiteral("TprtRocznikPKomPrzygotowani"),
                      [] { return new TprtRocznikPKom(TPKomList::Przygotowani); });
    RegisterPrintForm(QStringLiteral("TprtRocznikPKomPrzyjely"), [] { return new TprtRocznikPKom(TPKomList::Przyjely); });
}

}  // namespace olvex
