/*
 * Decides whether the run is in administrator mode by hashing the marker file's first line.
 */
#include "adminmode.h"

#include <QFile>

#include "app/config.h"
#include "core/db/win1250.h"
#include "core/text/hashstring.h"

#ifndef OLVEX_ADMIN_KEY_DIGEST
#define OLVEX_ADMIN_KEY_DIGEST ""
#endif

namespace olvex {

namespace {

// The one place where the mode is kept; ReadAdminMode writes it and AdminMode reads it.
bool& adminModeSlot()
{
    static bool mode = false;
    return mode;
}

}  // namespace

QString AdminKeyDigest()
{
    // Upper case because ReadAdminMode compares the digests case-sensitively.
    return QStringLiteral(OLVEX_ADMIN_KEY_DIGEST).trimmed().toUpper();
}

QString AdminMarkerFileName()
{
    return AppDir() + QStringLiteral("olvex-administrator.key");
}

bool ReadAdminMode()
{
    bool mode = false;
    const QString digest = AdminKeyDigest();
    QFile marker(AdminMarkerFileName());
    if (!digest.isEmpty() && marker.exists() && marker.open(QIODevice::ReadOnly)) {
        // The file is text in code page 1250 like every file of the program.
        QByteArray line = marker.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        mode = HashString(db::Win1250::decode(line).trimmed()) == digest;
    }
    // Assigned on every path, so a repeated call without the file returns to normal mode.
    adminModeSlot() = mode;
    return mode;
}

bool AdminMode()
{
    return adminModeSlot();
}

}  // namespace olvex
