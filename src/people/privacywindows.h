#pragma once
#include <QObject>

#include "forms/dictforms.h"
#include "forms/recorddialogs.h"

class QAction;

namespace olvex {

class DbDateEdit;
class DbLineEdit;
class DbMemo;
class DbRadioGroup;
class TRecordLink;

// The requests of persons about their data (wnioski_ochrony_danych), the overdue ones (no
// answer a month after receiving) first and marked, then the newest.
class TdmfWnioski : public QObject {
    Q_OBJECT
public:
    explicit TdmfWnioski(QObject* parent = nullptr);
    Dataset* qryWnioski;
    Dataset* qryUstawienia;  // the one row of ustawienia_ochrony_danych
    static const QStringList& Columns();
};

// "Wnioski o dane osobowe": the list; a request is added or answered in TWniosekOchronyDanych.
class TWnioskiOchronyDanych : public TbcDictT2 {
    Q_OBJECT
public:
    explicit TWnioskiOchronyDanych(QWidget* parent = nullptr);
    TdmfWnioski* dmfWnioski;
    QAction* actUstawienia;  // "&Ustawienia ochrony danych…"
};

// "Ustawienia ochrony danych": the controller and the inspector the data report names, and
// the years after which the review proposes an unchanged person.
class TUstawieniaOchronyDanych : public TbcDbDialogT1 {
    Q_OBJECT
public:
    explicit TUstawieniaOchronyDanych(QWidget* owner = nullptr);
};

// One request: received, the person, the kind, how and when it was answered, the note.
class TWniosekOchronyDanych : public TbcDictItem {
    Q_OBJECT
public:
    TWniosekOchronyDanych(TdmfWnioski* module, QWidget* owner = nullptr);
    DbDateEdit* dtpData;
    TRecordLink* lnkOsoba;
    DbRadioGroup* rgRodzaj;
    DbLineEdit* edtOdpowiedz;
    DbDateEdit* dtpDataOdp;
    DbMemo* memUwagi;
};

void RegisterPrivacyForms();

}  // namespace olvex
