#pragma once
#include "forms/register.h"

class QAction;
class QGridLayout;

namespace olvex {

class DbDateEdit;
class DbLineEdit;
class DbLookupCombo;
class DbMemo;
class TdmfKOchrzczonych;

// "Księga Ochrzczonych": the list of every baptism, in year-and-number order.
class TKOchrzczonych : public TbcKsiega {
    Q_OBJECT
public:
    explicit TKOchrzczonych(QWidget* parent = nullptr);
    TdmfKOchrzczonych* dmfKOchrzczonych;
    QAction* actSkrWykazAktow;
    QAction* actRocznikKsOch;
};

// "Pozycja Księgi Ochrzczonych": one baptism, with the baptised, the parents and the
// godparents chosen through the person picker.
class TKOchrzczonychPoz : public TbcKsiegaPozycja {
    Q_OBJECT
public:
    explicit TKOchrzczonychPoz(QWidget* owner = nullptr);
    void BindDataSet(QObject* module, Dataset* dataset) override;

    DbLineEdit* edtRok;
    DbLineEdit* edtLp;
    DbDateEdit* edtData;
    DbLookupCombo* cbxKaplan;
    DbLookupCombo* cbxMiejsce;
    DbLineEdit* edtNazwisko;
    DbLineEdit* edtImie1;
    DbLineEdit* edtImie2;
    DbLineEdit* edtAktUrDt;
    DbLineEdit* edtAktUrNr;
    DbLineEdit* edtUsc;
    DbLineEdit* edtOjciec;
    DbLineEdit* edtMatka;
    DbLineEdit* edtOjciecCh;
    DbLineEdit* edtMatkaCh;
    DbMemo* edtUwagi;
    TPersonLink* btnOchrzczony = nullptr;
    TPersonLink* btnOjciec = nullptr;
    TPersonLink* btnMatka = nullptr;
    TPersonLink* btnOjciecCh = nullptr;
    TPersonLink* btnMatkaCh = nullptr;

private:
    QGridLayout* m_grid;
};

}  // namespace olvex
