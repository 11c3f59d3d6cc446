#pragma once
#include <QString>

namespace olvex {

// The label a user knows a column by (lower-case name), empty when none is known.
QString KnownColumnLabel(const QString& column);

}  // namespace olvex
