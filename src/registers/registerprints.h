#pragma once
#include "printing/printdlg.h"

namespace olvex {

// "Wydruk rocznika Księgi Ochrzczonych ": every act of one year of the baptism register.
class TprtRocznikKsOch : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtRocznikKsOch();
};

// "Wydruk skróconego wykazu aktów chrztu": one line per act baptised within the range.
class TprtSkrWykazAktChrztow : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtSkrWykazAktChrztow();
};

}  // namespace olvex
