#pragma once
#include "forms/dictforms.h"
#include "forms/recorddialogs.h"

namespace olvex {

class DbCheckBox;
class DbLineEdit;

// Parishes: other parishes (where people were baptised, married, came from) and the
// user's own, marked "Nasza". A read-only list; a parish is added or changed in TParafia.
// As a picker (TParafieLW) it lists every parish, and callers read "p_id",
// "p_miejscowosc" and "p_wezwanie".
class TParafie : public TbcDictT2 {
    Q_OBJECT
public:
    explicit TParafie(QWidget* parent = nullptr);
};

// The item dialog of a parish: edits the current record of the dataset it is given.
class TParafia : public TbcDictItem {
    Q_OBJECT
public:
    explicit TParafia(Dataset* parishes, QWidget* owner = nullptr);

    DbLineEdit* edtMiejscowosc;
    DbLineEdit* edtWezwanie;
    DbLineEdit* edtDekanat;
    DbLineEdit* edtDiecezja;
    DbLineEdit* edtProboszcz;
    DbLineEdit* edtAdres;
    DbCheckBox* chkNasza;
    DbCheckBox* chkAktualna;
};

}  // namespace olvex
