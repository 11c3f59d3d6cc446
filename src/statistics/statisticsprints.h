#pragma once
#include "printing/printdlg.h"
#include "statistics/parishyear.h"

namespace olvex {

// "STATYSTYKA PARAFII ZA ROK …": every figure of the year beside the previous year's, the
// change and the entries that lacked the data, by section, under the parish heading. The
// years offered are those of the registers.
class TprtStatystykaRoczna : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtStatystykaRoczna();

    // Counts the figures of the chosen year, then reads one row per figure.
    void PrepareData() override;
    void SetParameters(Dataset& query) override;
    bool frxMainGetValue(const QString& name, QVariant& value) override;

    const TParishYear& Figures() const { return m_figures; }

private:
    TParishYear m_figures;
};

// The Sunday count of one day (the key handed over, "id"): its Masses, the totals, the
// number obliged and the two rates.
class TprtLiczenieWiernych : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtLiczenieWiernych();
    void PrepareData() override;
    bool frxMainGetValue(const QString& name, QVariant& value) override;

private:
    QVariantList m_day;  // date, obliged, present, communions
};

// The years any register holds entries of, as a table for the year lists.
QString RegisterYearsTable();

}  // namespace olvex
