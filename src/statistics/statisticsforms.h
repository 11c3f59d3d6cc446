#pragma once

namespace olvex {

// Registers the windows of the parish in numbers: the yearly statistics, the Sunday count
// and their two prints.
void RegisterStatisticsForms();

}  // namespace olvex
