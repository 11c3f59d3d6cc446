#pragma once

namespace olvex::db {
class Connection;
}

namespace olvex::dbtools {

// A few requests of persons about their data: answered, waiting and one overdue.
void fillDemoDataRequests(db::Connection& c);

}  // namespace olvex::dbtools
