#pragma once

namespace olvex::db {
class Connection;
}

namespace olvex::dbtools {

// A few persons typed in again as a busy office does: under the same PESEL with a typo, under
// a maiden name, without Polish letters, with a letter swapped and without a birth date.
void fillDemoDuplicates(db::Connection& c);

}  // namespace olvex::dbtools
