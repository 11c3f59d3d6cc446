#pragma once
#include <QDialog>
#include <QPointer>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/dataset/dataset.h"
#include "forms/recordlink.h"

class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QTabWidget;
class QWidget;

namespace olvex {

class DataAware;

// A field shown for information: read-only, in the tool-tip colours.
void SetReadOnlyLook(QWidget* control);

// The kinds of data-aware control an entry field can be.
enum class TFieldKind {
    Edit,    // one line of text or a number
    Spin,    // a whole number stepped with the arrows (a year)
    Date,    // a date; Ctrl+E or an empty text clears it
    Lookup,  // a drop-down of a dictionary (key and text); Ctrl+E empties it
    Combo,   // a drop-down that also takes typed text
    Memo,    // several lines, with a vertical scroll bar
    Check,   // a check box; the caption is its own text
    DateTime,  // a day and an hour over one time stamp (DbDateTimeEdit)
    Number,  // a number in the Polish form, shown as its display format has it (money)
    Time,    // the hour of a time stamp (HH:mm); the day stays (beside a Date of the same field)
    Radio,   // a group of radio buttons, one per choice; the caption is the group's title
};

// One button of a Radio field: its text and the value it stores.
struct TChoice {
    const char* caption;  // "&Kobieta"
    const char* value;    // "K"
};

// A small button beside a field that does something with the field's text (writes to the
// address, opens the page).
struct TFieldButton {
    const char* name = "";  // "btnEmail"; empty: no button
    const char* text = "";  // "@"
    const char* hint = "";
    bool (*run)(const QString& fieldText) = nullptr;  // SendMail, BrowseURL
};

// Where a declared control is also kept: a member of the window that names it
// (.keep = edtNazwisko), for the window's own code and its callers.
class TKeep {
public:
    TKeep() = default;
    template <typename Control>
    TKeep(Control*& member)  // NOLINT: implicit, so that a row reads .keep = edtNazwisko
        : m_slot(&member), m_set([](void* slot, QObject* made) {
              *static_cast<Control**>(slot) = dynamic_cast<Control*>(made);
              Q_ASSERT(*static_cast<Control**>(slot));  // the member's type is the control's
          })
    {
    }
    void operator()(QObject* made) const
    {
        if (m_set)
            m_set(m_slot, made);
    }

private:
    void* m_slot = nullptr;
    void (*m_set)(void* slot, QObject* made) = nullptr;
};

// A container a field table fills: a tab control, a tab of one, or a group box, each with a
// grid of its own. Declared before the fields that name it (.box = "grpDokument").
enum class TBoxKind {
    Tabs,   // a tab control, placed like a field
    Tab,    // a tab of the tab control named by in; the caption is the tab's text
    Group,  // a titled group box, placed like a field
};

struct TEntryBox {
    const char* name;     // the container's object name: "pgcMain", "pgPodst", "grpDokument"
    const char* caption;  // the tab's text, the group's title
    TBoxKind kind;
    const char* in = "";  // the box it stands in (a Tab: its tab control); empty: the window's grid
    int row = 0;          // where it stands in that box's grid (not for a Tab)
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};

// The rows a Lookup field offers: a list of keys and texts, bound with the window. Lists of
// the dictionaries are shared by every window and opened once; a list of the window's own
// module is read anew each time the window is bound.
struct TLookupList {
    // Finds the list: the dictionaries' query of that name (DictionaryList, src/dict), or
    // when null the dataset of that object name in the window's module.
    Dataset* (*source)(const QString& query) = nullptr;
    const char* query = "";   // "qryKaplaniParafii"
    const char* key = "";     // the field stored: "KAP_ID"
    const char* text = "";    // the field shown: "KAP_NAZWA"
    const char* order = "";   // the rows' order: "kap_lp"
    bool activeOnly = true;   // active entries only (the f_aktualny parameters); false: all
};

// The texts a Combo field offers, read when the window shows and again each time the list
// drops down (another window may have added one meanwhile). record: the window's dataset.
using TNameList = QStringList (*)(Dataset* record);

// One field of an entry window, declared once: the control is created, named, bound to its
// field when the window is bound to its dataset, and laid out in the window's grid with its
// label in the column before it. A Lookup field names its list, a Combo field its texts.
struct TEntryField {
    const char* name;     // the control's object name: "edtRok"
    const char* caption;  // the label, "Rok:"; empty: none
    const char* field;    // the dataset field: "CH_ROK"
    TFieldKind kind;
    const char* hint = "";  // the tool tip; empty: none
    int row = 0;
    int column = 1;  // of the control; the label is in the column before
    int span = 1;
    bool displayOnly = false;  // read-only, in the tool-tip colours
    const TLookupList* lookup = nullptr;  // Lookup: the rows offered
    TNameList names = nullptr;            // Combo: the texts offered
    const char* box = "";                 // the declared box whose grid it is in; empty: the window's
    TKeep keep = {};                      // the member that also holds the control
    std::vector<TChoice> choices = {};    // Radio: its buttons
    TFieldButton button = {};             // a button beside it, in the next column
    bool ctrlEEmpties = true;             // Date: false, Ctrl+E leaves the date as it is
};

// The link of an entry window to a record of another list, declared once: the picker and
// clear buttons (TRecordLink) placed in the window's grid, bound with the window.
struct TEntryLink {
    const char* name;  // "btnOjciec"
    const TLinkKind* kind;
    const char* linkField;  // "CH_OJCIEC_O_ID"
    std::vector<TPickerCopy> copies;
    int row;
    int column;
    // A link that shows the linked record itself: the fields its edits show (with their
    // widths), a label before it and the columns it spans.
    std::vector<std::pair<QString, int>> shown = {};
    const char* caption = "";
    int span = 1;
    const char* pickHint = "";   // empty: the kind's
    const char* clearHint = "";  // empty: the kind's
    bool typed = false;          // its first edit also takes typing (a postal code)
    const char* box = "";
    TKeep keep = {};
};

// A modal dialog that edits the current record of a dataset it does not own (a list's
// dataset, or the caller's): the data controls of the descendant in pnlClient, and a bottom
// panel with "&Zapisz" (result Accepted, the record saved first) and "&Anuluj" (result
// Rejected). When the save fails the dialog stays open with the typed values (the failure
// has been shown); closing in any other way, or destroying the dialog, cancels a pending
// edit or insert.
class TbcRecordDialog : public QDialog {
    Q_OBJECT
public:
    ~TbcRecordDialog() override;

    // For showing a record without changing it: "&Zapisz" is hidden, "&Anuluj" becomes
    // "Zamknij" (which drops anything typed) and every declared field gets the read-only look.
    virtual void SetViewOnly();
    // Stores the caller's data module (for the descendant's own queries), makes the dataset
    // the dialog's and binds the declared fields with their lists. A descendant with
    // behaviour of its own (a panel following the entry) adds it here, calling the base first.
    virtual void BindToDataSet(QObject* context, Dataset* dataset);
    // dsMain alone, for dialogs that bind their controls themselves.
    void SetDataSet(Dataset* dataset) { m_dataset = dataset; }
    Dataset* DataSet() const { return m_dataset; }
    QObject* Context() const { return m_context; }

    QWidget* pnlClient;  // the descendant's controls
    QWidget* pnlBottom;
    QPushButton* btnZapisz;
    QPushButton* btnAnuluj;
    QPushButton* btnHistoriaZmian;  // "Historia zmian" of the entry, for an administrator

    void done(int result) override;

    // Creates the declared fields and links in pnlClient's grid (FieldGrid), or in the grid
    // of a frame inside pnlClient (a group of fields of one party).
    void AddFields(std::initializer_list<TEntryField> fields, QGridLayout* into = nullptr);
    void AddLinks(const std::vector<TEntryLink>& links, QGridLayout* into = nullptr);
    // Creates the declared tab controls, tabs and group boxes, in order (a box stands in one
    // declared before it).
    void AddBoxes(std::initializer_list<TEntryBox> boxes);
    // The grid of a declared box (empty name: the window's grid); its tab control for Tabs.
    QGridLayout* BoxGrid(const char* name);
    QTabWidget* Tabs(const char* name) const;
    QGridLayout* FieldGrid();
    // A declared control by its object name; null when there is none of that type.
    template <typename Control>
    Control* Field(const char* name) const
    {
        return findChild<Control*>(QString::fromLatin1(name));
    }

protected:
    explicit TbcRecordDialog(QWidget* owner = nullptr);
    // The hints of "&Zapisz" and "&Anuluj" ("Zapisz zmiany i zamknij formularz", ...).
    void SetButtonHints();
    QHBoxLayout* m_bottomLayout;

private:
    QPointer<QObject> m_context;
    QPointer<Dataset> m_dataset;
    QGridLayout* m_grid = nullptr;
    struct Declared {
        QWidget* widget;
        DataAware* control;  // null for a control that binds several (DbDateTimeEdit)
        QString field;
        const TLookupList* lookup;
        TNameList names;
    };
    QWidget* BoxWidget(const char* name) const;
    // Gives the focus to the control that edits the field (a link: its pick button).
    void FocusField(const QString& field);
    void BindLookup(const Declared& declared);
    void FillNames(const Declared& declared);
    std::vector<Declared> m_fields;
    std::vector<TRecordLink*> m_links;
    std::vector<std::pair<QString, QWidget*>> m_boxes;  // by object name, with its grid's owner
};

// The item dialog of a TbcDictT2 list: edits the current record of the list's dataset.
class TbcDictItem : public TbcRecordDialog {
    Q_OBJECT
public:
    explicit TbcDictItem(QWidget* owner = nullptr);
};

// The base of the small dialogs that edit one record of a dataset belonging to the calling
// window (grades, lessons, participants). The caller puts its dataset into insert or edit,
// creates the dialog, calls BindToDataSet with its data module and the dataset, shows it
// modally and afterwards reads the record again.
class TbcDbDialogT1 : public TbcRecordDialog {
    Q_OBJECT
public:
    explicit TbcDbDialogT1(QWidget* owner = nullptr);
};

}  // namespace olvex
