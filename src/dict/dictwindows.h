#pragma once
#include <QString>
#include <QVariant>

#include "dict/catalogue.h"
#include "forms/dictforms.h"
#include "forms/pickers.h"
#include "forms/recorddialogs.h"

class QLabel;

namespace olvex {

class DbCheckBox;
class DbLineEdit;
class DbMemo;
class TdmfDict;

// Gives a list window what its catalogue row says: the registered name, caption, window
// menu, grid columns, key, active flag and "+"/"-" column, and the dataset.
void ConfigureDictList(TbcDictList& list, const TDictEntry& entry, Dataset* dataset);

// The window of a dictionary: the generic in-grid window for a plain row, the window of
// its own for the others. It works on a dataset of its own from the module (a dictionary
// under another follows master). Null for a dictionary whose window is another
// subsystem's.
TbcDictList* CreateDictList(const TDictEntry& entry, QWidget* parent = nullptr, Dataset* master = nullptr);
// By window name; null when the catalogue has no such window.
TbcDictList* CreateDictWindow(const QString& window, QWidget* parent = nullptr);

// A picker of the dictionary pickers (TUrzedyScLW, TUrzedyPocztoweLW, TTpWpsLW...);
// null for an unknown name.
TbcPicker* CreateDictPicker(const QString& picker, QWidget* owner = nullptr);

// Registers every dictionary window with the main menu's window registry, and the
// dictionary pickers as modal forms (their result: the chosen record's fields; their
// argument: the key to open on).
void RegisterDictForms();

// Localities of the parish: the in-grid dictionary with the streets of the current
// locality ("Ulice", enabled while the localities are browsing).
class TMiejscowosciParafii : public TbcDictT1 {
    Q_OBJECT
public:
    explicit TMiejscowosciParafii(QWidget* parent = nullptr);
    QAction* actUlice;
    void actUliceExecute();
};

// The streets of one locality: an in-grid dictionary shown modally, with "&Zakmnij".
class TUliceMiejscowParafii : public TbcDictDialog {
    Q_OBJECT
public:
    TUliceMiejscowParafii(Dataset* localities, QWidget* owner = nullptr);
    QPushButton* btnZamknij;
};

// Catechesis rooms: a read-only list; a room is added or changed in TLokaleKtchPoz.
class TLokaleKtch : public TbcDictT2 {
    Q_OBJECT
public:
    explicit TLokaleKtch(QWidget* parent = nullptr);
};

class TLokaleKtchPoz : public TbcDictItem {
    Q_OBJECT
public:
    TLokaleKtchPoz(Dataset* rooms, QWidget* owner = nullptr);
    DbLineEdit* edtNazwa;
    DbMemo* memOpis;
    DbCheckBox* chkAktualny;
};

}  // namespace olvex
