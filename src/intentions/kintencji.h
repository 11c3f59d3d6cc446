#pragma once
#include "forms/register.h"

#include <QVariant>
#include <QVariantMap>

class QAction;
class QPushButton;

namespace olvex {

class TdmfKIntencji;

// "Księga Intencji": every intention of the book, in year-and-number order, with the four
// intention prints in the print drop-down, the account per celebrant and the receipt.
class TKIntencji : public TbcKsiega {
    Q_OBJECT
public:
    explicit TKIntencji(QWidget* parent = nullptr);
    TdmfKIntencji* dmfKIntencji;
    QAction* actPrtKarteczkiInformacyjne;
    QAction* actPrtListaIntencji;
    QAction* actPrtOdNiedzDoNiedz;
    QAction* actPrtSkrLstIntencji;
    QAction* actPrtRozliczenie;
    QAction* actPrtPokwitowanie;
};

// "Pozycja Księgi Intencji": one intention, with the day and hour of its Mass, the priests
// and the person who ordered it (chosen through the person picker).
class TKIntencjiPoz : public TbcKsiegaPozycja {
    Q_OBJECT
public:
    explicit TKIntencjiPoz(QWidget* owner = nullptr);

    QPushButton* btnSeria;
    // "Seria…": a new series of this new intention, or the series it belongs to moved or
    // cancelled; what is saved closes the window.
    void OpenSeries();
    QVariant SavedSeries;  // the series saved, moved or cancelled from this window

private:
    QVariantMap SeriesValues() const;
};

}  // namespace olvex
