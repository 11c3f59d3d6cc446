#pragma once
#include <QObject>

#include "forms/dictforms.h"
#include "forms/recorddialogs.h"

class QAction;
class QLabel;
class QPushButton;
class QToolBar;

namespace olvex {

class Dataset;
class DbGrid;

// The Sunday count's data: the counting days with their totals and rates (qryLW), and the
// Masses of the current day (qryMLW, detail of qryLW). A new day is the last Sunday; a new
// Mass is at the parish's main church with nobody counted yet.
class TdmfLiczenieWiernych : public QObject {
    Q_OBJECT
public:
    explicit TdmfLiczenieWiernych(QObject* owner = nullptr);
    Dataset* qryLW;
    Dataset* qryMLW;
    Dataset* qryKoscioly;  // the active churches of the parish, for the drop-down
};

// "Liczenie wiernych": the history of counting days with their totals and the two rates,
// each day added and changed in TLiczenieWiernychDzien; below it the Masses of the chosen
// day, each in TLiczenieWiernychMsza; the print of the chosen day.
class TLiczenieWiernych : public TbcDictT2 {
    Q_OBJECT
public:
    explicit TLiczenieWiernych(QWidget* parent = nullptr);

    TdmfLiczenieWiernych* dmf;
    DbGrid* grdMsze = nullptr;
    QToolBar* tlbrMsze = nullptr;
    QAction* actDodajMsze = nullptr;
    QAction* actPoprawMsze = nullptr;
    QAction* actUsunMsze = nullptr;
    QAction* actDrukujDzien = nullptr;
    QLabel* lblRazem = nullptr;  // the day's totals and rates

    void DodajMsze();
    void PoprawMsze();
    void UpdateActions() override;

private:
    void runMassDialog(bool insert);
    void showTotals();
};

// "Dzień liczenia wiernych": the Sunday, the number obliged to attend with the hint
// computed from the card index, and notes.
class TLiczenieWiernychDzien : public TbcDictItem {
    Q_OBJECT
public:
    TLiczenieWiernychDzien(Dataset* days, QWidget* owner = nullptr);
    QLabel* lblPodpowiedz;
    QPushButton* btnPodpowiedz;  // puts the hint into the field

private:
    void showHint();
    qint64 m_hint = -1;
};

// "Msza": the church, the hour and the four counts.
class TLiczenieWiernychMsza : public TbcDbDialogT1 {
    Q_OBJECT
public:
    explicit TLiczenieWiernychMsza(QWidget* owner = nullptr);
};

}  // namespace olvex
