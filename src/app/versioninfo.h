#pragma once
#include <QString>

namespace olvex {

// The program's version strings. They come from the build (the project's version and the
// installation's settings), filled once at start by ReadVersionInfo; a value the build
// does not give stays empty. Only FileVersion is shown (about box).
struct TFileVersionInfo {
    QString CompanyName;
    QString FileDescription;
    QString FileVersion;
    QString InternalName;
    QString LegalCopyright;
    QString LegalTrademarks;
    QString OriginalFilename;
    QString ProductName;
    QString ProductVersion;
    QString Comments;
};

// The one instance of the run.
extern TFileVersionInfo FileVersionInfo;

// Fills FileVersionInfo from the build. Runs once while the program starts (and again does
// no harm).
void ReadVersionInfo();

// The maker's home page, an installation setting (OLVEX_PRODUCER_URL at configure time).
QString ProducerUrl();

}  // namespace olvex
