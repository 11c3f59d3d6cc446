#pragma once

namespace olvex::db {
class Connection;
}

namespace olvex::dbtools {

// The book of intentions of a demo parish: about 100 × scale intentions a year over the
// last twenty years (the current one whole, booked ahead), several Masses a day and more
// on Sundays, each with an intention ordered by one of the demo's persons, an offering, the
// planned priest and, for a Mass said, who said it. Nothing is added when the book has
// intentions already or the parish has no persons.
void fillDemoIntentions(db::Connection& connection, int scale);

}  // namespace olvex::dbtools
