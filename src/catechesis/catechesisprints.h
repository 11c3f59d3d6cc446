#pragma once
#include "catechesis/dmktch.h"
#include "printing/printdlg.h"

namespace olvex {

// What a catechesis group print is: its window caption, its template and whether it lists
// the lessons or the participants, and the kind line under its title.
struct TGrpKtchPrintSpec {
    const char* name;      // "TprtGrpKtchIkLstLekcji"
    const char* caption;   // "Lista lekcji grupy katechetycznej"
    const char* templateFile;
    bool lessons;
    const char* kindLine;  // "PRZYGOTOWANIE DO PIERWSZEJ KOMUNII ŚWIĘTEJ"
};
// The six prints of the group windows (three reports, each for both kinds of group).
const std::vector<TGrpKtchPrintSpec>& GroupPrints();

// A print of one catechesis group, handed the group and its leader by the group window:
// the list of its lessons, or its participants in Polish alphabetical order (the simple
// list, or with grades and attendance rates).
class TprtGrpKtch : public TbcPrintDlg {
    Q_OBJECT
public:
    explicit TprtGrpKtch(const TGrpKtchPrintSpec& spec);
    void SetGroup(const TIdName& group, const QString& leader);
    TIdName Group() const { return m_group; }

    void SetParameters(Dataset& query) override;
    bool frxMainGetValue(const QString& name, QVariant& value) override;

private:
    const TGrpKtchPrintSpec& m_spec;
    TIdName m_group;
    QString m_leader;
};

// "Wydruk listy katechez przedślubnych": the premarital catecheses started within a
// period, the man's and the woman's line for each.
class TprtWydLstKatechezPSlub : public TbcPrintDlg {
    Q_OBJECT
public:
    TprtWydLstKatechezPSlub();
    void SetParameters(Dataset& query) override;
};

}  // namespace olvex
