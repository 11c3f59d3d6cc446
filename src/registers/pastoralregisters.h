#pragma once

namespace olvex {

// The confirmation, banns and First Communion registers and their prints, by name.
void RegisterPastoralRegisterForms();

}  // namespace olvex
