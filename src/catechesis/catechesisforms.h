#pragma once

namespace olvex {

// Registers the catechesis windows: the two group pickers (modal, returning the chosen
// group), the two group windows (opened by the main menu after the picker, any number at
// once), the premarital register, and the seven print windows.
void RegisterCatechesisForms();

}  // namespace olvex
