#pragma once
#include "forms/register.h"

class QAction;

namespace olvex {

class TdmfKBierzmowanych;

// "Księga Bierzmowanych": every confirmation, in year-and-number order.
class TKBierzmowanych : public TbcKsiega {
    Q_OBJECT
public:
    explicit TKBierzmowanych(QWidget* parent = nullptr);
    TdmfKBierzmowanych* dmfKBierzmowanych;
    QAction* actSkrWykAktow;
    QAction* actWybranyRocznik;
};

// "Pozycja Księgi Bierzmowanych": one confirmation, with the confirmed person's birth and
// baptism shown for checking, the witness, and the minister typed or taken from the priests.
class TKBierzmowanychPoz : public TbcKsiegaPozycja {
    Q_OBJECT
public:
    explicit TKBierzmowanychPoz(QWidget* owner = nullptr);
    // A saved entry, new or with other persons, tells of each person for whom no margin note and
    // no notice could be made.
    void done(int result) override;
};

}  // namespace olvex
