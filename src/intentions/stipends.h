#pragma once
#include <QString>

namespace olvex {

// How an intention's offering is accounted for, per celebrant and day (canon 951): the
// first intention with an offering a priest says on a day is his own; the offerings of his
// further Masses that day (bination, trination) and further offerings of one collective
// Mass are passed on; an intention passed to another priest or parish leaves the count.
enum class TStipend : int {
    None = 0,       // no offering
    Own = 1,
    Bination = 2,   // the offering of his second Mass of the day
    Trination = 3,  // of his third or later
    PassedOn = 4,   // the intention was passed to another priest or parish
    SameMass = 5,   // a further offering of the same (collective) Mass
};
QString StipendName(int stipend);  // "binacja", "trynacja"... empty for None and Own

// The intentions whose Mass day lies between :data0 and :data1, each with its celebrant
// (the priest who said it, else the visitor, else the priest planned: CEL_KLUCZ, CEL_NAZWA)
// and its INT_ROZLICZENIE (TStipend), classified by the database in one pass.
QString StipendRowsSql();

// The month's account per celebrant (CEL_NAZWA): MSZE (Masses said), Z_OFIARA (intentions
// with an offering), WLASNE (the sum of his own offerings), BINACJE and DO_PRZEKAZANIA
// (bination offerings: how many, their sum), PRZEKAZANE and PRZEKAZANE_SUMA (intentions
// passed to others). Sums are made by the database over NUMERIC(18,2): exact.
QString StipendAccountSql();

}  // namespace olvex
