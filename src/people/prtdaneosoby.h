#pragma once
#include <vector>

#include "printing/printdlg.h"

namespace olvex {

namespace db {
class Connection;
}

namespace privacy {
// One line of the data report: the group (where it is kept), the label and the value.
struct DataLine {
    QString group;
    QString label;
    QString value;
};
// What the database holds about the person: the record's filled fields with their labels,
// the family and its members, and every row of any table that names the person (found from
// the foreign keys) with its year and number and the person's role, then the margin notes of
// the person's entries as the user may see them. Empty for no person.
std::vector<DataLine> PersonDataLines(db::Connection& connection, int personId);

}  // namespace privacy

// "INFORMACJA O DANYCH OSOBOWYCH": the data report of one person, handed over by its key.
class TprtDaneOsoby : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtDaneOsoby();
    void PrepareData() override;
    void SetParameters(Dataset& query) override;
    bool frxMainGetValue(const QString& name, QVariant& value) override;
    QList<int> NamedPersons() override { return {Key().toInt()}; }

private:
    std::vector<privacy::DataLine> m_lines;
    QVariantList m_settings;  // controller, inspector
};

}  // namespace olvex
