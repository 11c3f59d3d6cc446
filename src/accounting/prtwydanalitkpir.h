#pragma once
#include "accounting/dmkpir.h"
#include "printing/printdlg.h"

class QLineEdit;

namespace olvex {

// "Wydruk szczegółowy z KPiR": every entry of a book in a year and the year's figures.
// The figures are those handed over (the turnover as the caller computed it); the entries
// are read when the print is made.
class TprtWydAnalitKPiR : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtWydAnalitKPiR(const TrRokSpr& rokSpr, const TObroty& obroty, QWidget* parent = nullptr);

    QLineEdit* edtKsiega;
    QLineEdit* edtRok;

    void SetParameters(Dataset& query) override;
    bool frxMainGetValue(const QString& name, QVariant& value) override;
    // Shows the window modally.
    void ShowModal();

private:
    TrRokSpr m_rokSpr;
    TObroty m_obroty;
};

}  // namespace olvex
