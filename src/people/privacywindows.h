#pragma once
#include <QObject>

#include <optional>

#include "forms/dictforms.h"
#include "forms/listwindow.h"
#include "forms/recorddialogs.h"
#include "people/privacy.h"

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
    QAction* actPrzeglad;    // "&Przegląd kartoteki osób…"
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

// "Usuń dane osoby…" of a person: the erasure the church's way, the question naming what goes
// (or the plain reason it is refused and the person restricted instead). The kind done, none
// when the user said no.
std::optional<privacy::ErasurePlan::Kind> EraseOnRequest(int personId);

// "Przegląd kartoteki osób": the persons the parish may no longer need (unchanged for the
// settings' years, or with contact data but no consent, see privacy::ReviewList), each to be
// erased or kept. The views and commands are the rows of the tables in privacywindows.cpp.
class TPrzegladKartotekiOsob : public TbcListWindow {
    Q_OBJECT
public:
    explicit TPrzegladKartotekiOsob(QWidget* parent = nullptr);
    // Shows the list anew as of today.
    void ShowList(privacy::ReviewList list);
    privacy::ReviewList List() const { return m_list; }
    void UsunDaneOsoby();
    void Zachowaj();
    void UpdateActions() override;

    QAction* actBezZmian = nullptr;         // the view of unchanged persons
    QAction* actKontaktyBezZgody = nullptr;  // the view of contact data without consent
    QAction* actUsunDaneOsoby = nullptr;
    QAction* actZachowaj = nullptr;
    QAction* actDaneOsoby = nullptr;

private:
    int currentPerson() const;
    Dataset* qryPrzeglad = nullptr;
    privacy::ReviewList m_list = privacy::ReviewList::Unchanged;
};

void RegisterPrivacyForms();

}  // namespace olvex
