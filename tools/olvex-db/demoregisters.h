#pragma once

namespace olvex::db {
class Connection;
}

namespace olvex::dbtools {

// Demo baptisms of the last few years: the children, their parents and godparents as
// persons of their own, numbered per year, with the parish's ministers and places.
void fillDemoBaptisms(db::Connection& connection, int scale);

}  // namespace olvex::dbtools
