#pragma once

namespace olvex::db {
class Connection;
}

namespace olvex::dbtools {

// Fills a database made by createDatabase with a believable demo parish.
// scale multiplies the number of people and entries (1 = a small parish).
void fillDemoData(db::Connection& connection, int scale);

}  // namespace olvex::dbtools
