#pragma once

namespace olvex::db {
class Connection;
}

namespace olvex::dbtools {

// The inventory book of a demo parish: its land and buildings, a few dozen equipment types
// and about 5 × scale items of equipment entered over the last twenty years, each marked
// with its type code, year and number. Nothing is added when the book has entries already.
void fillDemoInventory(db::Connection& connection, int scale);

// The book of offerings: about 20 × scale offerings a year over the last twenty years, by
// the parish's families, persons and organisations or by nobody in particular. Nothing is
// added when the book has offerings already.
void fillDemoOfferings(db::Connection& connection, int scale);

}  // namespace olvex::dbtools
