/*
 * Encodes the text before hashing, so the same letters give other digests than their UTF-8 bytes
 * would.
 */
#include "hashstring.h"

#include <QCryptographicHash>

#include "core/db/win1250.h"

namespace olvex {

QString HashString(const QString& text)
{
    const QByteArray digest = QCryptographicHash::hash(db::Win1250::encode(text), QCryptographicHash::Sha1);
    return QString::fromLatin1(digest.toHex().toUpper());
}

}  // namespace olvex
