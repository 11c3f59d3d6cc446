#pragma once
#include "printing/printdlg.h"

namespace olvex {

// "Wydruk informacji o osobie": the person card of one person, handed over by its key.
class TprtOsoba : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtOsoba();
};

}  // namespace olvex
