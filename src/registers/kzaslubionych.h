#pragma once
#include "forms/register.h"

class QAction;

namespace olvex {

class TdmfKZaslubionych;

// "Księga Zaślubionych": the list of every marriage, in year-and-number order, with the
// church documents issued shown as "+" or "-".
class TKZaslubionych : public TbcKsiega {
    Q_OBJECT
public:
    explicit TKZaslubionych(QWidget* parent = nullptr);
    TdmfKZaslubionych* dmfKZaslubionych;
    QAction* actSkrWykazAktow;
    QAction* actRocznikKsiegiZasl;
};

// "Pozycja Księgi Zaślubionych": one marriage, with the spouses and witnesses chosen
// through the person picker and the licence, protocol and "No temare" notice issued.
class TKZaslubionychPoz : public TbcKsiegaPozycja {
    Q_OBJECT
public:
    explicit TKZaslubionychPoz(QWidget* owner = nullptr);
    // A saved entry, new or with other persons, tells of each person for whom no margin note and
    // no notice could be made.
    void done(int result) override;
};

}  // namespace olvex
