#pragma once

namespace olvex::db {
class Connection;
}

namespace olvex::dbtools {

// The Sunday counts of a demo parish: a spring and an autumn counting day in each of the
// last ten years (those before today), every Mass of the parish's churches counted, the
// number obliged from its living parishioners and attendance slowly falling over the
// years. Nothing is added when there are counting days already.
void fillDemoSundayCounts(db::Connection& connection);

}  // namespace olvex::dbtools
