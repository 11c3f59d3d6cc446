#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

namespace olvex {

class Dataset;

// One register of the inventory book as its data module, its list and its print see it:
// the table, the select with the dictionaries' names joined for display, and the fields of
// the two values (initial and current).
struct TInventoryRegister {
    const char* table;         // "wyposazenie"
    const char* select;        // the columns and joins, without ORDER BY
    const char* initialValue;  // "WPS_WARTOSC_POCZ"
    const char* currentValue;  // "WPS_WARTOSC_AKT"
};

// The three registers of the inventory book: land, buildings and equipment. Each list window
// makes its own module and uses one of the three queries. A new entry is numbered in the year
// of its entry date; the current value follows the initial one while it is empty; an
// equipment item's marking is built from its type code, register year, number and count.
class TdmfInwentarz : public QObject {
    Q_OBJECT
public:
    explicit TdmfInwentarz(QObject* owner = nullptr);

    Dataset* qryGrunty;
    Dataset* qryObBud;
    Dataset* qryWps;

    static const TInventoryRegister Grunty;
    static const TInventoryRegister ObBud;
    static const TInventoryRegister Wps;

    // The equipment's marking built again from the row's register year, number, count and
    // the type code (as the row has them).
    static void BuildMarking(Dataset& wps);
};

// Adds the calculated flag columns of a register ("+" or "-", and "Tak"/"Nie" for prints).
void AddPlusMinus(Dataset* q, const QString& name, const QString& caption, const QString& flagField);

// The current value becomes the initial one whenever the initial value changes while the
// current one is empty; a current value present is left.
void FollowInitialValue(Dataset* q, const QString& initialField, const QString& currentField);

}  // namespace olvex
