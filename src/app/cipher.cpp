#include "cipher.h"

#include "core/db/win1250.h"

#include <cryptopp/base64.h>
#include <cryptopp/cast.h>
#include <cryptopp/filters.h>
#include <cryptopp/secblock.h>
#include <cryptopp/sha.h>

#include <array>
#include <cstring>
#include <string>

#ifndef OLVEX_CIPHER_PASSPHRASE
#error "OLVEX_CIPHER_PASSPHRASE must be defined by the build"
#endif

namespace olvex {
namespace {

using CryptoPP::byte;

constexpr char kPassPhrase[] = OLVEX_CIPHER_PASSPHRASE;

// CFB-8 over CAST-256, in either direction. The key schedule (inside the CAST256 object),
// the digest, the shift register and the keystream block live in secure blocks that are
// zeroed when they are released at the end of the call.
QByteArray ApplyCfb8(const QByteArray& input, bool encrypt)
{
    if (input.isEmpty())
        return {};

    CryptoPP::SecByteBlock digest(CryptoPP::SHA1::DIGESTSIZE);
    CryptoPP::SHA1().CalculateDigest(digest, reinterpret_cast<const byte*>(kPassPhrase),
                                     sizeof kPassPhrase - 1);
    // A 160-bit key: CAST-256 reads it as five big-endian words and pads with zero words.
    CryptoPP::CAST256::Encryption cast(digest, digest.size());

    constexpr size_t kBlock = CryptoPP::CAST256::BLOCKSIZE;
    CryptoPP::SecByteBlock shift;
    shift.CleanNew(kBlock);
    CryptoPP::SecByteBlock stream(kBlock);
    cast.ProcessBlock(shift);  // starting value: the encryption of sixteen zero bytes

    QByteArray output(input.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < input.size(); ++i) {
        cast.ProcessBlock(shift, stream);
        const byte in = static_cast<byte>(input[i]);
        const byte out = in ^ stream[0];
        output[i] = static_cast<char>(out);
        std::memmove(shift.data(), shift.data() + 1, kBlock - 1);
        shift[kBlock - 1] = encrypt ? out : in;  // the cipher-text byte feeds back
    }
    return output;
}

QByteArray ToBase64(const QByteArray& bytes)
{
    std::string text;
    CryptoPP::StringSource source(reinterpret_cast<const byte*>(bytes.constData()),
                                  static_cast<size_t>(bytes.size()), true,
                                  new CryptoPP::Base64Encoder(new CryptoPP::StringSink(text),
                                                              /*insertLineBreaks=*/false));
    return QByteArray::fromStdString(text);
}

// Group-wise Base64 decoding over the RFC 4648 alphabet. (The library's streaming
// decoder runs the bits of all groups together and decodes a trailing incomplete group,
// which is not how the stored format is read.)
constexpr std::array<unsigned char, 256> kBase64Value = [] {
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::array<unsigned char, 256> value{};  // characters outside the alphabet: zero bits
    for (unsigned char i = 0; i < 64; ++i)
        value[static_cast<unsigned char>(alphabet[i])] = i;
    return value;
}();

QByteArray FromBase64(const QByteArray& text)
{
    auto bits = [](char c) -> unsigned { return kBase64Value[static_cast<unsigned char>(c)]; };

    QByteArray bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (qsizetype g = 0; g + 4 <= text.size(); g += 4) {
        const char* c = text.constData() + g;
        const unsigned word = bits(c[0]) << 18 | bits(c[1]) << 12 | bits(c[2]) << 6 | bits(c[3]);
        const int count = c[3] != '=' ? 3 : c[2] != '=' ? 2 : 1;
        bytes.append(static_cast<char>(word >> 16));
        if (count > 1)
            bytes.append(static_cast<char>(word >> 8));
        if (count > 2)
            bytes.append(static_cast<char>(word));
    }
    return bytes;
}

}  // namespace

QByteArray EncryptText(const QByteArray& plain)
{
    return ToBase64(ApplyCfb8(plain, true));
}

QByteArray DecryptText(const QByteArray& cipherText)
{
    return ApplyCfb8(FromBase64(cipherText), false);
}

std::optional<QString> EncryptString(const QString& plain)
{
    bool ok = false;
    const QByteArray bytes = db::Win1250::encode(plain, &ok);
    if (!ok)
        return std::nullopt;
    return QString::fromLatin1(EncryptText(bytes));
}

std::optional<QString> DecryptString(const QString& cipherText)
{
    bool ok = false;
    const QByteArray bytes = db::Win1250::encode(cipherText, &ok);
    if (!ok)
        return std::nullopt;
    return db::Win1250::decode(DecryptText(bytes));
}

}  // namespace olvex
