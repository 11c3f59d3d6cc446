#pragma once
#include <QObject>
#include <QStringList>

#include "forms/dictforms.h"
#include "forms/pickers.h"
#include "forms/recorddialogs.h"

class QToolButton;

namespace olvex {

namespace db {
class Connection;
}

class DbLineEdit;
class DbLookupCombo;
class DbMemo;

// The data of the organisations card index: qryOrg (every column of organizacje, filtered
// by the active flag through f_aktualny_1 and f_aktualny_2) and the two lists of the
// dialog's drop-downs (active voivodeships and countries, in order-number order). Each
// organisations window and picker makes its own instance.
class TdmfOrg : public QObject {
    Q_OBJECT
public:
    explicit TdmfOrg(QObject* parent = nullptr, db::Connection* connection = nullptr);

    Dataset* qryOrg;
    Dataset* qryWojewodztwa;
    Dataset* qryPanstwa;

    // The stored columns of organizacje, upper case, in table order.
    static const QStringList& Columns();

    // A new organisation: its key, active, the countries dictionary's default entry.
    void qryOrgAfterInsert(Dataset& ds);
};

// Organisations: the list; an organisation is added or changed in TOrganizacja. As the
// picker TOrganizacjeLW (activeOnly) it lists the active organisations only, and callers
// read "ORG_ID", "ORG_SKROT", "ORG_NAZWA" and the other columns of organizacje.
class TOrganizacje : public TbcDictT2 {
    Q_OBJECT
public:
    explicit TOrganizacje(QWidget* parent = nullptr, bool activeOnly = false);
    TdmfOrg* dmfOrg;
};

// The picker of organisations (active ones only).
TbcPicker* CreateOrganizacjeLW(QWidget* owner = nullptr);

// The organisation dialog over the current record of a TdmfOrg's qryOrg.
class TOrganizacja : public TbcDictItem {
    Q_OBJECT
public:
    TOrganizacja(TdmfOrg* module, QWidget* owner = nullptr);

    DbLineEdit* edtNazwa;
    DbLineEdit* edtSkrot;
    DbLineEdit* edtNip;
    DbLineEdit* edtBankNazwa;
    DbLineEdit* edtBankRachunek;
    DbLineEdit* edtMiejscowosc;
    DbLineEdit* edtUlica;
    DbLineEdit* edtNrDomu;
    DbLineEdit* edtNrLokalu;
    DbLineEdit* edtPoczta;
    DbLineEdit* edtKodPocztowy;
    TRecordLink* pckPoczta;
    DbLookupCombo* cbxPanstwo;
    DbLookupCombo* cbxWojewodztwo;
    DbLineEdit* edtTelefon;
    DbLineEdit* edtTelKom;
    DbLineEdit* edtEmail;
    QToolButton* btnEmail;
    DbLineEdit* edtWww;
    QToolButton* btnWww;
    DbLineEdit* edtOdkNazwa;
    DbLineEdit* edtOdkTel;
    DbLineEdit* edtOdkEmail;
    QToolButton* btnOdkEmail;
    DbMemo* memUwagi;
};

// Registers TOrganizacje and the picker TOrganizacjeLW by name.
void RegisterOrganisationForms();

}  // namespace olvex
