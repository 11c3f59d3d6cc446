#pragma once
#include <vector>

#include "demopeople.h"

namespace olvex::db {
class Connection;
}

namespace olvex::dbtools {

// The demo baptisms in the baptism register, with the parish's ministers and places.
// A register that has entries already is left as it is.
void fillDemoBaptisms(db::Connection& connection, const std::vector<DemoBaptism>& baptisms);

}  // namespace olvex::dbtools

namespace olvex::dbtools {

// The marriages of the demo couples married in the last twenty years (both spouses grown
// up), with two witnesses among the adults of other families, numbered per year in the
// order of their dates. A register that has entries already is left as it is.
void fillDemoMarriages(db::Connection& connection);

// The deaths of the demo's old people over the same twenty years, 10 × scale a year (this
// year's so far): those the card index has as dead, then the oldest living ones made dead
// at the date of their entry, each with the certificate, the funeral and the resting place.
// A register that has entries already is left as it is.
void fillDemoDeaths(db::Connection& connection, int scale);

}  // namespace olvex::dbtools
