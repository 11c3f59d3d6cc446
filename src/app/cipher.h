#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace olvex {

// The password cipher shared by olvex and Sekretor. Its output is a stored format: the
// "password" key of the configuration file holds it, so every detail below must stay.
//
//   key            = SHA-1 of the build's pass phrase, a 160-bit CAST-256 key
//   starting value = CAST-256 of sixteen zero bytes under that key
//   mode           = 8-bit cipher feedback (CFB-8): output as long as input
//   text form      = standard Base64 with padding, no line breaks
//
// There is no salt, no length field and no integrity check: the same plain text always
// gives the same cipher text, and a wrong or damaged cipher text decrypts to other bytes
// without complaint. Neither function fails for any input.

// Plain bytes (code page 1250 text) to Base64 cipher text (ASCII).
QByteArray EncryptText(const QByteArray& plain);

// Base64 cipher text to plain bytes. Decodes whole groups of four characters: "xx==" gives
// one byte, "xxx=" two, "xxxx" three, and decoding goes on after a padded group.
// Characters after the last complete group are ignored, so fewer than four decode to
// nothing. A character outside the Base64 alphabet counts as zero bits.
QByteArray DecryptText(const QByteArray& cipherText);

// The same on text: the text travels as code page 1250 bytes, as the configuration file
// holds it. Returns nothing when a character has no place in code page 1250, rather than
// enciphering a substitute.
std::optional<QString> EncryptString(const QString& plain);
std::optional<QString> DecryptString(const QString& cipherText);

}  // namespace olvex
