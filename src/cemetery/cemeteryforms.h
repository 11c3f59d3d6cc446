#pragma once

namespace olvex {

// Registers the cemetery's windows (TGroby, TPlanCmentarza), the burial of a death
// (TGrobZgonu, asked for by the death register) and the cemetery's prints.
void RegisterCemeteryForms();

}  // namespace olvex
