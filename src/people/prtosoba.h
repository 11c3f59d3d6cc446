#pragma once
#include "printing/printdlg.h"

namespace olvex {

// "Wydruk informacji o osobie": the person card of one person, handed over by its key. The
// telephone, mobile and e-mail print only with the person's consent, unless the persons list
// that asked for the card shows them without it (ContactsWithoutConsent).
class TprtOsoba : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtOsoba();
    bool ContactsWithoutConsent = false;
};

}  // namespace olvex
