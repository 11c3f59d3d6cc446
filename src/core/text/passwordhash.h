#pragma once
#include <QString>

namespace olvex {

// The stored form of a new or changed password: an Argon2id string of libsodium
// ("$argon2id$v=19$m=65536,t=2,p=1$<salt>$<hash>", about 100 characters) with a salt of its
// own and a deliberately slow cost, so that a copied table gives no password away. The
// empty password is stored as HashString("") ("no password", there is nothing to hide).
QString HashPassword(const QString& password);

enum class PasswordMatch {
    No,
    Yes,
    YesInOldForm,  // an unsalted SHA-1 of an older database: to be replaced by HashPassword now
};
PasswordMatch PasswordMatches(const QString& password, const QString& stored);

}  // namespace olvex
