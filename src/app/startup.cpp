#include "startup.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>
#include <cstring>

#include "accounting/accountingforms.h"
#include "app/aboutbox.h"
#include "app/application.h"
#include "app/appusers.h"
#include "app/backupwindows.h"
#include "app/config.h"
#include "app/desktop.h"
#include "app/mainwindow.h"
#include "app/ourparish.h"
#include "app/schemaupgrade.h"
#include "core/schemaversion.h"
#include "app/session.h"
#include "app/splash.h"
#include "app/termination.h"
#include "app/versioninfo.h"
#include "core/db/dberror.h"
#include "core/msg/messages.h"
#include "dict/dictwindows.h"
#include "people/peoplewindows.h"
#include "people/routes.h"
#include "chronicle/kronika.h"
#include "journal/dziennikzmian.h"
#include "templates/wzorydok.h"
#include "templates/wzorywindows.h"
#include "dict/dmdict.h"
#include "forms/messagebox.h"
#include "intentions/intentionforms.h"
#include "catechesis/catechesisforms.h"
#include "statistics/statisticsforms.h"
#include "inventory/inventoryforms.h"
#include "cemetery/cemeteryforms.h"
#include "registers/registerforms.h"
#include "app/printcommand.h"

namespace olvex {

namespace {

constexpr int kSplashMilliseconds = 2000;

bool hasArgument(int argc, char** argv, const char* name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

}  // namespace

int RunCheck()
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString documents = ReadDocumentsFolder();
    if (!documents.isEmpty()) {
        err << documents << "\n";
        return 1;
    }
    const QString missing = CheckIniFile();
    if (!missing.isEmpty()) {
        err << missing << "\n";
        return 1;
    }
    const TRConProp prop = ReadConProp(IniFileName());
    db::ConnectionParams params;
    try {
        ApplyConProp(prop, params);
    } catch (const ConfigError& e) {
        err << e.message() << "\n";
        return 1;
    }
    out << "tryb: " << (prop.Embedded ? "wbudowany" : "serwer") << "\n"
        << "host: " << params.host << "\n"
        << "port: " << params.port << "\n"
        << "baza: " << params.database << "\n"
        << "użytkownik: " << params.user << "\n"
        << "dokumenty: " << DocumentsFolder() << "\n";
    out.flush();
    db::Connection connection;
    try {
        connection.open(params);
        const QString unusable = CheckDatabase(connection);
        if (!unusable.isEmpty()) {
            err << unusable << "\n";
            return 1;
        }
    } catch (const db::DbError& e) {
        err << ConnectionFailedMessage(e) << "\n";
        return 1;
    }
    try {
        const int version = GetDbVersion(connection);
        const QString newer = NewerDatabaseRefusal(version);
        if (!newer.isEmpty()) {
            err << newer << "\n";
            return 1;
        }
        out << "wersja schematu: " << version << "\n";
        if (version < kSchemaVersion) {
            err << "Baza danych wymaga aktualizacji do wersji " << kSchemaVersion
                << " (olvex-db upgrade albo logowanie administratora w programie).\n";
            return 1;
        }
    } catch (const db::DbError& e) {
        err << "Nie można odczytać wersji schematu bazy danych: " << e.message() << "\n";
        return 1;
    }
    return 0;
}

void RegisterSubsystemForms()
{
    RegisterRegisterForms();
    RegisterPeopleForms();
    RegisterAccountingForms();
    RegisterIntentionForms();
    RegisterRouteForms();
    RegisterCatechesisForms();
    RegisterChronicleForms();
    RegisterJournalForms();
    RegisterTemplateForms();
    RegisterInventoryForms();
    RegisterCemeteryForms();
    RegisterStatisticsForms();
}

void RegisterSessionForms()
{
    RegisterAppUsersForms();
    RegisterDictForms();
    RegisterHelpForms();
    RegisterBackupForms();
}

int RunOlvex(int argc, char** argv)
{
    PrepareDesktopEnvironment();
    ReadVersionInfo();
    // Every print names the user's own parish in its heading.
    InstallParishHeading();
    // The registers' windows by name: the main menu opens their lists, and their prints
    // answer olvex --print too.
    RegisterSubsystemForms();
    if (hasArgument(argc, argv, "--check")) {
        QCoreApplication app(argc, argv);
        return RunCheck();
    }
    if (IsPrintCommand(argc, argv))
        return RunPrintCommand(argc, argv);

    OlvexApplication app(argc, argv);
    InstallDesktopLook();
    InstallMessageBoxes();
    // A logout or shutdown (SIGTERM), Ctrl+C or a closed terminal closes the program as the
    // user would; the database client must not shut its engine down under it.
    ProgramTermination termination;
    db::LeaveSignalsToTheProgram();

    // 1. The document folder, before any window.
    const QString documents = ReadDocumentsFolder();
    if (!documents.isEmpty()) {
        ShowError(documents);
        return 1;
    }
    SetTemplateFolder(DocumentsFolder());
    SetBackupFolderOfTemplates(ReadBackupSettings().Folder);
    // 2. The splash window, painted at once. It stays on top of everything, so it goes
    // before any message box would open under it.
    auto* splash = new TSplashScreen;
    HideSplashBeforeMessages(splash);
    splash->show();
    app.processEvents();
    QElapsedTimer shown;
    shown.start();
    // 3. The application's title.
    QApplication::setApplicationDisplayName(QString());
    app.setApplicationName(QStringLiteral("System Obsługi Biura Parafialnego"));
    // 4. The session.
    TdmfDB session;
    if (!session.DataModuleCreate()) {
        delete splash;
        return 1;
    }
    if (termination.Requested()) {
        delete splash;
        return 0;
    }
    // 5.–6. The windows the menu opens, then the main window (the dictionary module
    // follows it).
    RegisterSessionForms();
    TMain mainWindow;
    // After the first login: the user's own parish, when none is recorded yet.
    mainWindow.EnsureOurParish = [](TMain& main) { EnsureOurParish(&main); };
    // An older database is upgraded by an administrator before anyone works in it.
    mainWindow.EnsureCurrentSchema = [](TMain& main) { return EnsureCurrentSchema(&main); };
    TdmfDict dictionaries(&session.cnMain);
    // A failed or cancelled login at the first activation ends the program.
    QObject::connect(&mainWindow, &TMain::loginFailed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // 7. The splash stays 2000 ms, then goes.
    QEventLoop wait;
    QTimer::singleShot(kSplashMilliseconds, &wait, &QEventLoop::quit);
    QObject::connect(&termination, &ProgramTermination::finished, &wait, &QEventLoop::quit);
    wait.exec();
    delete splash;
    if (termination.Requested())
        return 0;
    termination.SetMainWindow(&mainWindow);
    // The day's backup runs behind the work from the login on.
    TDailyBackup dailyBackup(mainWindow);
    // 8. The message loop; the main window's first activation runs the login.
    mainWindow.show();
    mainWindow.activateWindow();
    return app.exec();
}

}  // namespace olvex
