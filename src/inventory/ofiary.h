#pragma once
#include <QDate>
#include <QObject>
#include <QStringList>

#include "forms/register.h"
#include "printing/printdlg.h"

namespace olvex {

class TRecordLink;

// The book of offerings' data: every offering with its purpose and its donor's names joined
// for display. A donor is a family, a person or an organisation, or nobody; the calculated
// donor and locality show whichever is set (a family before a person before an organisation).
class TdmfKOfiarodawcow : public QObject {
    Q_OBJECT
public:
    explicit TdmfKOfiarodawcow(QObject* owner = nullptr);
    Dataset* qryOfiary;

    // The select of the book and of its print (without WHERE and ORDER BY).
    static const QStringList& Select();
    // CLC_OFIARODAWCA and CLC_MIEJSCOWOSC over the joined names.
    static void AddDonorFields(Dataset* q);
};

// "Księga Ofiarodawców": every offering, ordered alike by every column (no yearly numbering),
// with the list of the offerings of a period in the print drop-down.
class TKOfiarodawcow : public TbcKsiega {
    Q_OBJECT
public:
    explicit TKOfiarodawcow(QWidget* parent = nullptr);
    TdmfKOfiarodawcow* dmfKOfiarodawcow;
    QAction* actPrtListaOfiar;
};

// "Pozycja księgi ofiarodawców": the date, purpose and value of an offering and its donor,
// chosen as a person, a family or an organisation from the drop-down of the choose button.
class TKOfiarodawcowPoz : public TbcKsiegaPozycja {
    Q_OBJECT
public:
    explicit TKOfiarodawcowPoz(QWidget* owner = nullptr);
    void BindToDataSet(QObject* module, Dataset* dataset) override;
    TRecordLink* lnkOfiarodawca;
};

// "Wydruk listy ofiar": the offerings of a period (by default the current month, both ends
// included) with their running number and, after the last, their count and sum.
class TprtListaOfiar : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtListaOfiar();
    void SetParameters(Dataset& query) override;
};

void RegisterDonorForms();

}  // namespace olvex
