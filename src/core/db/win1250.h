#pragma once
#include <QByteArray>
#include <QString>
#include <array>

#include "dberror.h"

namespace olvex::db {

// Code page 1250, the code page of every text the database and the files hold.
// The tables are built once from the system's iconv, then every conversion is a lookup.
// A character the code page cannot hold is never replaced by a stand-in: such text is refused.
class Win1250 {
public:
    static QString decode(const char* bytes, qsizetype length);
    static QString decode(const QByteArray& bytes) { return decode(bytes.constData(), bytes.size()); }
    // The text in code page 1250; throws ValueRefused (Unencodable) when a character has no place in it.
    static QByteArray encode(const QString& text);
    // The same without throwing: *ok false and a null array when a character has no place in it.
    static QByteArray encode(const QString& text, bool* ok);
    static bool canEncode(const QString& text) { return firstUnencodable(text) < 0; }
    // Index of the first character the code page cannot hold, -1 when it holds them all.
    // A character outside the basic plane (an emoji) is found at its first half.
    static qsizetype firstUnencodable(const QString& text);
    // That character itself (both halves of a pair), for messages; empty when none.
    static QString firstUnencodableCharacter(const QString& text);
    // The character at the index, whole, quoted and with its code point: „☺” (U+263A).
    static QString describeCharacter(const QString& text, qsizetype index);
    // Why such text cannot be stored, in Polish, naming the field when a caption is given.
    // Empty when the text can be stored.
    static QString unencodableMessage(const QString& text, const QString& fieldCaption = {});
    // Upper-case byte of a byte, for case-insensitive comparisons on raw text.
    static unsigned char upper(unsigned char byte);

private:
    struct Tables {
        std::array<char16_t, 256> toUnicode{};
        std::array<unsigned char, 256> toUpper{};
        std::array<unsigned char, 65536> fromUnicode{};  // 0 = not representable (except U+0000)
    };
    static const Tables& tables();
};

}  // namespace olvex::db
