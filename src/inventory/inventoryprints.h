#pragma once
#include <functional>

#include "printing/printdlg.h"

namespace olvex {

struct TInventoryRegister;

// A print of a whole register of the inventory book: no parameters; every entry in year and
// number order as a card of bordered cells after a title page. Preview and print are
// possible only when the register has an entry (counted each time the window is shown).
class TprtKsInw : public TbcPrintDlg {
    Q_OBJECT
public:
    // The prints by class name: TprtKsInwWyposazenie, TprtKsInwObBud, TprtKsInwGrunty.
    TprtKsInw(const QString& caption, const TInventoryRegister& reg, const QString& order, const QString& templateFile,
              const std::function<void(Dataset*)>& calculated);

    // Counts the entries and enables the two buttons when there is one.
    void CountRows();

protected:
    void showEvent(QShowEvent* event) override;
};

// An amount as the land and building cards print it: two decimals, thousands separated,
// zero and nothing left blank.
QString AmountOrBlank(const QVariant& amount);
// An area with two decimals, a blank and the trimmed unit: "12,50 ha".
QString AreaText(const QVariant& area, const QString& unit);

void RegisterInventoryPrints();

}  // namespace olvex
