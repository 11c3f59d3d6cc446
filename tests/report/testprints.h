#pragma once
// Print windows of a test register (t_akty), one of each parameter style, as a subsystem
// would write its own; their templates are resources of this folder.
#include <QString>

#include "printing/printdlg.h"
#include "report/parishheading.h"

namespace olvex::test {

// The register's table; a_data is a date, a_dt a time stamp.
extern const char* const kActsTable;

// Year style, yearbook with a title page: "TprtTestRocznik".
class TprtTestRocznik : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtTestRocznik();
};

// Date range over a_data (current year), every band kind: "TprtTestWykaz"; or over the
// time stamp a_dt (current month): "TprtTestWykazWpisu".
class TprtTestWykaz : public TbcPrintDlg {
    Q_OBJECT
public:
    explicit TprtTestWykaz(bool byEntryTime);
};

// A record handed over by its key: "TprtTestKarta".
class TprtTestKarta : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtTestKarta();
};

void RegisterTestPrints();

// The parish the test prints name in their heading, as the parish module would provide it.
report::ParishHeading TestParishHeading();

}  // namespace olvex::test
