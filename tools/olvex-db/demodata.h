#pragma once

namespace olvex::db {
class Connection;
}

namespace olvex::dbtools {

// Fills a database made by createDatabase with a believable demo parish, in one
// transaction: all of it or, when broken off, nothing. scale multiplies the number of
// people and entries (1 = a small parish). Returns false, adding nothing, when the card
// index has persons already.
bool fillDemoData(db::Connection& connection, int scale);

}  // namespace olvex::dbtools
