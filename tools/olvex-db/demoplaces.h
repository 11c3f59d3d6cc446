#pragma once

namespace olvex::db {
class Connection;
}

namespace olvex::dbtools {

// The places of the demo parish: the parish itself (marked as ours), neighbouring
// parishes, its localities with their streets, civil registry offices and post offices.
// Rows already present (by their names) are left as they are, so running it again adds
// nothing.
void fillDemoPlaces(db::Connection& connection);

}  // namespace olvex::dbtools
