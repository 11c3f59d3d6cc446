#pragma once

namespace olvex::db {
class Connection;
}

namespace olvex::dbtools {

// The book of certificates issued: baptism certificates of the newest baptism entries, for a
// wedding, taken in the book's numbering as the program takes them.
void fillDemoCertificates(db::Connection& c);

}  // namespace olvex::dbtools
