#pragma once
#include <QString>
#include <stdexcept>

namespace olvex::db {
struct ConnectionParams;
}

namespace olvex {

// The configuration file lies beside the program and bears its name with the extension
// ini (olvex -> olvex.ini). It is read, never written. Section "database": embedded,
// host, port, database, user, password (cipher text, see cipher.h); section "documents":
// documents. Keys and sections are matched without regard to letter case, the text is in
// code page 1250, and "${APP_DIR}" in the paths stands for the program's directory.

// The database settings as read from the file.
struct TRConProp {
    bool Embedded = false;
    QString Host;      // empty in embedded mode
    QString Port;      // as written; "3050" in embedded mode
    QString Database;  // with ${APP_DIR} expanded
    QString User;
    QString Password;  // already decrypted
};

// A setting the program cannot work with. The message names the file and the key.
class ConfigError : public std::runtime_error {
public:
    explicit ConfigError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Full path of the configuration file: the program's path with its extension replaced.
QString IniFileName();
// Directory of the program file, with a trailing separator.
QString AppDir();

// Empty when the configuration file exists; otherwise the text of the error box (title
// "Błąd") after which the program ends. Showing it is the caller's business.
QString CheckIniFile();

// Reads the "database" section of fileName. A missing file reads as if every key were
// absent.
TRConProp ReadConProp(const QString& fileName);

// Copies the settings into the connection parameters, replacing what they held. The port
// is converted as a decimal number; throws ConfigError naming IniFileName() and the key
// "port" when it is missing, not a number or no port number.
void ApplyConProp(const TRConProp& prop, db::ConnectionParams& params);

// ReadConProp(IniFileName()), then ApplyConProp.
void SetupConnection(db::ConnectionParams& params);

// Reads the template folder from the "documents" section and keeps it for the run as
// DocumentsFolder(). Returns empty on success; otherwise the text of the error box after
// which the program ends (the folder is empty, also when the file is missing).
QString ReadDocumentsFolder();
// The template folder as read, without a trailing separator.
QString DocumentsFolder();

// Automatic backups, from the section "backup": "automatic" (YES or NO, default YES),
// "folder" (default: DefaultBackupFolder; "${APP_DIR}" expands as in "database")
// and "keep" (how many of the newest backups stay, default 14; at least 1).
struct TrBackupSettings {
    bool Automatic = true;
    QString Folder;
    int Keep = 14;
};
TrBackupSettings ReadBackupSettings();
// A folder of its own beside the database, "kopie-zapasowe" (backups hold personal data and
// stay out of the documents folder); for a database on another machine the same name in
// this user's program data.
QString DefaultBackupFolder(const TRConProp& database);

// The password used when the file has no "password" key (plain text, not enciphered).
QString DefaultDbPassword();

// Tests point the program path elsewhere, so that IniFileName() and AppDir() name
// temporary files. An empty path restores the running program's own.
void SetProgramPathForTesting(const QString& programPath);

}  // namespace olvex
