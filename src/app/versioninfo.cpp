/*
 * Gathers the version strings and the home page address, fixed at build time by OLVEX_ macros.
 */
#include "versioninfo.h"


namespace olvex {

TFileVersionInfo FileVersionInfo;

void ReadVersionInfo()
{
    // Built afresh and assigned whole, so a repeated call leaves the same result; fields not set
    // here stay empty.
    TFileVersionInfo info;
    info.CompanyName = QStringLiteral(OLVEX_COMPANY_NAME);
    info.FileDescription = QStringLiteral("System Obsługi Biura Parafialnego");
    info.FileVersion = QStringLiteral(OLVEX_VERSION);
    info.InternalName = QStringLiteral("olvex");
    info.OriginalFilename = QStringLiteral("olvex");
    info.ProductName = QStringLiteral("OLVEX");
    info.ProductVersion = QStringLiteral(OLVEX_VERSION);
    FileVersionInfo = info;
}

QString ProducerUrl()
{
    return QStringLiteral(OLVEX_PRODUCER_URL);
}

}  // namespace olvex
