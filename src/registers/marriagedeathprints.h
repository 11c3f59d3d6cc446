#pragma once
#include "printing/printdlg.h"

namespace olvex {

// "Wydruk rocznika Księgi Zaślubionych": every act of one year of the marriage register,
// in act order.
class TprtRocznikKsZasl : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtRocznikKsZasl();
};

// "Wydruk skróconego wykazu aktów ślubu": one line per marriage within the range, in act order.
class TprtSkrWykazAktSlubu : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtSkrWykazAktSlubu();
};

// "Wydruk rocznika Księgi Zmarłych": every act of one year of the death register.
class TprtRocznikKsZm : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtRocznikKsZm();
};

// "Wydruk wyciągu z Księgi Zmarłych ": one line per death within the range.
class TprtWyciagZKsZm : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtWyciagZKsZm();
};

}  // namespace olvex
