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
