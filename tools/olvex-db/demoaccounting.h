#pragma once

namespace olvex::db {
class Connection;
}

namespace olvex::dbtools {

// The accounting of a demo parish: a few organisations, two books kept over the last
// twenty years with 60 × scale entries a year (50 × scale in the main book) (incomes and expenses of the kinds of
// the dictionaries, some with a person or an organisation as the counterparty), numbered
// per year across both books, every year's opening balance carried from the year before,
// and all but the last two years closed with their closing balance. Nothing is added when
// the book has entries already.
void fillDemoAccounting(db::Connection& connection, int scale);

}  // namespace olvex::dbtools
