#pragma once
#include "printing/printdlg.h"

namespace olvex {

// "Wydruk Kroniki Parafialnej": a title page, then every event in date order (whatever
// the order of the list), the descriptions flowing on across pages. Preview and print
// are enabled only when the chronicle holds an event.
class TprtCalaKronika : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtCalaKronika();

protected:
    void showEvent(QShowEvent* event) override;
};

// "Wydruk wybranego wydarzenia z Kroniki Parafialnej": the event of the key handed over
// (SetKey); preview and print are enabled only for a key other than 0.
class TprtWybWydKroniki : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtWybWydKroniki();

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace olvex
