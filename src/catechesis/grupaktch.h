#pragma once
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "forms/dictforms.h"
#include "forms/listwindow.h"
#include "forms/pickers.h"
#include "forms/recorddialogs.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace olvex {

class TdmfKtch;
class TdmfGrKtch1;
class DbComboEdit;

// What tells the two kinds of catechesis group apart: the kind, the names and captions of
// their picker and group window, and the print windows of the group window. Everything
// else is the same window.
struct TKtchKindSpec {
    int kind;
    const char* pickerName;     // "TGkIkLW"
    const char* pickerCaption;  // "Grupy katechetyczne - PRZYGOTOWANIE DO PIERWSZEJ KOMUNII"
    const char* windowName;     // "TGrupaKtchIK"
    const char* windowCaption;  // "Grupa katechetyczna - PRZYGOTOWANIE DO PIERWSZEJ KOMUNII"
    const char* participantsPrintCaption;  // the first entry of the participants' print menu
    const char* lessonsPrint;       // "TprtGrpKtchIkLstLekcji"
    const char* participantsPrint;  // "TprtGrpKtchIkListaUczestnikow"
    const char* gradesPrint;        // "TprtGrpKtchIkOcenyFrekw"
};
const TKtchKindSpec& FirstCommunionGroups();
const TKtchKindSpec& ConfirmationGroups();

// The groups of one kind as a list: newest founding first, in the order read.
class TbcGkList : public TbcDictT2 {
    Q_OBJECT
public:
    explicit TbcGkList(int kind, QWidget* parent = nullptr);
    TdmfKtch* dmfKtch;

protected:
    void FormShow() override;
};

// The group picker of one kind: choosing a group (also on an empty list: no group) closes
// it; groups are added, changed and deleted here.
class TbcGkLW : public TbcPicker {
    Q_OBJECT
public:
    TbcGkLW(const TKtchKindSpec& spec, QWidget* owner = nullptr);
    TbcGkList* GroupList() const { return m_list; }
    // The chosen group's key; 0 with none (an empty list).
    int ChosenId() const;

private:
    TbcGkList* m_list;
};

// "Grupa katechetyczna": a group's name, leader, dates, active flag and note.
class TbcGkPoz : public TbcDictItem {
    Q_OBJECT
public:
    TbcGkPoz(Dataset* groups, QWidget* owner = nullptr);
    DbComboEdit* cbxProwadzacy;
};

// One tab of the group window: a list with its own tool bar, ordered by its first column
// when first shown. Its keys work while the focus is in the tab, so that the tab behind
// never acts.
class TKtchTab : public TbcListWindow {
    Q_OBJECT
public:
    explicit TKtchTab(const QString& menuCaption, QWidget* parent = nullptr);

protected:
    void FormShow() override;
};

// The window of one catechesis group: the group above (read only), its participants and
// its lessons on two tabs, each with its tool bar. Several may be open at once, each over
// a data module of its own.
class TbcGrupaKtch : public QWidget {
    Q_OBJECT
public:
    TbcGrupaKtch(const TKtchKindSpec& spec, int groupId, QWidget* parent = nullptr);
    const TKtchKindSpec& Spec() const { return m_spec; }

    TdmfGrKtch1* dmfGrKtch1;
    QTabWidget* pgcMain;
    TKtchTab* tabUczestnicy;
    TKtchTab* tabLekcje;
    QAction* actListaObecnosci;
    QToolButton* btnWydrukUczestnikow;
    QToolButton* btnWydrukLekcji;
    QAction* actPrtListaUczestnikow;
    QAction* actPrtOcenyFrekwencje;
    QAction* actPrtListaLekcji;

    // The commands of the tabs.
    void DodajUczestnika();
    void PoprawUczestnika();
    void DodajLekcje();
    void PoprawLekcje();
    void ListaObecnosci();
    // A print of the group (by the print window's registered name); nothing without a group.
    void Print(const char* printName);

private:
    const TKtchKindSpec& m_spec;
};

// "Lekcja": a lesson's day, start and end hour, room, topic, leader and whether it was held.
class TLekcja : public TbcDbDialogT1 {
    Q_OBJECT
public:
    explicit TLekcja(QWidget* owner = nullptr);
};

// "Uczestnik katechezy": the participant (chosen through the person picker), the final
// grade with the mean of the grades, the attendance rate worked out on request, the note.
class TUczestnikKtch : public TbcDbDialogT1 {
    Q_OBJECT
public:
    explicit TUczestnikKtch(QWidget* owner = nullptr);

    QPushButton* btnUczestnik;
    QPushButton* btnSrednia;
    QLineEdit* edtSrednia;  // hidden until the mean is first asked for
    QPushButton* btnFrekwencja;

    void WybierzOsobe();
    void WyliczSrednia();
    void WyliczFrekwencje();
};

// "Ocena": a grade given at a lesson and what it was given for.
class TOcena : public TbcDbDialogT1 {
    Q_OBJECT
public:
    explicit TOcena(QWidget* owner = nullptr);
};

// "Lista obecności oraz oceny ": the attendance list of the current lesson (completed with
// the participants it lacks when the window opens) and the grades of the current row.
class TListaObecnosci : public QDialog {
    Q_OBJECT
public:
    TListaObecnosci(TdmfGrKtch1* module, QWidget* owner = nullptr);
    ~TListaObecnosci() override;

    TbcListWindow* lstObecnosci;
    TbcListWindow* lstOceny;
    QAction* actUstawAktywny;
    QPushButton* btnZamknij;

    // Present becomes absent and the other way round; saved on leaving the row.
    void UstawAktywny();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void runGradeDialog(bool insert);
    QPointer<TdmfGrKtch1> m_module;
    bool m_filled = false;
};

}  // namespace olvex
