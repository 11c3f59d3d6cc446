#pragma once
#include <QString>

namespace olvex {

// SHA-1 of the code page 1250 bytes of a text, as 40 upper-case hexadecimal digits.
// Passwords are stored this way; the hash of the empty text stands for "no password".
QString HashString(const QString& text);

}  // namespace olvex
