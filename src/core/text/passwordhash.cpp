/*
 * Makes the stored form of a password and compares a typed one with it. HashPassword writes
 * Argon2id strings, while PasswordMatches also accepts the older hash and reports it apart, so
 * that the caller can store a new one.
 */
#include "passwordhash.h"

#include <sodium.h>

#include <stdexcept>

#include "core/text/hashstring.h"

namespace olvex {

namespace {

void initialiseSodium()
{
    // Set once, at the first use; a failure is remembered, so later calls throw too. sodium_init
    // returns 1 when it was already done, hence the test for not negative.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("Nie można przygotować biblioteki libsodium do sprawdzania haseł.");
}

}  // namespace

QString HashPassword(const QString& password)
{
    if (password.isEmpty())
        return HashString(QString());
    initialiseSodium();
    const QByteArray bytes = password.toUtf8();
    char stored[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(stored, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Brak pamięci do zapisania hasła.");
    return QString::fromLatin1(stored);
}

PasswordMatch PasswordMatches(const QString& password, const QString& stored)
{
    const QString trimmed = stored.trimmed();
    if (trimmed.startsWith(QLatin1String("$argon2"))) {
        initialiseSodium();
        const QByteArray bytes = password.toUtf8();
        const QByteArray hash = trimmed.toLatin1();
        // Salt and cost are read from the stored string, so strings made with other cost settings
        // still verify.
        return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                        static_cast<unsigned long long>(bytes.size())) == 0
                   ? PasswordMatch::Yes
                   : PasswordMatch::No;
    }
    if (trimmed.isEmpty() || trimmed != HashString(password))
        return PasswordMatch::No;
    // The empty password keeps its marker; any other old hash is replaced.
    return password.isEmpty() ? PasswordMatch::Yes : PasswordMatch::YesInOldForm;
}

}  // namespace olvex
