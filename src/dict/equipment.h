#pragma once
#include <QString>

#include "forms/dictforms.h"

class QToolButton;

namespace olvex {

class DbCheckBox;
class DbLineEdit;
class DbLookupCombo;
class DbMemo;

// The default code of an equipment type made from its name: the letters a to z raised to
// capitals (letters with diacritics keep their case), the name split into words at
// blanks, commas and semicolons except inside a stretch in single or double quotes (which
// stays in its word with the quotes), empty pieces dropped, the words joined with "." and
// the whole cut to 24 characters. "łóżko szpitalne" gives "łóżKO.SZPITALNE".
QString DefaultTypeCode(const QString& name);

// Groups of equipment types: a read-only list with a details panel beside it, and the
// types of the current group ("Typy wyposażenia", while the groups are browsing).
class TGrpTpWps : public TbcDictT1 {
    Q_OBJECT
public:
    explicit TGrpTpWps(QWidget* parent = nullptr);

    DbLineEdit* edtNazwa;
    DbCheckBox* chkAktualna;
    DbMemo* memOpis;
    QAction* actTypyWps;

    void actTypyWpsExecute();
};

// The equipment types of one group (a detail of the groups' dataset): a read-only list
// with a details panel; shown modally from the groups window (RunTypesOfGroup).
class TTpWps : public TbcDictT1 {
    Q_OBJECT
public:
    explicit TTpWps(Dataset* groups, QWidget* parent = nullptr);

    DbLineEdit* edtNazwa;
    DbLineEdit* edtKod;
    QToolButton* btnDomyslnyKod;
    DbLookupCombo* cbxGrupa;
    DbCheckBox* chkAktualny;
    DbMemo* memOpis;

    // Puts the type into edit and gives it the default code of the name in the name field.
    void btnDomyslnyKodClick();
};

// Shows the types of the current group of the groups' dataset, modally.
void RunTypesOfGroup(Dataset* groups, QWidget* owner);

}  // namespace olvex
