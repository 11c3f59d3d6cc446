#pragma once
#include <QList>

#include "printing/printdlg.h"

namespace olvex {

// "Zawiadomienie": the letter of an outgoing notice to the parish of baptism, one a page:
// our parish, the addressee with its address, the title by the kind ("ZAWIADOMIENIE O ZAWARCIU
// MAŁŻEŃSTWA", "ZAWIADOMIENIE O BIERZMOWANIU"), the person with birth, parents and baptism as
// known, the event from our register entry, the request to enter the note, the date, the
// place of the seal and the parish priest's signature. The key (--id) names one notice;
// SetNotices several.
class TprtZawiadomienie : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtZawiadomienie();
    void SetNotices(const QList<int>& notices);
    void SetParameters(Dataset& query) override;

private:
    QList<int> m_notices;
};

}  // namespace olvex
