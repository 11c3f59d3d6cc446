#include "app/cipher.h"
#include "core/db/win1250.h"

#include <cryptopp/cast.h>
#include <cryptopp/modes.h>
#include <cryptopp/secblock.h>
#include <cryptopp/sha.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

namespace {

using CryptoPP::byte;
using olvex::DecryptText;
using olvex::EncryptText;

const byte* Bytes(const QByteArray& a)
{
    return reinterpret_cast<const byte*>(a.constData());
}

QByteArray CastEncryptBlock(const QByteArray& key, const QByteArray& block)
{
    CryptoPP::CAST256::Encryption cast(Bytes(key), static_cast<size_t>(key.size()));
    QByteArray out(CryptoPP::CAST256::BLOCKSIZE, '\0');
    cast.ProcessBlock(Bytes(block), reinterpret_cast<byte*>(out.data()));
    return out;
}

// The stored format built a second way: the library's CFB mode with one-byte feedback
// and Qt's Base64, instead of the program's own feedback loop and encoder.
QByteArray ReferenceEncrypt(const QByteArray& plain)
{
    const QByteArray phrase(OLVEX_CIPHER_PASSPHRASE);
    QByteArray key(CryptoPP::SHA1::DIGESTSIZE, '\0');
    CryptoPP::SHA1().CalculateDigest(reinterpret_cast<byte*>(key.data()), Bytes(phrase),
                                     static_cast<size_t>(phrase.size()));
    const QByteArray iv = CastEncryptBlock(key, QByteArray(16, '\0'));
    CryptoPP::CFB_Mode<CryptoPP::CAST256>::Encryption cfb(Bytes(key), static_cast<size_t>(key.size()),
                                                          Bytes(iv), /*feedbackSize=*/1);
    QByteArray out(plain.size(), '\0');
    cfb.ProcessData(reinterpret_cast<byte*>(out.data()), Bytes(plain), static_cast<size_t>(plain.size()));
    return out.toBase64();
}

QByteArray AllByteValues()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    return all;
}

// RFC 2612, Appendix B: the zero block under keys of 128, 192 and 256 bits. A key shorter
// than 256 bits is padded with zero words, so the 128-bit key with one zero word added is
// a 160-bit key with the same result: that is the key length the cipher uses.
TEST(Cast256, Rfc2612VectorsAndShortKeyPadding)
{
    struct Case {
        const char* key;
        const char* cipherText;
    };
    const Case cases[] = {
        {"2342bb9efa38542c0af75647f29f615d", "c842a08972b43d20836c91d1b7530f6b"},
        {"2342bb9efa38542c0af75647f29f615d00000000", "c842a08972b43d20836c91d1b7530f6b"},
        {"2342bb9efa38542cbed0ac83940ac298bac77a7717942863", "1b386c0210dcadcbdd0e41aa08a7a7e8"},
        {"2342bb9efa38542cbed0ac83940ac2988d7c47ce264908461cc1b5137ae6b604",
         "4f6a2038286897b9c9870136553317fa"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CastEncryptBlock(QByteArray::fromHex(c.key), QByteArray(16, '\0')).toHex(),
                  QByteArray(c.cipherText))
            << "key " << c.key;

    // Any 160-bit key: its five words behave as eight with three zero words.
    const QByteArray digest = QByteArray::fromHex("a9993e364706816aba3e25717850c26c9cd0d89d");
    const QByteArray block = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    EXPECT_EQ(CastEncryptBlock(digest, block),
              CastEncryptBlock(digest + QByteArray(12, '\0'), block));
}

TEST(Cipher, AgreesWithLibraryCfbModeAndBase64)
{
    const QByteArray all = AllByteValues();
    for (qsizetype n = 0; n <= all.size(); n += (n < 40 ? 1 : 37)) {
        const QByteArray plain = all.left(n);
        EXPECT_EQ(EncryptText(plain), ReferenceEncrypt(plain)) << "length " << n;
    }
    const QByteArray polish = olvex::db::Win1250::encode(QStringLiteral("Zażółć gęślą jaźń ŹŻĄĘŁŃŚĆÓ"));
    EXPECT_EQ(EncryptText(polish), ReferenceEncrypt(polish));
}

// Configuration files in use hold cipher texts made by earlier builds: the format must
// not drift. (With the shipped pass phrase only.)
TEST(Cipher, KnownCipherTextOfShippedPassPhrase)
{
    if (QByteArray(OLVEX_CIPHER_PASSPHRASE) != "CorpusMensa1987")
        GTEST_SKIP() << "built with another pass phrase";
    EXPECT_EQ(EncryptText("wartakasa"), QByteArray("2YmDaAAcDaql"));
}

TEST(Cipher, LengthAndPadding)
{
    struct Case {
        QByteArray plain;
        int length;
        QByteArray padding;
    };
    const Case cases[] = {
        {"", 0, ""},      {"a", 4, "=="},    {"ab", 4, "="},
        {"abc", 4, ""},   {"abcd", 8, "=="}, {QByteArray(20, 'x'), 28, "="},
    };
    for (const Case& c : cases) {
        const QByteArray cipherText = EncryptText(c.plain);
        EXPECT_EQ(cipherText.size(), c.length) << c.plain.constData();
        EXPECT_TRUE(cipherText.endsWith(c.padding)) << cipherText.constData();
        EXPECT_FALSE(cipherText.endsWith(c.padding + "=")) << cipherText.constData();
        EXPECT_FALSE(cipherText.contains('\n'));
    }
}

TEST(Cipher, RoundTripsEveryByteString)
{
    const QByteArray all = AllByteValues();
    EXPECT_EQ(DecryptText(EncryptText(all)), all);
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, static_cast<char>(b));
        EXPECT_EQ(DecryptText(EncryptText(one)), one) << "byte " << b;
    }
    EXPECT_EQ(DecryptText(EncryptText(QByteArray())), QByteArray());
}

TEST(Cipher, SameTextSameCipherText)
{
    EXPECT_EQ(EncryptText("wartakasa"), EncryptText("wartakasa"));
    EXPECT_NE(EncryptText("wartakasa"), EncryptText("wartakasy"));
}

// CFB-8 streams: byte k of the cipher text depends on plain bytes 0..k only, so a common
// beginning of whole Base64 groups shows in the text form.
TEST(Cipher, CommonBeginningGivesCommonCipherBeginning)
{
    const QByteArray a = EncryptText("haslo-parafii-1");
    const QByteArray b = EncryptText("haslo-parafii-2 and more");
    // 14 common bytes: four whole groups of three, i.e. 16 characters.
    EXPECT_EQ(a.left(16), b.left(16));
    EXPECT_NE(a.mid(16, 4), b.mid(16, 4));
    EXPECT_EQ(DecryptText(b).left(14), QByteArray("haslo-parafii-"));
}

// Decoding reads whole groups of four; each row decrypts exactly as the canonical Base64
// of the same bytes.
TEST(Cipher, DecodesWholeGroupsOfFour)
{
    struct Case {
        const char* input;
        QByteArray bytes;  // what the groups decode to
    };
    const Case cases[] = {
        {"", ""},
        {"Q", ""},
        {"QQ=", ""},
        {"QUJ", ""},
        {"QQ==", "A"},
        {"QUI=", "AB"},
        {"QUJD", "ABC"},
        {"QUJDRA", "ABC"},      // a trailing incomplete group is ignored
        {"QUJDRA=", "ABC"},
        {"QQ==QQ==", "AA"},     // decoding goes on after a padded group
        {"QUI=QUJD", "ABABC"},
    };
    for (const Case& c : cases) {
        const QByteArray plain = DecryptText(c.input);
        EXPECT_EQ(plain.size(), c.bytes.size()) << c.input;
        EXPECT_EQ(plain, DecryptText(c.bytes.toBase64())) << c.input;
    }
}

TEST(Cipher, TextHelpersUseCodePage1250)
{
    const QString polish = QStringLiteral("Zażółć gęślą jaźń");
    const auto cipherText = olvex::EncryptString(polish);
    ASSERT_TRUE(cipherText.has_value());
    EXPECT_EQ(cipherText->toLatin1(), EncryptText(olvex::db::Win1250::encode(polish)));
    EXPECT_EQ(cipherText->size(), 4 * ((polish.size() + 2) / 3));  // one byte a character
    EXPECT_EQ(olvex::DecryptString(*cipherText), polish);

    EXPECT_FALSE(olvex::EncryptString(QStringLiteral("hasło Ж")).has_value());
    EXPECT_FALSE(olvex::DecryptString(QStringLiteral("QUJD Ж")).has_value());
}

}  // namespace
