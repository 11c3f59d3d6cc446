#pragma once

namespace olvex::db {
class Connection;
}

namespace olvex::dbtools {

// Catechesis of a demo parish: for each of the last three school years, First Communion
// groups of the demo's children born eight years before and confirmation groups of those
// born fifteen years before (at most 25 in a group, a few groups of each kind), with a
// weekly lesson from October to May, the attendance of the lessons held and some grades;
// the groups of a finished year have their final grades and rates. Premarital courses of
// the couples of the banns register. Nothing is added when groups exist already.
void fillDemoCatechesis(db::Connection& connection, int scale);

}  // namespace olvex::dbtools
