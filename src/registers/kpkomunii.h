#pragma once
#include "forms/register.h"

class QAction;

namespace olvex {

class DbCheckBox;
class TdmfKPKomunii;

// "Księga Pierwszych Komunii": every child of the register, in year-and-number order.
class TKPKomunii : public TbcKsiega {
    Q_OBJECT
public:
    explicit TKPKomunii(QWidget* parent = nullptr);
    TdmfKPKomunii* dmfKPKomunii;
    QAction* actWydLstPrzystepujacych;
    QAction* actWydLstPrzygotowanych;
    QAction* actWydLstDzIK;
};

// "Pozycja Księgi Pierwszych Komunii": one child, with the birth and baptism shown for
// checking; the baptism certificate can be ticked only for a child baptised in another
// parish than the user's.
class TKPKomuniiPoz : public TbcKsiegaPozycja {
    Q_OBJECT
public:
    explicit TKPKomuniiPoz(QWidget* owner = nullptr);
    void BindToDataSet(QObject* module, Dataset* dataset) override;

private:
    // The certificate rule, run on every change of the record and when it is first shown.
    void dsMainDataChange();
};

}  // namespace olvex
