#pragma once
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "core/dataset/dataset.h"
#include "core/dataset/datasetmodel.h"

namespace olvex {

// The catalogue of the simple dictionaries: one row per dictionary, from which the
// dictionary module builds its dataset and the generic in-grid window its grid. A
// dictionary whose window has behaviour of its own names its window kind; everything else
// about it is still read from its row.

// How a calculated display column is computed.
enum class TDictCalc {
    None,
    PlusMinus,  // "+" for a non-zero flag in source, "-" otherwise
    Head255,    // the first 255 characters of the text in source
};

// One column of a dictionary table (or a calculated column of its dataset).
struct TDictColumn {
    QString name = {};     // the column without its prefix ("kod" for upt_kod); a calculated
                           // column gives its whole name ("clc_f_nasza")
    FieldType type = FieldType::String;
    int size = 0;          // characters of a text column
    bool required = false;
    QString title = {};    // grid title and field caption
    bool visible = true;   // shown in the grid
    QString displayFormat = {};
    TDictCalc calc = TDictCalc::None;
    QString source = {};   // the column a calculated one is computed from (without prefix)
    int width = 0;         // grid width in pixels; 0: from the size
};

// The window that shows a dictionary.
enum class TDictWindowKind {
    InGrid,       // the generic in-grid dictionary window, nothing else
    Localities,   // in-grid, with the streets of the current locality
    Streets,      // in-grid, shown modally for one locality
    Groups,       // equipment groups: read-only grid with a details panel, and their types
    Types,        // equipment types of one group, shown modally from the groups
    Rooms,        // catechesis rooms: read-only grid and an item dialog
    Parishes,     // parishes: read-only grid, an item dialog and the "ours" flag
    Elsewhere,    // a window of another subsystem (accounting books)
};

struct TDictEntry {
    QString window = {};       // registered window name ("TZawody")
    QString group = {};        // the menu group under "&Ustawienia" › "&Słowniki" ("Człowiek")
    QString menuItem = {};     // the main menu's item ("&Zawody"); empty when the window is opened from another
    QString caption = {};      // the window's caption
    QString menuCaption = {};  // the window's own menu; empty: "&" and the caption
    QString table = {};
    QString prefix = {};
    QString dataset = {};      // the module's dataset ("qryZawody")
    TDictColumn name = {};     // the entry's text; an empty name: the table has none
    std::vector<TDictColumn> others = {};
    bool hasLp = true;    // the table has an order number
    bool lpVisible = true;
    QString activeWord = {};   // "Aktualny", "Aktualna" or "Aktualne", by the entry word's gender
    QString genitive = {};     // the entity in a refused delete
    QString nominative = {};   // the entity in a duplicate key on save
    QString markField = QStringLiteral("clc_f_aktualny");
    std::vector<std::pair<QString, QVariant>> defaults = {};  // further values of a new entry (column without prefix)
    TDictWindowKind kind = TDictWindowKind::InGrid;
    QString masterWindow = {};  // a dictionary under another: the master's window
    QString linkColumn = {};    // and the column (without prefix) holding the master's key
    QString leadColumn = {};    // a column of others (without prefix) the grid shows before the name

    QString column(const QString& name) const { return prefix + QLatin1Char('_') + name; }
    QString keyField() const { return column(QStringLiteral("id")); }
    QString flagField() const { return column(QStringLiteral("f_aktualny")); }
    QString lpField() const { return hasLp ? column(QStringLiteral("lp")) : QString(); }
    QString nameField() const { return name.name.isEmpty() ? QString() : column(name.name); }
    QString linkField() const { return linkColumn.isEmpty() ? QString() : column(linkColumn); }
    QString generator() const { return QStringLiteral("g_") + table; }
    QString windowMenuCaption() const { return menuCaption.isEmpty() ? QLatin1Char('&') + caption : menuCaption; }
    // The stored columns, in table order: key, name, others, order number, active flag.
    std::vector<TDictColumn> storedColumns() const;
    // The grid of the dictionary window: the name, the other visible columns, the order
    // number, the "+"/"-" column and the key.
    std::vector<GridColumn> gridColumns() const;
};

const std::vector<TDictEntry>& DictCatalogue();
// By window or dataset name (letter case ignored); null when there is none.
const TDictEntry* FindDictEntry(const QString& windowOrDataset);

// The pickers over dictionaries: a dictionary window shown as a modal list to choose from.
struct TDictPickerSpec {
    QString picker;            // registered name ("TUrzedyScLW")
    QString window;            // the dictionary window it derives from
    int activeFilter = 1;
    int activeToggle = 0;      // 0 kept, 1 disabled, 2 hidden
    bool readOnlyGrid = false;
    bool hideEditActions = false;
    bool noPopup = false;
    QString firstColumnTitle = {};  // empty: as in the window
    QString chooseHint = {};        // empty: "Wybierz element"
    bool closeOnAnyDoubleClick = false;
};

const std::vector<TDictPickerSpec>& DictPickers();
const TDictPickerSpec* FindDictPicker(const QString& picker);

}  // namespace olvex
