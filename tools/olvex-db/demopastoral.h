#pragma once

namespace olvex::db {
class Connection;
}

namespace olvex::dbtools {

// The confirmation, banns and First Communion registers of the demo parish over the last
// twenty years, made from its card index: the children of the parish at their First
// Communion (about nine years old) and confirmation (about fifteen), and couples of single
// adults of different families for the banns. A register that has entries is left as it is.
void fillDemoPastoralRegisters(db::Connection& connection);

}  // namespace olvex::dbtools
