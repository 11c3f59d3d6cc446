#pragma once
#include <QString>

namespace olvex {

// SHA-1 of the code page 1250 bytes of a text, as 40 upper-case hexadecimal digits.
// Older databases stored passwords this way (see PasswordMatches); the hash of the empty text
// still stands for "no password".
QString HashString(const QString& text);

}  // namespace olvex
