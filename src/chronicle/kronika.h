#pragma once
#include <QObject>

#include "forms/dictforms.h"
#include "forms/recorddialogs.h"

class QAction;
class QToolButton;

namespace olvex {

class Dataset;
class DbDateEdit;
class DbLineEdit;
class DbMemo;

// The chronicle's data: every event, unordered (the window sorts). A new event is dated
// today; it has no number.
class TdmfKronika : public QObject {
    Q_OBJECT
public:
    explicit TdmfKronika(QObject* owner = nullptr);
    Dataset* qryWP;
    void qryWPAfterInsert(Dataset& ds);
};

// "Kronika Parafii": the events by date, added and changed in TKronikaPoz, with the print
// of the chosen event and of the whole chronicle in a drop-down.
class TKronika : public TbcDictT2 {
    Q_OBJECT
public:
    explicit TKronika(QWidget* parent = nullptr);
    TdmfKronika* dmfKronika;
    QAction* actWydWybranegoWydarz;
    QAction* actWydCalejKroniki;
    QToolButton* tlbtnPrint;
};

// "Wydarzenie": the title and the date side by side, the description below.
class TKronikaPoz : public TbcDictItem {
    Q_OBJECT
public:
    TKronikaPoz(Dataset* events, QWidget* owner = nullptr);
    DbDateEdit* edtData;
    DbLineEdit* edtTytul;
    DbMemo* memOpis;
};

// Registers the chronicle window and its two prints.
void RegisterChronicleForms();

}  // namespace olvex
