/*
 * Writes small INI files into a temporary folder and checks what the configuration code makes of
 * them: file names, connection settings, the documents folder and the backup folder. The fixture
 * points the program path into that folder before each test and clears it afterwards, because the
 * INI name, the application folder and the ${APP_DIR} expansion all follow from that path. The
 * tests mostly walk a table, write or remove the one INI file for each row and then call a reader.
 * The backup test goes on to the backup settings only after the documents folder was read without
 * a message.
 */
#include "app/cipher.h"
#include "app/config.h"
#include "core/db/connection.h"
#include "core/db/win1250.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using olvex::db::Win1250;

// Fails the running test when encode does not report success, so a case table cannot carry text
// that the code page could not hold. EXPECT is used because ASSERT returns without a value and
// does not compile in a function that has one.
QByteArray Cp1250(const QString& text)
{
    // Starts as false, so encode itself has to report success.
    bool ok = false;
    const QByteArray bytes = Win1250::encode(text, &ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return bytes;
}

// A program "olvex" in a temporary folder, with its configuration file beside it.
class ConfigFile : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running. Only the path of the program is
    // given: no file named "olvex" is ever created.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        olvex::SetProgramPathForTesting(m_dir.filePath(QStringLiteral("olvex")));
    }
    // The program path outlives the fixture, so it is emptied here; otherwise a later test in the
    // same process would still be pointed at a folder that is deleted with m_dir.
    void TearDown() override { olvex::SetProgramPathForTesting({}); }

    // Ends with a separator, as ${APP_DIR} does when expanded: "${app_dir}db/olvex.fdb" needs no
    // slash after the placeholder.
    QString appDir() const { return m_dir.path() + QLatin1Char('/'); }
    QString iniPath() const { return m_dir.filePath(QStringLiteral("olvex.ini")); }

    // Truncate drops the text of the row before. The local QFile closes and flushes when it goes
    // out of scope, so the reader called next sees all bytes. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    void writeIni(const QByteArray& bytes) const
    {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // One folder for each test, since gtest builds a new fixture object every time; it is deleted
    // with its files after TearDown.
    QTemporaryDir m_dir;
};

TEST_F(ConfigFile, NamesFollowTheProgramFile)
{
    struct Case {
        const char* program;
        const char* ini;
    };
    // Only the last extension is replaced: "kancelaria.parafia.bin" keeps its inner dot, and a
    // name without an extension gets ".ini" added.
    const Case cases[] = {
        {"olvex", "olvex.ini"},
        {"olvex.exe", "olvex.ini"},
        {"kancelaria.parafia.bin", "kancelaria.parafia.ini"},
    };
    for (const Case& c : cases) {
        olvex::SetProgramPathForTesting(m_dir.filePath(QLatin1String(c.program)));
        EXPECT_EQ(olvex::IniFileName(), m_dir.filePath(QLatin1String(c.ini))) << c.program;
        EXPECT_EQ(olvex::AppDir(), appDir()) << c.program;
    }
}

// The result is the message for the user, and an empty string means the file was found. Existence
// alone counts: the zero-byte file written in the second half passes.
TEST_F(ConfigFile, CheckIniFileNamesTheMissingFile)
{
    EXPECT_EQ(olvex::CheckIniFile(),
              QStringLiteral("Nie odnaleziono pliku konfiguracyjnego aplikacji: ") + iniPath());
    writeIni("");
    EXPECT_EQ(olvex::CheckIniFile(), QString());
}

// The "database" section read into the record. In the expected database path "<APP>"
// stands for the program's folder with its trailing separator.
TEST_F(ConfigFile, ReadConProp)
{
    // Five characters are five bytes in this code page, so the Base64 text has 8 characters with
    // one '=' at its end. It must survive both the split at the first '=' of the line and the
    // trimming of blanks.
    const QByteArray hasloCipher = olvex::EncryptText(Cp1250(QStringLiteral("hasło")));  // ends in '='
    struct Case {
        const char* name;
        QByteArray ini;  // null: no file at all
        bool embedded;
        QString host, port, database, user, password;
    };
    // Expected wherever the file has no password key. A key that is present but empty gives an
    // empty password instead.
    const QString dflt = QStringLiteral(OLVEX_DEFAULT_DB_PASSWORD);
    // Embedded rows expect an empty host and port "3050" whatever the file says; server rows
    // expect the port text as written, or empty without the key. In the UTF-16 row sizeof counts
    // the closing zero as two bytes, hence the - 2, and the mark FF FE fits the literal on a
    // little-endian machine.
    const Case cases[] = {
        {"no file", QByteArray(), false, "", "", "olvex.fdb", "sysdba", dflt},
        {"empty file", "", false, "", "", "olvex.fdb", "sysdba", dflt},
        {"embedded in lower case; host and port ignored",
         "[database]\nembedded=yes\nhost=srv\nport=3051\ndatabase=/var/db/p.fdb\n", true, "",
         "3050", "/var/db/p.fdb", "sysdba", dflt},
        {"embedded Yes with blanks", "[database]\nembedded =  Yes  \n", true, "", "3050",
         "olvex.fdb", "sysdba", dflt},
        {"Y is server mode", "[database]\nembedded=Y\nhost=srv\nport=3051\n", false, "srv",
         "3051", "olvex.fdb", "sysdba", dflt},
        {"1 is server mode", "[database]\nembedded=1\nhost=srv\n", false, "srv", "", "olvex.fdb",
         "sysdba", dflt},
        {"no embedded key is server mode",
         "[database]\nhost=10.0.0.5\nport=3050\ndatabase=parafia\nuser=kancelaria\n", false,
         "10.0.0.5", "3050", "parafia", "kancelaria", dflt},
        {"placeholder in lower case", "[database]\ndatabase=${app_dir}db/olvex.fdb\n", false, "",
         "", "<APP>db/olvex.fdb", "sysdba", dflt},
        {"placeholder twice", "[database]\ndatabase=${APP_DIR}a|${App_Dir}b\n", false, "", "",
         "<APP>a|<APP>b", "sysdba", dflt},
        {"empty password key", "[database]\npassword=\n", false, "", "", "olvex.fdb", "sysdba",
         ""},
        {"password with padding, blanks trimmed", "[database]\npassword =  " + hasloCipher + "  \n",
         false, "", "", "olvex.fdb", "sysdba", QStringLiteral("hasło")},
        {"sections and keys in any case", "[DataBase]\nEMBEDDED=YES\nDataBase=x.fdb\nUSER=Jan\n",
         true, "", "3050", "x.fdb", "Jan", dflt},
        {"CRLF, comments, value after the first '='",
         "; olvex\r\n[database]\r\n;host=old\r\nhost=a=b\r\nport=3050\r\n", false, "a=b", "3050",
         "olvex.fdb", "sysdba", dflt},
        {"keys of other sections do not count",
         "[documents]\nuser=x\ndatabase=y\n[database]\nhost=srv\n[other]\nhost=z\n", false,
         "srv", "", "olvex.fdb", "sysdba", dflt},
        {"text in code page 1250",
         "[database]\nuser=" + Cp1250(QStringLiteral("Ksiądz Paweł")) + "\ndatabase=" +
             Cp1250(QStringLiteral("/srv/Parafia św. Łukasza/księgi.fdb")) + "\n",
         false, "", "", QStringLiteral("/srv/Parafia św. Łukasza/księgi.fdb"),
         QStringLiteral("Ksiądz Paweł"), dflt},
        // Saved by an editor as UTF-8 or UTF-16 with a byte-order mark: the mark is no part of
        // the first section's name.
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF[database]\nhost=srv\nport=3051\ndatabase=" +
             QStringLiteral("/srv/Parafia św. Józefa/p.fdb").toUtf8() + "\n",
         false, "srv", "3051", QStringLiteral("/srv/Parafia św. Józefa/p.fdb"), "sysdba", dflt},
        {"UTF-16 with a byte-order mark",
         QByteArray("\xFF\xFE", 2) +
             QByteArray(reinterpret_cast<const char*>(u"[database]\r\nembedded=YES\r\ndatabase=księgi.fdb\r\n"),
                        int(sizeof(u"[database]\r\nembedded=YES\r\ndatabase=księgi.fdb\r\n") - 2)),
         true, "", "3050", QStringLiteral("księgi.fdb"), "sysdba", dflt},
    };
    for (const Case& c : cases) {
        // Without this the row "no file" would read the file of an earlier row. On the first row
        // there is nothing to remove and the result is ignored.
        QFile::remove(iniPath());
        // isNull and not isEmpty: the row "empty file" holds an empty but non-null array, so a
        // zero-byte file is written for it.
        if (!c.ini.isNull())
            writeIni(c.ini);
        const olvex::TRConProp prop = olvex::ReadConProp(iniPath());
        SCOPED_TRACE(c.name);
        EXPECT_EQ(prop.Embedded, c.embedded);
        EXPECT_EQ(prop.Host, c.host);
        EXPECT_EQ(prop.Port, c.port);
        // Works on a copy because the row is const and replace changes its string in place. Each
        // occurrence is replaced, so "<APP>a|<APP>b" gets the folder twice.
        EXPECT_EQ(prop.Database, QString(c.database).replace(QStringLiteral("<APP>"), appDir()));
        EXPECT_EQ(prop.User, c.user);
        EXPECT_EQ(prop.Password, c.password);
    }
}

TEST_F(ConfigFile, SetupConnectionReplacesEverySetting)
{
    struct Case {
        const char* name;
        QByteArray ini;
        olvex::db::ConnectionParams expected;
    };
    // The password goes in encrypted and is expected back in plain text. The embedded row has
    // "port=x" on purpose: that mode does not use the key, so no error arises and 3050 is
    // expected.
    const Case cases[] = {
        {"server",
         "[database]\nhost=plebania\nport=3051\ndatabase=parafia\nuser=kancelaria\npassword=" +
             olvex::EncryptText("tajne") + "\n",
         {"plebania", 3051, "parafia", "kancelaria", "tajne"}},
        {"embedded", "[database]\nembedded=YES\nhost=plebania\nport=x\ndatabase=${APP_DIR}p.fdb\n",
         {"", 3050, m_dir.filePath("p.fdb"), "sysdba", OLVEX_DEFAULT_DB_PASSWORD}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(c.ini);
        // Each field starts with a value that no row expects, so a field left untouched by
        // SetupConnection shows up below.
        olvex::db::ConnectionParams params{"design", 1, "design.fdb", "design", "design"};
        olvex::SetupConnection(params);
        EXPECT_EQ(params.host, c.expected.host);
        EXPECT_EQ(params.port, c.expected.port);
        EXPECT_EQ(params.database, c.expected.database);
        EXPECT_EQ(params.user, c.expected.user);
        EXPECT_EQ(params.password, c.expected.password);
    }
}

// In server mode the port has no default: anything but a port number is reported with
// the file and the key, and the connection settings stay as they were.
TEST_F(ConfigFile, BadPortInServerModeIsReported)
{
    // nullptr leaves the key out, while "" writes "port=" without a value. "30 50" and "3050x"
    // begin with digits and would pass a parser that stops at the first other character; 0, -1 and
    // 70000 are numbers outside 1 to 65535.
    const char* ports[] = {nullptr, "", "abc", "30 50", "3050x", "0", "-1", "70000"};
    for (const char* port : ports) {
        SCOPED_TRACE(port ? port : "(no key)");
        QByteArray ini = "[database]\nhost=plebania\n";
        if (port)
            ini += QByteArray("port=") + port + "\n";
        writeIni(ini);
        olvex::db::ConnectionParams params{"design", 1, "design.fdb", "design", "design"};
        try {
            olvex::SetupConnection(params);
            // Reached only when SetupConnection returned without throwing.
            ADD_FAILURE() << "no error";
        } catch (const olvex::ConfigError& e) {
            EXPECT_TRUE(e.message().contains(iniPath())) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("\"port\""))) << e.message().toStdString();
            // toStdString gives UTF-8, so what() has to carry the same message in that encoding.
            EXPECT_STREQ(e.what(), e.message().toStdString().c_str());
        }
        // The host in the file is valid, yet it must not be taken over when the port fails: a
        // caller that catches the error keeps settings that belong together.
        EXPECT_EQ(params.host, QStringLiteral("design"));
        EXPECT_EQ(params.port, 1);
    }
}

// ReadDocumentsFolder returns the message, empty on success, and leaves the path for
// DocumentsFolder(), which is therefore asked second. Failing rows expect an empty path too, so
// nothing of the row before may remain.
TEST_F(ConfigFile, ReadDocumentsFolder)
{
    struct Case {
        const char* name;
        QByteArray ini;  // null: no file at all
        QString folder;  // empty: the folder is missing, the program is to end
    };
    const Case cases[] = {
        {"blanks and trailing separators removed", "[documents]\ndocuments =  /srv/szablony//  \n",
         "/srv/szablony"},
        {"placeholder in any case", "[Documents]\nDOCUMENTS=${app_dir}Dokumenty\n",
         "<APP>Dokumenty"},
        {"placeholder alone", "[documents]\r\ndocuments=${APP_DIR}\r\n", "<APP>"},
        {"code page 1250", "[documents]\ndocuments=" + Cp1250(QStringLiteral("/srv/Wzory pism/")) + "\n",
         QStringLiteral("/srv/Wzory pism")},
        {"empty value", "[documents]\ndocuments=   \n", ""},
        {"key in another section", "[database]\ndocuments=/srv/szablony\n", ""},
        {"no file", QByteArray(), ""},
    };
    // Compared character for character, including the line break and the blank before the last
    // sentence, so a new wording in the program has to be repeated here.
    const QString missing =
        QStringLiteral("Ścieżka do foldera z dokumentami jest pusta. Prawodopodobnie plik "
                       "konfiguracyjny jest nieprawidłowy.\nPlik konfiguracyjny: ") +
        iniPath() + QStringLiteral(".\n Program zostanie zamknięty.");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(iniPath());
        if (!c.ini.isNull())
            writeIni(c.ini);
        const QString message = olvex::ReadDocumentsFolder();
        QString expected = c.folder;
        expected.replace(QStringLiteral("<APP>"), appDir());
        // appDir() ends in a separator, so "<APP>" alone has to lose it, just as the reader strips
        // trailing ones; "<APP>Dokumenty" is not affected.
        if (expected.endsWith(QLatin1Char('/')))
            expected.chop(1);
        EXPECT_EQ(message, c.folder.isEmpty() ? missing : QString());
        EXPECT_EQ(olvex::DocumentsFolder(), expected);
    }
}

// Automatic backups hold personal data: by default they go into a folder of their own beside
// the database, never into the documents (template) folder.
TEST_F(ConfigFile, DefaultBackupFolderIsBesideTheDatabase)
{
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    struct Case {
        const char* name;
        QByteArray ini;
        QString folder;
    };
    // The default depends on whether the database path is a path on this machine. Embedded mode
    // and localhost turn "/srv/baza/p.fdb" into "/srv/baza/kopie-zapasowe"; with the host
    // "plebania" the path belongs to another machine, so the application data folder is used. A
    // folder named in the file is taken as it stands.
    const Case cases[] = {
        {"embedded", "[documents]\ndocuments=/srv/szablony\n[database]\nembedded=YES\ndatabase=/srv/baza/p.fdb\n",
         QStringLiteral("/srv/baza/kopie-zapasowe")},
        {"server on this machine", "[documents]\ndocuments=/srv/szablony\n[database]\nhost=localhost\ndatabase=/var/fb/p.fdb\n",
         QStringLiteral("/var/fb/kopie-zapasowe")},
        {"server elsewhere", "[documents]\ndocuments=/srv/szablony\n[database]\nhost=plebania\ndatabase=/var/fb/p.fdb\n",
         appData + QStringLiteral("/kopie-zapasowe")},
        {"folder named", "[documents]\ndocuments=/srv/szablony\n[backup]\nfolder=/mnt/usb\n", QStringLiteral("/mnt/usb")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(c.ini);
        // With "/srv/szablony" loaded as the documents folder, a default that fell back to it
        // would show in the next check.
        ASSERT_EQ(olvex::ReadDocumentsFolder(), QString());
        EXPECT_EQ(olvex::ReadBackupSettings().Folder, c.folder);
    }
}

}  // namespace
