#pragma once
#include <QByteArray>
#include <QString>
#include <array>

namespace olvex::db {

// Code page 1250, the code page of every text the database and the files hold.
// The tables are built once from the system's iconv, then every conversion is a lookup.
class Win1250 {
public:
    static QString decode(const char* bytes, qsizetype length);
    static QString decode(const QByteArray& bytes) { return decode(bytes.constData(), bytes.size()); }
    // Returns false in *ok (when given) if a character has no place in the code page;
    // such characters become '?'.
    static QByteArray encode(const QString& text, bool* ok = nullptr);
    static bool canEncode(const QString& text);
    // Position of the first character the code page cannot hold (of the first half of a
    // surrogate pair, for characters beyond the basic plane), or -1 when it holds them all.
    static qsizetype firstUnencodable(const QString& text);
    // That character itself (both halves of a pair), for messages; empty when none.
    static QString firstUnencodableCharacter(const QString& text);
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
