/*
 * Reads the program's INI file, which lies beside the executable and shares its base name, and
 * turns it into connection parameters, the documents folder and the backup settings. Each reader
 * parses the file anew, so there is no cached copy to refresh. Only the documents folder is
 * remembered: it must be read once before its getter gives anything. Missing keys mostly fall back
 * to defaults, while a bad port raises an error and an empty documents path returns a message.
 */
#include "config.h"

#include "app/cipher.h"
#include "core/db/connection.h"
#include "core/db/win1250.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <optional>

#ifndef OLVEX_DEFAULT_DB_PASSWORD
#error "OLVEX_DEFAULT_DB_PASSWORD must be defined by the build"
#endif

namespace olvex {
namespace {

// Held inside a function so that it is created on first use, whatever the order in which global
// objects are initialised.
QString& ProgramPathOverride()
{
    static QString path;
    return path;
}

QString& DocumentsFolderValue()
{
    static QString folder;
    return folder;
}

QString ProgramPath()
{
    const QString& forced = ProgramPathOverride();
    return forced.isEmpty() ? QCoreApplication::applicationFilePath() : forced;
}

const QString kAppDirPlaceholder = QStringLiteral("${APP_DIR}");

// AppDir() ends with a slash, so for a program in /opt/olvex the value "${APP_DIR}olvex.fdb"
// becomes "/opt/olvex/olvex.fdb".
QString ExpandAppDir(QString value)
{
    return value.replace(kAppDirPlaceholder, AppDir(), Qt::CaseInsensitive);
}

// The file is text in code page 1250; an editor that saved it as UTF-8 or UTF-16 marks that
// with a byte-order mark, which must not become part of the first line.
QString decodeText(const QByteArray& bytes)
{
    // An encoding is found only when the bytes begin with a mark; plain files take the code page
    // 1250 path below.
    if (const auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding);  // skips the mark
        return decoder.decode(bytes);
    }
    return db::Win1250::decode(bytes);
}

// A Windows-style INI file, read whole: "[section]" lines, "key=value" lines, ';' comments.
// Sections and keys are matched without regard to letter case; the first occurrence
// counts. A value runs from after the first '=' to the end of its line, trimmed.
class IniFile {
public:
    explicit IniFile(const QString& fileName)
    {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return;  // a missing file reads as if every key were absent
        const QString text = decodeText(file.readAll());
        QString section;
        for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
            const QString line = rawLine.trimmed();  // also drops the '\r' of CRLF
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
                continue;
            // The header ends at the first ']', and text after it is ignored. A line with no ']'
            // is not a header and goes on to the key test below.
            if (line.startsWith(QLatin1Char('['))) {
                const qsizetype close = line.indexOf(QLatin1Char(']'));
                if (close > 0) {
                    section = line.mid(1, close - 1).trimmed();
                    continue;
                }
            }
            // Splitting at the first '=' keeps later ones in the value: "password=ab==" gives
            // "ab==", so Base64 padding survives.
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            // Keys that stand before any section header are stored under an empty section name.
            m_entries.append({section, line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
        }
    }

    // An empty result means the key is absent; a key with nothing after '=' returns an empty
    // string instead.
    std::optional<QString> value(QStringView section, QStringView key) const
    {
        for (const Entry& e : m_entries)
            if (e.section.compare(section, Qt::CaseInsensitive) == 0 &&
                e.key.compare(key, Qt::CaseInsensitive) == 0)
                return e.value;
        return std::nullopt;
    }

    // The fallback replaces an absent key only. A line "database=" therefore gives an empty name,
    // not the default.
    QString value(QStringView section, QStringView key, const QString& fallback) const
    {
        return value(section, key).value_or(fallback);
    }

private:
    struct Entry {
        QString section, key, value;
    };
    // Kept in file order, which is what makes the first occurrence win in a search.
    QList<Entry> m_entries;
};

const QString kDatabaseSection = QStringLiteral("database");
const QString kDocumentsSection = QStringLiteral("documents");
const QString kBackupSection = QStringLiteral("backup");

}  // namespace

// The base class gets the text as UTF-8 for what(), while the QString is kept for display.
ConfigError::ConfigError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

// An empty path brings back the real location of the executable.
void SetProgramPathForTesting(const QString& programPath)
{
    ProgramPathOverride() = programPath;
}

// Only the last suffix of the program name is dropped: /opt/olvex/olvex gives
// /opt/olvex/olvex.ini, and olvex.1.bin gives olvex.1.ini.
QString IniFileName()
{
    const QFileInfo program(ProgramPath());
    return program.absolutePath() + QLatin1Char('/') + program.completeBaseName() +
           QStringLiteral(".ini");
}

QString AppDir()
{
    return QFileInfo(ProgramPath()).absolutePath() + QLatin1Char('/');
}

QString DefaultDbPassword()
{
    return QString::fromUtf8(OLVEX_DEFAULT_DB_PASSWORD);
}

// An empty result means the file exists. A directory of that name counts as missing.
QString CheckIniFile()
{
    const QString fileName = IniFileName();
    if (QFileInfo(fileName).isFile())
        return {};
    return QStringLiteral("Nie odnaleziono pliku konfiguracyjnego aplikacji: ") + fileName;
}

// Does not fail on a missing file or check the values; the port is judged later by ApplyConProp().
TRConProp ReadConProp(const QString& fileName)
{
    const IniFile ini(fileName);
    TRConProp prop;
    prop.Embedded = ini.value(kDatabaseSection, u"embedded", {}).toUpper() == u"YES";
    if (prop.Embedded) {
        // An embedded database has no host or port to read, but ApplyConProp() still demands a
        // valid port number, so one is set here.
        prop.Port = QStringLiteral("3050");
    } else {
        prop.Host = ini.value(kDatabaseSection, u"host", {});
        prop.Port = ini.value(kDatabaseSection, u"port", {});
    }
    prop.Database = ExpandAppDir(ini.value(kDatabaseSection, u"database", QStringLiteral("olvex.fdb")));
    prop.User = ini.value(kDatabaseSection, u"user", QStringLiteral("sysdba"));
    // The default password is used only when the key is absent. The cipher text goes back to bytes
    // for decryption, and the plain bytes are read as code page 1250.
    if (const auto cipherText = ini.value(kDatabaseSection, u"password"))
        prop.Password = db::Win1250::decode(DecryptText(db::Win1250::encode(*cipherText)));
    else
        prop.Password = DefaultDbPassword();
    return prop;
}

// The port is checked before anything is assigned, so when this throws the caller's parameters are
// unchanged. Numbers are read as decimal: "0x10" and "70000" are both refused.
void ApplyConProp(const TRConProp& prop, db::ConnectionParams& params)
{
    bool ok = false;
    const int port = prop.Port.toInt(&ok, 10);
    if (!ok || port < 1 || port > 65535) {
        const QString found = prop.Port.isEmpty()
                                  ? QStringLiteral("klucza brak albo jest pusty")
                                  : QStringLiteral("podano \"%1\"").arg(prop.Port);
        throw ConfigError(
            QStringLiteral("Nieprawidłowy port serwera bazy danych w pliku konfiguracyjnym %1: "
                           "klucz \"port\" w sekcji \"database\" musi być liczbą dziesiętną "
                           "od 1 do 65535 (%2).")
                .arg(IniFileName(), found));
    }
    params.host = prop.Host;
    params.port = port;
    params.database = prop.Database;
    params.user = prop.User;
    params.password = prop.Password;
}

void SetupConnection(db::ConnectionParams& params)
{
    ApplyConProp(ReadConProp(IniFileName()), params);
}

// Returns an empty string on success and otherwise the message to show. A failed read also clears
// the folder remembered from an earlier call.
QString ReadDocumentsFolder()
{
    const IniFile ini(IniFileName());
    QString folder = ExpandAppDir(ini.value(kDocumentsSection, u"documents", {}).trimmed());
    if (folder.isEmpty()) {
        DocumentsFolderValue().clear();
        return QStringLiteral("Ścieżka do foldera z dokumentami jest pusta. Prawodopodobnie plik "
                              "konfiguracyjny jest nieprawidłowy.\nPlik konfiguracyjny: ") +
               IniFileName() + QStringLiteral(".\n Program zostanie zamknięty.");
    }
    // Strips all trailing slashes but leaves a lone root: "/srv/docs//" becomes "/srv/docs" and
    // "/" stays.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    DocumentsFolderValue() = folder;
    return {};
}

QString DocumentsFolder()
{
    return DocumentsFolderValue();
}

}  // namespace olvex

namespace olvex {

// For a local database the folder lies next to its file: "/srv/olvex.fdb" gives
// "/srv/kopie-zapasowe". An empty host counts as local, and the names are compared after trimming
// and lowering the case.
QString DefaultBackupFolder(const TRConProp& database)
{
    const QString host = database.Host.trimmed().toLower();
    const bool local = database.Embedded || host.isEmpty() || host == u"localhost" || host == u"127.0.0.1";
    if (local)
        return QFileInfo(database.Database).absolutePath() + QStringLiteral("/kopie-zapasowe");
    // The database lies on another machine: the backups stay with this user's program data.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/kopie-zapasowe");
}

TrBackupSettings ReadBackupSettings()
{
    const IniFile ini(IniFileName());
    TrBackupSettings settings;
    // Automatic backups are on unless the value is NO in any letter case; an absent, empty or
    // unknown value leaves them on.
    settings.Automatic = ini.value(kBackupSection, u"automatic", QStringLiteral("YES")).toUpper() != u"NO";
    QString folder = ExpandAppDir(ini.value(kBackupSection, u"folder", {}));
    // Covers both an absent and an empty key. The connection section is read only in this case, to
    // find out where the database lies.
    if (folder.isEmpty())
        folder = DefaultBackupFolder(ReadConProp(IniFileName()));
    settings.Folder = folder;
    bool ok = false;
    const int keep = ini.value(kBackupSection, u"keep", {}).toInt(&ok);
    // A missing or non-numeric value leaves the default of the settings type. Zero and negative
    // numbers become 1, so at least one backup is kept.
    if (ok)
        settings.Keep = std::max(keep, 1);
    return settings;
}

}  // namespace olvex
