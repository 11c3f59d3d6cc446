#pragma once
#include "forms/register.h"

class QAction;

class QPushButton;

namespace olvex {

class TdmfKOchrzczonych;
class TAdnotacjePanel;

// "Księga Ochrzczonych": the list of every baptism, in year-and-number order.
class TKOchrzczonych : public TbcKsiega {
    Q_OBJECT
public:
    explicit TKOchrzczonych(QWidget* parent = nullptr);
    TdmfKOchrzczonych* dmfKOchrzczonych;
    QAction* actSkrWykazAktow;
    QAction* actRocznikKsOch;
    QAction* actSwiadectwoChrztu;
};

// "Pozycja Księgi Ochrzczonych": one baptism, with the baptised, the parents and the
// godparents chosen through the person picker.
class TKOchrzczonychPoz : public TbcKsiegaPozycja {
    Q_OBJECT
public:
    explicit TKOchrzczonychPoz(QWidget* owner = nullptr);
    void BindToDataSet(QObject* module, Dataset* dataset) override;
    TAdnotacjePanel* pnlAdnotacje;
    QPushButton* btnSwiadectwo;
};

}  // namespace olvex
