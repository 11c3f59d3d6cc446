#pragma once
#include "forms/register.h"

class QAction;

namespace olvex {

class TdmfKZmarlych;

// "Księga Zmarłych": the list of every death, in year-and-number order.
class TKZmarlych : public TbcKsiega {
    Q_OBJECT
public:
    explicit TKZmarlych(QWidget* parent = nullptr);
    TdmfKZmarlych* dmfKZmarlych;
    QAction* actSkrWykAktow;
    QAction* actRocznikKsZm;
    // "Grób…": the burial of the current death in a grave of the parish cemetery (the
    // cemetery's window, asked for by name); enabled while the entry names a resting place.
    QAction* actGrob = nullptr;
    void UpdateActions() override;
};

// "Pozycja Księgi Zmarłych": one death, with the deceased chosen through the person picker,
// the death-certificate office through the office picker and the funeral's day and hour.
class TKZmarlychPoz : public TbcKsiegaPozycja {
    Q_OBJECT
public:
    explicit TKZmarlychPoz(QWidget* owner = nullptr);
};

}  // namespace olvex
