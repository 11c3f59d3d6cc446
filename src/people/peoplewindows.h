#pragma once
#include <QPointer>
#include <QString>
#include <QVariant>

#include "forms/dictforms.h"
#include "forms/pickers.h"
#include "forms/recorddialogs.h"

class QAction;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace olvex {

class DbCheckBox;
class DbGrid;
class DbComboEdit;
class DbDateEdit;
class DbLineEdit;
class DbLookupCombo;
class DbMemo;
class DbRadioGroup;
class TdmfOsoby;

// Persons: the card index as a list; a person is added or changed in TOsoba. The window
// owns its own data module.
class TOsoby : public TbcDictT2 {
    Q_OBJECT
public:
    explicit TOsoby(QWidget* parent = nullptr);
    TdmfOsoby* dmfOsoby;
    QAction* actWydrukOsoby;  // "&Wydruk informacji o osobie"
    QAction* actDaneOsoby;      // "&Dane osoby (RODO)…": the data report
    QAction* actUsunDaneOsoby;  // "&Usuń dane osoby…": erasure, or restriction
    QAction* actKontaktyBezZgody;  // "Pokaż dane &kontaktowe bez zgody" (checkable, off)
    // Erases the current person's data after the confirmation naming what goes, or restricts
    // them and says why when a sacramental register names the person.
    void UsunDaneOsoby();
};

// Families: the list; a family is added or changed in TRodzina. activeOnly: only the
// families still in the parish (the picker).
class TRodziny : public TbcDictT2 {
    Q_OBJECT
public:
    explicit TRodziny(QWidget* parent = nullptr, bool activeOnly = false);
    TdmfOsoby* dmfOsoby;
};

// The pickers of persons and of families (families still in the parish only).
TbcPicker* CreateOsobyLW(QWidget* owner = nullptr);
TbcPicker* CreateRodzinyLW(QWidget* owner = nullptr);

// The person dialog over the current record of a persons window's qryOsoby.
class TOsoba : public TbcDictItem {
    Q_OBJECT
public:
    TOsoba(TdmfOsoby* module, QWidget* owner = nullptr);

    QTabWidget* pgcMain;
    QTabWidget* pgcWydarzenia;
    DbGrid* grdAdnotacje;      // the margin notes of the person's baptism entries
    Dataset* qryAdnotacje;
    QPushButton* btnDrukuj;
    QPushButton* btnSwiadectwa;  // the person's entries with their certificates

    DbLineEdit* edtNazwisko;
    DbLineEdit* edtImie1;
    DbLineEdit* edtImie2;
    DbLineEdit* edtImie3;
    DbLineEdit* edtNazwiskoRodowe;
    DbDateEdit* edtDataUr;
    DbLineEdit* edtMiejsceUr;
    DbLineEdit* edtPesel;
    DbLookupCombo* cbxObywatelstwo;
    DbCheckBox* chkParafianin;
    DbCheckBox* chkZyje;
    DbCheckBox* chkZgodaKontakt;  // consent to keep telephone, mobile and e-mail
    DbDateEdit* dtpZgodaKontakt;
    QLabel* lblOgraniczenie;      // shown for a restricted person
    DbLookupCombo* cbxDokTozsamosci;
    DbLineEdit* edtDokNr;
    DbLineEdit* edtDokMiejsce;
    DbDateEdit* edtDokData;

    DbComboEdit* cbxMiejscowosc;
    DbComboEdit* cbxUlica;
    DbLineEdit* edtNrDomu;
    DbLineEdit* edtNrLokalu;
    DbLookupCombo* cbxPanstwo;
    DbLookupCombo* cbxWojewodztwo;
    DbLineEdit* edtPoczta;
    DbLineEdit* edtKodPocztowy;
    TRecordLink* pckPoczta;
    DbLineEdit* edtTelefon;
    DbLineEdit* edtTelKom;
    DbLineEdit* edtEmail;
    QToolButton* btnEmail;
    DbLineEdit* edtTytul;

    DbLookupCombo* cbxWyznanie;
    DbLookupCombo* cbxStanCywilny;
    DbLookupCombo* cbxZaangazowanie;
    DbLookupCombo* cbxPraktykowanie;
    DbLookupCombo* cbxZawod;
    DbLookupCombo* cbxWyksztalcenie;
    DbLookupCombo* cbxStatus;
    DbLookupCombo* cbxRola;
    TRecordLink* pckMiejscePracy;
    TRecordLink* pckAktParafia;
    TRecordLink* pckPrzybylParafia;
    DbRadioGroup* rgrPlec;
    TRecordLink* pckRodzina;

    DbMemo* memUwagi;

    // Leaving the surname: copied into the surname at birth when that is empty.
    void edtNazwiskoExit();
    // "&Drukuj": the person card of the current person.
    void btnDrukujClick();

    // A save given up for a person already in the card index closes the dialog on that person.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TdmfOsoby* m_module;
};

// The family dialog over the current record of a families window's qryRodziny.
class TRodzina : public TbcDictItem {
    Q_OBJECT
public:
    TRodzina(TdmfOsoby* module, QWidget* owner = nullptr);

    DbLineEdit* edtNazwisko;
    DbCheckBox* chkWParafii;
    DbCheckBox* chkKoleda;
    DbLookupCombo* cbxStatus;
    DbLookupCombo* cbxStopa;
    DbLookupCombo* cbxMiejscowosc;
    DbLookupCombo* cbxUlica;
    DbLineEdit* edtNrDomu;
    DbLineEdit* edtNrLokalu;
    DbLineEdit* edtPoczta;
    DbLineEdit* edtKodPocztowy;
    TRecordLink* pckPoczta;
    DbLineEdit* edtTelefon;
    DbLineEdit* edtTelKom;
    DbLineEdit* edtEmail;
    QToolButton* btnEmail;
    DbLookupCombo* cbxWojewodztwo;
    TRecordLink* pckUsc;
    DbDateEdit* edtDataSlubu;
    DbLookupCombo* cbxRodzajSlubu;
    TRecordLink* pckParafia;
    DbMemo* memUwagi;

    // The marriage date is enabled only while a kind of marriage is chosen.
    void UpdateControls();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TdmfOsoby* m_module;
    Dataset* m_streets;
};

// Registers the persons, families and organisations windows and their pickers by name.
void RegisterPeopleForms();

}  // namespace olvex
