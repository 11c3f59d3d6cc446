#pragma once
#include "printing/printdlg.h"

namespace olvex {

// The cemetery's prints, each also from the command line (olvex --print NAME):
//   TprtKartaGrobu           the card of one grave (--id GRB_ID): place, holders, burials, fees
//   TprtKsiegaCmentarna      the cemetery book: every grave by cemetery and quarter with its burials
//   TprtGrobyDoPrzedluzenia  the graves whose fee ends in a year (--rok), with the holders' addresses
//   TprtPokwitowanieOplaty   the receipt of one fee (--id OZG_ID)
class TprtCmentarz : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtCmentarz(const QString& caption, const QString& sql, const QString& templateFile);
    bool frxMainGetValue(const QString& name, QVariant& value) override;
};

// The select of a grave with its holder's address and its burials (one row each, one row
// with empty burial columns for a grave nobody lies in), without WHERE and ORDER BY.
QString GraveBurialsSelect();

void RegisterCemeteryPrints();

}  // namespace olvex
