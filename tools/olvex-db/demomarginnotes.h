#pragma once

namespace olvex::db {
class Connection;
}

namespace olvex::dbtools {

// The margin notes and notices that follow from the demo registers, run after the marriage
// and confirmation registers are filled. A third of the married and confirmed persons not
// baptised here get a baptism entry in this register (the triggers note their sacraments
// on it); most of the others were baptised in another parish (the triggers make the notices),
// a few where nobody knows. Of the notices, the older ones were sent and most of those
// acknowledged. A few adults baptised here long ago get a notice received from the parish
// where they married, with its note. A database that has received notices already is left
// as it is.
void fillDemoMarginNotes(db::Connection& connection, int scale);

}  // namespace olvex::dbtools
