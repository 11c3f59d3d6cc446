/*
 * Converts text between UTF-16 and the single-byte code page 1250 through three lookup tables,
 * filled on first use and shared by later calls. Decoding and upper-casing index a table by byte;
 * encoding indexes the reverse table by UTF-16 unit and reads a zero there as a refusal. The
 * throwing encode and the message builder find the offending character through that same reverse
 * table, so they agree with the encoder on what is refused.
 */
#include "win1250.h"

#include <iconv.h>
#include <stdexcept>

namespace olvex::db {

const Win1250::Tables& Win1250::tables()
{
    // If iconv_open fails, the exception leaves this static uninitialised and the next call tries
    // the build again.
    static const Tables built = [] {
        Tables t;
        iconv_t cd = iconv_open("UTF-16LE", "CP1250");
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv does not know code page CP1250");
        for (int b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            char out[4] = {};
            char* inp = &in;
            char* outp = out;
            size_t inLeft = 1, outLeft = sizeof out;
            // Puts the shared descriptor back in its initial state, so a rejected byte cannot
            // affect the next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // Exactly one UTF-16 unit must come out: 4 bytes of room less 2 written leaves 2.
            if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) || outLeft != 2)
                t.toUnicode[b] = 0xFFFD;  // the few unassigned bytes
            else
                t.toUnicode[b] = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                                       (static_cast<unsigned char>(out[1]) << 8));
        }
        iconv_close(cd);
        // Skipping U+FFFD leaves its reverse entry at 0, so text already holding that character is
        // refused, not turned into some unassigned byte.
        for (int b = 0; b < 256; ++b)
            if (t.toUnicode[b] != 0xFFFD)
                t.fromUnicode[t.toUnicode[b]] = static_cast<unsigned char>(b);
        // Needs the finished reverse table. Byte 0xB9 (ą, U+0105) gives U+0104, which is byte
        // 0xA5. A capital without a byte, as for 0xB5 (µ), leaves the byte unchanged.
        for (int b = 0; b < 256; ++b) {
            const QChar up = QChar(t.toUnicode[b]).toUpper();
            const unsigned char ub = t.fromUnicode[up.unicode()];
            t.toUpper[b] = (ub != 0 || up.unicode() == 0) ? ub : static_cast<unsigned char>(b);
        }
        return t;
    }();
    return built;
}

QString Win1250::decode(const char* bytes, qsizetype length)
{
    const auto& map = tables().toUnicode;
    QString result(length, Qt::Uninitialized);
    QChar* out = result.data();
    // The unsigned cast keeps bytes from 0x80 up from becoming negative indexes where char is
    // signed.
    for (qsizetype i = 0; i < length; ++i)
        out[i] = QChar(map[static_cast<unsigned char>(bytes[i])]);
    return result;
}

QByteArray Win1250::encode(const QString& text, bool* ok)
{
    const auto& map = tables().fromUnicode;
    QByteArray result(text.size(), Qt::Uninitialized);
    char* out = result.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const unsigned char b = map[c];
        // Zero is a genuine result only for U+0000.
        if (b == 0 && c != 0) {
            *ok = false;
            return {};
        }
        out[i] = static_cast<char>(b);
    }
    *ok = true;
    return result;
}

QByteArray Win1250::encode(const QString& text)
{
    bool ok = false;
    QByteArray result = encode(text, &ok);
    if (!ok)
        throw ValueRefused(ValueRefused::Reason::Unencodable, describeCharacter(text, firstUnencodable(text)));
    return result;
}

qsizetype Win1250::firstUnencodable(const QString& text)
{
    const auto& map = tables().fromUnicode;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (map[c] == 0 && c != 0)
            return i;
    }
    return -1;
}

QString Win1250::firstUnencodableCharacter(const QString& text)
{
    const qsizetype at = firstUnencodable(text);
    if (at < 0)
        return {};
    const bool pair = text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
    return text.mid(at, pair ? 2 : 1);
}

QString Win1250::describeCharacter(const QString& text, qsizetype index)
{
    if (index < 0 || index >= text.size())
        return {};
    const bool pair = text.at(index).isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate();
    const QString character = text.mid(index, pair ? 2 : 1);
    const char32_t code = pair ? QChar::surrogateToUcs4(text.at(index), text.at(index + 1)) : text.at(index).unicode();
    // The two-argument arg() fills both places in one pass, so a quoted "%" is not taken for a
    // placeholder. Padding turns 101 into U+0101.
    return QStringLiteral("„%1” (U+%2)")
        .arg(character, QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

QString Win1250::unencodableMessage(const QString& text, const QString& fieldCaption)
{
    const qsizetype index = firstUnencodable(text);
    if (index < 0)
        return {};
    return ValueRefused::text(ValueRefused::Reason::Unencodable, describeCharacter(text, index), {}, fieldCaption);
}

unsigned char Win1250::upper(unsigned char byte)
{
    return tables().toUpper[byte];
}

}  // namespace olvex::db
