#pragma once
#include "forms/register.h"

class QAction;

namespace olvex {

class TdmfKZapowiedzi;

// "Księga Zapowiedzi": every couple whose banns are announced, in year-and-number order.
class TKZapowiedzi : public TbcKsiega {
    Q_OBJECT
public:
    explicit TKZapowiedzi(QWidget* parent = nullptr);
    TdmfKZapowiedzi* dmfKZapowiedzi;
    QAction* actSkrWykAktow;
    QAction* actGablota;
};

// "Pozycja Księgi Zapowiedzi": the groom and the bride side by side, each chosen through the
// person picker with the civil status and parish of that moment, the civil permission, the
// announcement and wedding dates.
class TKZapowiedziPoz : public TbcKsiegaPozycja {
    Q_OBJECT
public:
    explicit TKZapowiedziPoz(QWidget* owner = nullptr);
};

}  // namespace olvex
