/*
 * Ties the class names of the registers' windows and prints to lambdas that build them; no window
 * is built until its lambda is called. RegisterRegisterForms is the entry point, and it passes the
 * pastoral registers and the certificate prints on to functions of their own.
 */
#include "registers/registerforms.h"

#include "forms/childforms.h"
#include "registers/certificateprints.h"
#include "registers/kochrzczonych.h"
#include "registers/pastoralregisters.h"
#include "registers/kzaslubionych.h"
#include "registers/kzmarlych.h"
#include "registers/marriagedeathprints.h"
#include "registers/noticeprint.h"
#include "registers/wydaneswiadectwa.h"
#include "registers/zawiadomienia.h"
#include "registers/registerprints.h"

namespace olvex {

void RegisterRegisterForms()
{
    // Child form factories take a QVariant, which these windows do not use; print form factories
    // take nothing.
    RegisterChildForm(QStringLiteral("TKOchrzczonych"), [](const QVariant&) -> QWidget* { return new TKOchrzczonych; });
    RegisterChildForm(QStringLiteral("TKZaslubionych"), [](const QVariant&) -> QWidget* { return new TKZaslubionych; });
    RegisterChildForm(QStringLiteral("TKZmarlych"), [](const QVariant&) -> QWidget* { return new TKZmarlych; });
    RegisterPrintForm(QStringLiteral("TprtRocznikKsZasl"), [] { return new TprtRocznikKsZasl; });
    RegisterPrintForm(QStringLiteral("TprtSkrWykazAktSlubu"), [] { return new TprtSkrWykazAktSlubu; });
    RegisterPrintForm(QStringLiteral("TprtRocznikKsZm"), [] { return new TprtRocznikKsZm; });
    RegisterPrintForm(QStringLiteral("TprtWyciagZKsZm"), [] { return new TprtWyciagZKsZm; });
    RegisterPrintForm(QStringLiteral("TprtRocznikKsOch"), [] { return new TprtRocznikKsOch; });
    RegisterPrintForm(QStringLiteral("TprtSkrWykazAktChrztow"), [] { return new TprtSkrWykazAktChrztow; });
    RegisterPastoralRegisterForms();
    // margin notes and notices
    RegisterPrintForm(QStringLiteral("TprtZawiadomienie"), [] { return new TprtZawiadomienie; });
    RegisterChildForm(QStringLiteral("TZawiadomienia"), [](const QVariant&) -> QWidget* { return new TZawiadomienia; });
    // certificates from the entries
    RegisterCertificatePrints();
    // These names are looked up as text: the issued certificates' window asks for
    // "TprtWydaneSwiadectwa", and TZawiadomienia::print asks for "TprtZawiadomienie" and casts the
    // window to that class, so a name and its class change together with those calls.
    RegisterChildForm(QStringLiteral("TWydaneSwiadectwa"), [](const QVariant&) -> QWidget* { return new TWydaneSwiadectwa; });
    RegisterPrintForm(QStringLiteral("TprtWydaneSwiadectwa"), [] { return new TprtWydaneSwiadectwa; });
}

}  // namespace olvex
