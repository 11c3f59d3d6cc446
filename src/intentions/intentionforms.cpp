/*
 * Ties window class names to small factories, so calling the function creates no window by itself.
 * List and calendar windows go to the child form registry, prints to the print form registry.
 */
#include "intentions/intentionforms.h"

#include "forms/childforms.h"
#include "intentions/intentionprints.h"
#include "intentions/godzinymszy.h"
#include "intentions/kalendarzmszy.h"
#include "intentions/kintencji.h"

namespace olvex {

void RegisterIntentionForms()
{
    // The value passed to the factory is ignored, and the window is made without a parent.
    RegisterChildForm(QStringLiteral("TKIntencji"), [](const QVariant&) -> QWidget* { return new TKIntencji; });
    RegisterChildForm(QStringLiteral("TKalendarzMszy"), [](const QVariant&) -> QWidget* { return new TKalendarzMszy; });
    RegisterChildForm(QStringLiteral("TGodzinyMszy"), [](const QVariant&) -> QWidget* { return new TGodzinyMszy; });
    // Print factories take no argument; what to print is set on the window afterwards. The text is
    // the lookup key, so callers must use the same spelling.
    RegisterPrintForm(QStringLiteral("TprtOdNdDoNd"), [] { return new TprtOdNdDoNd; });
    RegisterPrintForm(QStringLiteral("TprtListaIntencji"), [] { return new TprtListaIntencji; });
    RegisterPrintForm(QStringLiteral("TprtListaIntencjiSkr"), [] { return new TprtListaIntencjiSkr; });
    RegisterPrintForm(QStringLiteral("TprtKarteczkiInfo"), [] { return new TprtKarteczkiInfo; });
    RegisterPrintForm(QStringLiteral("TprtRozliczenieIntencji"), [] { return new TprtRozliczenieIntencji; });
    RegisterPrintForm(QStringLiteral("TprtPokwitowanieIntencji"), [] { return new TprtPokwitowanieIntencji; });
}

}  // namespace olvex
