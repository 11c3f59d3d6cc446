#pragma once
#include "printing/printdlg.h"

namespace olvex {

// "Wydruk rocznika Księgi Bierzmowanych": every confirmation of one year.
class TprtRocznikKsBie : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtRocznikKsBie();
};

// "Wydruk skróconego wykazu aktów": one line per confirmation entered within the range.
class TprtSkrWykazAktowBie : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtSkrWykazAktowBie();
};

// "Wydruk skróconego wykazu aktów": one line per banns entry entered within the range.
class TprtSkrWykazAktowZapo : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtSkrWykazAktowZapo();
};

// "Wydruk ogłoszeń zapowiedzi do gabloty": one framed announcement per couple entered
// within the range whose banns are not yet marked as announced. Printing marks nothing.
class TprtZapoGablota : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtZapoGablota();
};

// The three year lists of the First Communion register; they differ in the children they
// list, the title line and the third column.
enum class TPKomList {
    Przystepujacy,  // every child of the year
    Przygotowani,   // the children prepared
    Przyjely,       // the children who received the First Communion, with its date
};

class TprtRocznikPKom : public TbcPrintDlg {
    Q_OBJECT
public:
    explicit TprtRocznikPKom(TPKomList list);
    bool frxMainGetValue(const QString& name, QVariant& value) override;

private:
    TPKomList m_list;
};

}  // namespace olvex
