#pragma once
#include <QDate>
#include <QString>
#include <vector>

namespace olvex {

class Dataset;

// What the data module of a register declares about its main query; InstallRegister turns
// it into the query's handlers, so that every register numbers, labels and defaults its
// entries alike. Field names are those of the dataset (upper case), table and column names
// those of the database; texts are UTF-8.

// Numbering per year: a new entry takes its key from the generator, the date column today,
// the year column that date's year and the number column the largest number of that year
// plus 1. A year stored later takes the next free number of that year, except the year the
// entry was read with, which gives back the number it was read with: an act number is a
// legal reference and is not changed by retyping its year.
struct TRegisterNumbering {
    const char* generator = "";    // "g_chrzty"
    const char* table = "";        // "chrzty"
    const char* keyField = "";     // "CH_ID"
    const char* yearField = "";    // "CH_ROK"; empty: the register is not numbered per year
    const char* numberField = "";  // "CH_LP"
    const char* dateField = "";    // "CH_DATA": today, and the year is its year; empty: no date
};

// A label of a field: the grid title and the name in the required-field message.
struct TFieldLabel {
    const char* field;
    const char* caption;
    bool required = false;
    const char* displayFormat = "";
};

// A dictionary whose first active entry (lowest order number) a new entry takes; the
// dictionary's columns are <prefix>_id, <prefix>_lp and <prefix>_f_aktualny. With no active
// entry the field stays empty (a key 0 would name a row that does not exist).
struct TDefaultEntry {
    const char* field;   // "CH_KAP_ID"
    const char* table;   // "kaplani_parafii"
    const char* prefix;  // "kap"
};

// A role of an entry that only a man or only a woman takes (the husband, the godmother): the
// save refuses a person whose recorded sex is the other one, naming the role by its label. A
// person whose sex is not recorded is taken.
struct TPersonRole {
    const char* linkField;  // "SLB_MAZ_O_ID"
    char sex;               // 'M' or 'K', as the person's record holds it
    const char* label;      // "Mąż", as the entry window labels the role
};

struct TRegisterDecl {
    TRegisterNumbering numbering;
    std::vector<TFieldLabel> labels;
    std::vector<TDefaultEntry> defaults;
    const char* genitiveName = "";    // the delete message: "Pozycji Księgi Ochrzczonych"
    const char* nominativeName = "";  // the save message: "Pozycja Księgi Ochrzczonych"
    std::vector<TPersonRole> roles = {};
};

// Labels the fields and installs the after-insert handler, the year's change handler, the
// check of the roles (before the save) and the two failure handlers. A data module that needs more of a handler wraps the one installed.
void InstallRegister(Dataset* query, const TRegisterDecl& decl);
// The numbering InstallRegister was given for a query; null when it was not installed.
const TRegisterNumbering* InstalledNumbering(const Dataset* query);

// The steps InstallRegister installs, for a data module that calls them from its own.
// today: the day the entry is made (a register that proposes dates from it passes its own).
void NewRegisterEntry(Dataset& query, const TRegisterDecl& decl, const QDate& today = QDate::currentDate());
void RenumberForYear(Dataset& query, const TRegisterNumbering& numbering);
// Throws FieldRefusedError for the first role whose person's recorded sex is the other one.
void CheckPersonRoles(const Dataset& query, const std::vector<TPersonRole>& roles);

}  // namespace olvex
