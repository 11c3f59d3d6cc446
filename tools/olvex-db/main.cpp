// olvex-db: creates an olvex database and fills demo data.
//   olvex-db create DATABASE [--user U] [--password P] [--admin-password A]
//   olvex-db demo DATABASE [--scale N] [--templates FOLDER] [--user U] [--password P]
//   olvex-db backup DATABASE FILE [--user U] [--password P]
//   olvex-db restore FILE DATABASE [--remove-older] [--user U] [--password P]
//   olvex-db upgrade DATABASE [--backup FILE] [--user U] [--password P]
//   olvex-db check DATABASE [--user U] [--password P]
// DATABASE is a file path (embedded) or host[/port]:path on a Firebird server.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTextStream>

#include "core/backup/backup.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/records/records.h"
#include "core/sys/termination.h"
#include "dbcreate.h"
#include "dbupgrade.h"
#include "journalcheck.h"
#include "demochronicle.h"
#include "demodata.h"

using namespace olvex;

namespace {

int usage()
{
    QTextStream(stderr) << "Użycie:\n"
                           "  olvex-db create BAZA [--user U] [--password P] [--admin-password A]\n"
                           "  olvex-db demo BAZA [--scale N] [--templates FOLDER] [--user U] [--password P]\n"
                           "  olvex-db backup BAZA PLIK [--user U] [--password P]\n"
                           "  olvex-db restore PLIK BAZA [--remove-older] [--user U] [--password P]\n"
                           "  olvex-db upgrade BAZA [--backup PLIK] [--user U] [--password P]\n"
                           "    (najpierw sprawdzona kopia zapasowa: domyślnie obok pliku bazy, na serwerze\n"
                           "    w bieżącym folderze; potem brakujące kroki aktualizacji, każdy osobno)\n"
                           "  olvex-db check BAZA [--user U] [--password P]\n"
                           "    (otwiera bazę, usuwa pliki pozostawione przez przerwaną kopię albo odtwarzanie,\n"
                           "    sprawdza dziennik zmian z jego pieczęciami i pieczętuje nowe wpisy)\n"
                           "BAZA: ścieżka pliku (tryb wbudowany) albo host[/port]:ścieżka na serwerze.\n"
                           "Hasło: --password - (albo --admin-password -) czyta je z pierwszego wiersza\n"
                           "  standardowego wejścia; bez --password brane jest ze zmiennej środowiska\n"
                           "  ISC_PASSWORD. Hasło podane wprost w wierszu polecenia widzą inni użytkownicy\n"
                           "  komputera na liście procesów.\n";
    return 2;
}

// Splits a target into host, port and database path. A target that doesn't match the server form
// is taken whole as a file path, and host and port keep the defaults of ConnectionParams.
db::ConnectionParams parseTarget(const QString& target)
{
    db::ConnectionParams params;
    // The host needs at least two characters, so a drive letter isn't taken for one: C:\data\x.fdb
    // stays a path, while srv/3051:/data/x.fdb gives host srv, port 3051 and database /data/x.fdb.
    static const QRegularExpression server(QStringLiteral(R"(^([^/:\\]{2,})(?:/(\d+))?:(.+)$)"));
    const auto match = server.match(target);
    if (match.hasMatch()) {
        params.host = match.captured(1);
        if (!match.captured(2).isEmpty())
            params.port = match.captured(2).toInt();
        params.database = match.captured(3);
    } else {
        params.database = target;
    }
    // Only a default: run parses the target before the options, so --user can still replace it.
    params.user = QStringLiteral("SYSDBA");
    return params;
}

// A verified, compressed backup of the database into file.
void backupCommand(const db::ConnectionParams& database, const QString& file)
{
    const backup::BackupReport report = backup::BackupDatabase(database, file);
    // The counts are one per table, so their number is the table count and their sum the row
    // total.
    qint64 rows = 0;
    for (const qint64 count : report.counts)
        rows += count;
    QTextStream(stdout) << "Zapisano i sprawdzono kopię zapasową: " << report.file << " (" << report.bytes
                        << " B, tabel: " << report.counts.size() << ", wierszy: " << rows << ")\n";
}

// Restores file beside the database, verifies it, then puts it in the database's place.
// Of the files earlier restores kept, only the newest stays when removeOlder is set; else
// they are named.
void restoreCommand(const QString& file, const db::ConnectionParams& database, bool removeOlder)
{
    const backup::RestoredCopy copy = backup::RestoreBeside(file, database);
    QString kept;
    try {
        kept = backup::SwapInRestored(copy, database);
    } catch (...) {
        backup::DiscardRestored(copy);
        throw;
    }
    QTextStream out(stdout);
    out << "Odtworzono bazę danych " << database.connectionString() << " z kopii " << file << "\n";
    if (kept.isEmpty())
        return;
    out << "Poprzednia baza pozostała jako " << QDir::toNativeSeparators(kept) << "\n";
    if (removeOlder) {
        for (const QString& removed : backup::RemoveOlderPreviousFiles(kept))
            out << "Usunięto starszy plik sprzed odtworzenia: " << QDir::toNativeSeparators(removed) << "\n";
        return;
    }
    const QStringList older = backup::OlderPreviousFiles(kept);
    for (const QString& path : older)
        out << "Pozostał starszy plik sprzed odtworzenia: " << QDir::toNativeSeparators(path) << "\n";
    if (!older.isEmpty())
        out << "Starsze pliki usuwa opcja --remove-older.\n";
}

// Brings an older database to this program's schema version, after a verified backup.
void upgradeCommand(const db::ConnectionParams& database, QString backupFile)
{
    QTextStream out(stdout);
    if (backupFile.isEmpty()) {
        db::Connection connection;
        connection.open(database);
        backupFile = dbtools::UpgradeBackupFile(database, dbtools::SchemaVersionOf(connection), kSchemaVersion,
                                                QDateTime::currentDateTime(), QDir::currentPath());
    }
    const dbtools::UpgradeReport report = dbtools::UpgradeDatabase(database, backupFile, [&](const dbtools::UpgradeStep& step) {
        out << "Krok " << step.name << "…\n";
        out.flush();
    });
    if (report.backupFile.isEmpty()) {
        out << "Baza danych " << database.connectionString() << " ma już wersję " << report.to
            << "; nie trzeba jej aktualizować.\n";
        return;
    }
    out << "Zaktualizowano bazę danych " << database.connectionString() << " z wersji " << report.from
        << " do wersji " << report.to << ".\nKopia sprzed aktualizacji: " << report.backupFile << "\n";
}

// Opens the database, clears what an interrupted backup check or restore left beside it,
// checks the change journal against its seals and seals what was written since; 1 when the
// journal does not match.
int checkCommand(const db::ConnectionParams& database)
{
    const QString path = database.host.isEmpty() ? QFileInfo(database.database).absoluteFilePath() : database.database;
    db::Connection connection;
    connection.open(database);
    {
        QTextStream out(stdout);
        for (const QString& removed : backup::ClearLeftovers(path))
            out << "Usunięto pozostałość przerwanej kopii albo odtwarzania: " << QDir::toNativeSeparators(removed) << "\n";
        out << "Baza danych " << database.connectionString() << " otwiera się poprawnie (wersja schematu "
            << dbtools::SchemaVersionOf(connection) << ").\n";
    }
    const dbtools::JournalCheck check = dbtools::CheckJournal(connection);
    if (!check.problem.isEmpty()) {
        QTextStream(stderr) << check.problem << "\n";
        return 1;
    }
    QTextStream out(stdout);
    out << "Dziennik zmian zgadza się z pieczęciami (" << check.seals << ", wpisów: " << check.rows << ").\n";
    if (check.newlySealed > 0)
        out << "Zapieczętowano nowe wpisy: " << check.newlySealed << ".\n";
    if (!check.hash.isEmpty())
        out << "Ostatnia pieczęć (" << check.sealedUntil.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) << "): "
            << check.hash << "\n";
    return 0;
}

}  // namespace

// A password option's value: "-" reads it from the next line of standard input (one line per
// such option, in their order); anything else is the password itself.
static QString secretFrom(const QString& value)
{
    if (value != QLatin1String("-"))
        return value;
    static QTextStream input(stdin);
    QString line = input.readLine();
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

int run(int argc, char** argv);

// The work sits in run so that its locals, among them the connection and the application object,
// are destroyed before the database client is shut down here.
int main(int argc, char** argv)
{
    db::LeaveSignalsToTheProgram();
    const int status = run(argc, argv);
    db::ShutdownClient();
    return status;
}

int run(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // What the tool changes is journaled under its own name and this machine's.
    db::Connection::setDefaultSessionContext(QStringLiteral("OLVEX_LOGIN"), QStringLiteral("olvex-db"));
    db::Connection::setDefaultSessionContext(QStringLiteral("OLVEX_STANOWISKO"), QSysInfo::machineHostName());
    QStringList args = app.arguments().mid(1);
    // "--help" anywhere (olvex-db demo --help) asks for the usage, never names a database.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        usage();
        return 0;
    }
    if (args.size() < 2)
        return usage();
    const QString command = args.takeFirst();
    // Options may stand before, between or after the names (olvex-db demo --scale 300 BAZA).
    QStringList names;
    QList<std::pair<QString, QString>> options;
    while (!args.isEmpty()) {
        const QString word = args.takeFirst();
        if (!word.startsWith(QLatin1String("--"))) {
            names << word;
        } else if (word == QLatin1String("--remove-older")) {
            options.append({word, QString()});
        } else {
            if (args.isEmpty())
                return usage();
            options.append({word, args.takeFirst()});
        }
    }
    // backup DATABASE FILE and restore FILE DATABASE name a file as well.
    const bool namesFile = command == QLatin1String("backup") || command == QLatin1String("restore");
    if (names.size() != (namesFile ? 2 : 1))
        return usage();
    const QString file = namesFile ? names.takeAt(command == QLatin1String("backup") ? 1 : 0) : QString();
    db::ConnectionParams target = parseTarget(names.takeFirst());
    // Without --password the Firebird tools' own variable, kept out of the process list.
    if (const QByteArray fromEnvironment = qgetenv("ISC_PASSWORD"); !fromEnvironment.isEmpty())
        target.password = QString::fromLocal8Bit(fromEnvironment);
    QString adminPassword;
    int scale = 1;
    QString templates;  // the demo's template folder
    QString upgradeBackup;
    bool removeOlder = false;
    for (const auto& [option, value] : options) {
        if (option == QLatin1String("--remove-older") && command == QLatin1String("restore"))
            removeOlder = true;
        else if (option == QLatin1String("--user"))
            target.user = value;
        else if (option == QLatin1String("--password"))
            target.password = secretFrom(value);
        else if (option == QLatin1String("--admin-password") && command == QLatin1String("create"))
            adminPassword = secretFrom(value);
        else if (option == QLatin1String("--scale") && command == QLatin1String("demo"))
            scale = value.toInt();
        else if (option == QLatin1String("--templates") && command == QLatin1String("demo"))
            templates = value;
        else if (option == QLatin1String("--backup") && command == QLatin1String("upgrade"))
            upgradeBackup = value;
        else
            return usage();
    }
    if (scale < 1)
        return usage();
    // SIGTERM, SIGINT or SIGHUP break off the work: what was begun is undone (a half-made
    // database dropped, the demo's transaction rolled back) and the client ends cleanly.
    TerminationWatch stopSignals([](int) { db::InterruptAll(); });
    const auto interrupted = [&stopSignals] {
        QTextStream(stderr) << "Przerwano na żądanie (sygnał " << stopSignals.received()
                            << "); nic nie zostało zapisane.\n";
        return 128 + stopSignals.received();
    };
    try {
        if (command == QLatin1String("create")) {
            if (dbtools::createDatabase({target, adminPassword}))
                QTextStream(stdout) << "Poprzednie tworzenie tej bazy zostało przerwane; utworzono ją od nowa.\n";
            QTextStream(stdout) << "Utworzono bazę danych: " << target.connectionString() << "\n";
        } else if (command == QLatin1String("demo")) {
            db::Connection connection;
            connection.open(target);
            if (KindOfDatabase(connection) != DatabaseKind::Complete)
                throw db::DbError(0, 0, QStringLiteral("%1 nie jest kompletną bazą danych programu; "
                                                       "należy ją utworzyć poleceniem create.")
                                            .arg(target.connectionString()));
            if (dbtools::fillDemoData(connection, scale))
                QTextStream(stdout) << "Dodano dane przykładowe: " << target.connectionString() << "\n";
            else
                QTextStream(stdout) << "Kartoteka osób nie jest pusta; nie dodano danych przykładowych: "
                                    << target.connectionString() << "\n";
            if (!templates.isEmpty())
                QTextStream(stdout) << dbtools::fillDemoTemplates(connection, templates);
        } else if (command == QLatin1String("backup")) {
            backupCommand(target, file);
        } else if (command == QLatin1String("restore")) {
            restoreCommand(file, target, removeOlder);
        } else if (command == QLatin1String("upgrade")) {
            upgradeCommand(target, upgradeBackup);
        } else if (command == QLatin1String("check")) {
            return checkCommand(target);
        } else {
            return usage();
        }
    } catch (const db::DbError& e) {
        if (stopSignals.received())
            return interrupted();
        QTextStream(stderr) << "Błąd: " << e.message() << "\n";
        return 1;
    } catch (const backup::BackupError& e) {
        QTextStream(stderr) << "Błąd: " << e.message() << "\n";
        return 1;
    } catch (const dbtools::UpgradeError& e) {
        QTextStream(stderr) << "Błąd: " << e.message() << "\n";
        return 1;
    } catch (const std::exception& e) {
        if (stopSignals.received())
            return interrupted();
        QTextStream(stderr) << "Błąd: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
