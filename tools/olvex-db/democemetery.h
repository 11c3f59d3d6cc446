#pragma once

namespace olvex::db {
class Connection;
}

namespace olvex::dbtools {

// The parish cemetery of a demo parish: quarters of six rows of eight graves, the graves of
// the deaths buried there (many in family graves shared with a relative of the same name),
// older graves of burials from before the register with typed names, free and reserved
// places; the holders from the deceased's families, fees paid over the years for twenty
// years each, some renewed, some expired, a few ending this year. Nothing is added when the
// cemetery has graves already, or when the parish has no "Cmentarz parafialny".
void fillDemoCemetery(db::Connection& connection, int scale);

}  // namespace olvex::dbtools
