/*
 * Prints one report into a PDF without opening the program's main window. RunPrintCommand() sends
 * message boxes and errors to standard error and calls run(), which parses the arguments, opens
 * the database, logs the user in, builds the print form, gives it its parameters and exports. The
 * order matters: the form reads the main connection and the current user, so both must be set
 * before it exists. Steps below run() report a refusal by throwing CommandError, whose status
 * becomes the exit status.
 */
#include "printcommand.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <cstring>
#include <memory>
#include <vector>
#include <termios.h>
#include <unistd.h>

#include "app/config.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/msg/messages.h"
#include "core/records/journal.h"
#include "core/records/currentuser.h"
#include "core/records/records.h"
#include "core/text/passwordhash.h"
#include "printing/printdlg.h"

namespace olvex {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
// Also the status when handOver() finds, after the login, that the parameters do not fit the
// chosen print.
constexpr int kUsage = 2;

const QString kUsageText = QStringLiteral(
    "Użycie: olvex --print NAZWA --pdf PLIK [--rok ROK | --data0 RRRR-MM-DD --data1 RRRR-MM-DD | --id KLUCZ | "
    "--ksiega KLUCZ --rok ROK | --dzien RRRR-MM-DD] [--cel TEKST] [--kaplan KAPŁAN] [--format A4|A5] [--jeden-dzien tak|nie] --user LOGIN\n"
    "--rok: rocznik księgi; --data0 i --data1: zakres dat;\n"
    "--id: klucz rekordu (trasy kolędowej, grupy katechetycznej, osoby, wpisu księgi...); --ksiega i --rok: księga KPiR w roku;\n"
    "--dzien: dzień kalendarza wydruku intencji \"od niedzieli do niedzieli\" (TprtOdNdDoNd), --jeden-dzien tak: tylko ten dzień;\n"
    "--cel: cel świadectwa; --kaplan: kapłan wystawiający świadectwo (klucz albo nazwa z listy kapłanów parafii);\n"
    "--format: arkusz świadectwa chrztu, A4 (domyślnie) albo A5.\n"
    "Hasło użytkownika jest czytane ze standardowego wejścia. --help: ten opis.");

// The command line as typed. Apart from the help flag everything stays text: an empty string means
// the argument was not given, and handOver() converts the values once it knows which of them the
// print wants.
struct Options {
    QString name, pdf, user, rok, data0, data1, id, ksiega, dzien;
    // Values a print takes by name (TbcPrintDlg::SetOption): argument without "--", value.
    std::vector<std::pair<QString, QString>> named;
    bool help = false;
};

// The arguments handed to the print by name, each taken only by the prints it fits.
const char* const kNamedOptions[] = {"--cel", "--kaplan", "--jeden-dzien", "--format"};

// Ends the command with a text for the user and an exit status. It does not derive from
// std::exception, so RunPrintCommand() needs its own catch clause for it.
class CommandError {
public:
    CommandError(int status, QString message) : status(status), message(std::move(message)) {}
    int status;
    QString message;
};

// Reads the arguments as pairs of name and value and checks only their form; whether they suit the
// print is decided in handOver(). A plain argument given twice keeps its last value, while one of
// kNamedOptions is stored each time and handed over in the order typed.
Options parse(const QStringList& args)
{
    Options o;
    const std::pair<const char*, QString*> known[] = {{"--print", &o.name}, {"--pdf", &o.pdf},     {"--user", &o.user},
                                                      {"--rok", &o.rok},    {"--data0", &o.data0}, {"--data1", &o.data1},
                                                      {"--id", &o.id},      {"--ksiega", &o.ksiega},
                                                      {"--dzien", &o.dzien}};
    // Help wins over everything else on the line and returns before the check for the required
    // arguments, so "--print --help" is accepted although --print has no value.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        o.help = true;
        return o;
    }
    for (qsizetype i = 1; i < args.size(); ++i) {
        QString* target = nullptr;
        for (const auto& [name, slot] : known)
            if (args[i] == QLatin1String(name))
                target = slot;
        for (const char* name : kNamedOptions)
            if (args[i] == QLatin1String(name)) {
                // The name is stored without its dashes, "--cel" as "cel". The pointer into the
                // vector is used within this same pass, before another emplace_back() could move
                // the elements.
                o.named.emplace_back(args[i].mid(2), QString());
                target = &o.named.back().second;
            }
        if (!target)
            throw CommandError(kUsage, QStringLiteral("Nieznany argument: %1\n%2").arg(args[i], kUsageText));
        // A following word that starts with "--" counts as the next argument, not as a value:
        // "--pdf --user X" is reported as a missing value of --pdf. A single dash is allowed, so
        // "--id -5" passes here.
        if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--")))
            throw CommandError(kUsage, QStringLiteral("Brak wartości argumentu %1\n%2").arg(args[i], kUsageText));
        *target = args[++i];
    }
    if (o.name.isEmpty() || o.pdf.isEmpty() || o.user.isEmpty())
        throw CommandError(kUsage, kUsageText);
    return o;
}

// Turns a typed date into a QDate or throws with the argument's name in the message. The pattern
// checks the shape and QDate the calendar: "2024-02-30" matches the pattern but is no valid date,
// so it is refused as well.
QDate isoDate(const QString& text, const char* argument)
{
    // The whole argument is the date: nothing before or after it (Qt's ISO reading stops at ten
    // characters and would take "2024-01-01' OR '1'='1" for the first of January).
    static const QRegularExpression whole(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QDate date = whole.match(text).hasMatch() ? QDate::fromString(text, QStringLiteral("yyyy-MM-dd")) : QDate();
    if (!date.isValid())
        throw CommandError(kUsage, QStringLiteral("%1: niepoprawna data \"%2\" (RRRR-MM-DD)").arg(QLatin1String(argument), text));
    return date;
}

// One line of standard input, not echoed when typed at a terminal.
QString readPassword()
{
    // Input from a pipe or a file gets no prompt and no change of terminal settings, so a script
    // can simply feed the password in.
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
        QTextStream(stderr) << "Hasło: " << Qt::flush;
        termios quiet = saved;
        // Only the copy loses the echo flag; the saved settings stay as they were, to be put back
        // after the line is read.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    // If standard input cannot be opened or is already at its end, the line stays empty and
    // logIn() gets an empty password.
    QFile in;
    QByteArray line;
    if (in.open(stdin, QIODevice::ReadOnly))
        line = in.readLine();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        QTextStream(stderr) << "\n";
    }
    // Takes off the line ending in either form: "abc\r\n" loses the \n, then the \r. Spaces around
    // the password are left for logIn() to trim.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromLocal8Bit(line);
}

// The check of the login dialog: the login (in capitals) must exist and be active, and the
// password's hash must equal the stored one.
void logIn(const QString& typedLogin, const QString& typedPassword)
{
    const QString login = typedLogin.trimmed().toUpper();
    const QList<QVariantList> rows = cnMain().selectRows(
        QStringList{QStringLiteral("SELECT au_id, au_pw, au_active, au_first_name, au_last_name, au_administrator"), QStringLiteral("FROM app_users"),
                    QStringLiteral("WHERE au_login = :au_login")}
            .join(QLatin1Char('\n')),
        {{QStringLiteral("au_login"), login}});
    const QString wrong = QStringLiteral("Błędna nazwa użytkownika lub hasło.");
    if (rows.isEmpty())
        throw CommandError(kFailed, wrong);
    const QVariantList& row = rows.first();
    // A NULL in au_active counts as inactive, the same as 0.
    if (row.value(2).isNull() || row.value(2).toInt() == 0)
        throw CommandError(kFailed, QStringLiteral("Użytkownik %1 ma status \"nieaktywny\".").arg(login));
    const QString password = typedPassword.trimmed();
    const PasswordMatch match = PasswordMatches(password, row.value(1).toString());
    if (match == PasswordMatch::No)
        throw CommandError(kFailed, wrong);
    SetJournalIdentity(cnMain(), login);  // the print is journaled under the login
    // An older database's hash is replaced at this login (once upgraded: the column is wide enough).
    if (match == PasswordMatch::YesInOldForm) {
        // The password has already been accepted, so a failed UPDATE must not stop the print. The
        // old hash then stays and the next login tries the replacement again.
        try {
            cnMain().execute(QStringLiteral("UPDATE app_users SET au_pw = :au_pw WHERE au_id = :au_id"),
                             {{QStringLiteral("au_pw"), HashPassword(password)}, {QStringLiteral("au_id"), row.value(0)}});
        } catch (const db::DbError&) {
        }
    }
    // As after the login dialog: the prints that ask the user's rights (sensitive notes) and
    // the books that name the user (certificates issued) see who printed.
    TrAppUser user;
    user.Id = row.value(0).toInt();
    user.Login = login;
    user.FirstName = row.value(3).toString();
    user.LastName = row.value(4).toString();
    user.Active = true;
    user.Administrator = row.value(5).toInt() != 0;
    SetCurrentUser(user);
}

// The print window's parameters from the command line.
void handOver(TbcPrintDlg& form, const Options& o)
{
    const bool year = !o.rok.isEmpty();
    // One bound is enough to count as a range, so a lone --data0 is refused by the other styles
    // too; the DateRange case itself asks for both.
    const bool range = !o.data0.isEmpty() || !o.data1.isEmpty();
    const bool key = !o.id.isEmpty();
    const bool book = !o.ksiega.isEmpty();
    const bool day = !o.dzien.isEmpty();
    // These two checks cover --dzien and --ksiega for every style they do not belong to, which is
    // why the cases below do not test for them again.
    if (day && form.ParamStyle() != TPrintParams::Day)
        throw CommandError(kUsage, QStringLiteral("Wydruk %1 nie przyjmuje argumentu --dzien").arg(o.name));
    if (book && form.ParamStyle() != TPrintParams::KeyYear)
        throw CommandError(kUsage, QStringLiteral("Wydruk %1 nie przyjmuje argumentu --ksiega").arg(o.name));
    auto wholeNumber = [](const QString& text, const char* argument) {
        bool numeric = false;
        const qlonglong number = text.trimmed().toLongLong(&numeric);
        if (!numeric)
            throw CommandError(kUsage, QStringLiteral("%1: niepoprawny klucz \"%2\" (liczba całkowita)\n%3")
                                           .arg(QLatin1String(argument), text, kUsageText));
        return number;
    };
    // Always throws, so the code after a call to it in the cases below runs only with the right
    // set of arguments.
    auto refuse = [&](const QString& wanted) {
        throw CommandError(kUsage, QStringLiteral("Wydruk %1 %2").arg(o.name, wanted));
    };
    switch (form.ParamStyle()) {
    case TPrintParams::Year: {
        if (!year || range || key)
            refuse(QStringLiteral("wymaga argumentu --rok"));
        bool ok = false;
        const int rok = o.rok.toInt(&ok);
        // A year the registers' dates can hold; the engine would refuse others in English.
        if (!ok || rok < 1 || rok > 9999)
            throw CommandError(kUsage, QStringLiteral("--rok: niepoprawny rok \"%1\" (od 1 do 9999)").arg(o.rok));
        // The year is set before the list is filled; run() then compares SelectedYear() with the
        // year typed to learn whether the register has it.
        form.SetYear(rok);
        form.FillYearList();
        break;
    }
    case TPrintParams::DateRange:
        if (o.data0.isEmpty() || o.data1.isEmpty() || year || key)
            refuse(QStringLiteral("wymaga argumentów --data0 i --data1"));
        form.SetDateRange(isoDate(o.data0, "--data0"), isoDate(o.data1, "--data1"));
        break;
    case TPrintParams::Key: {
        if (!key || year || range)
            refuse(QStringLiteral("wymaga argumentu --id"));
        // Every key of the database is a whole number; anything else is a mistyped argument.
        bool numeric = false;
        const qlonglong id = o.id.trimmed().toLongLong(&numeric);
        if (!numeric)
            throw CommandError(kUsage, QStringLiteral("--id: niepoprawny klucz \"%1\" (liczba całkowita)\n%2")
                                           .arg(o.id, kUsageText));
        form.SetKey(id);
        break;
    }
    case TPrintParams::KeyYear: {
        if (!book || !year || range || key)
            refuse(QStringLiteral("wymaga argumentów --ksiega i --rok"));
        bool ok = false;
        const int rok = o.rok.toInt(&ok);
        if (!ok)
            throw CommandError(kUsage, QStringLiteral("--rok: niepoprawny rok \"%1\"").arg(o.rok));
        form.SetKey(wholeNumber(o.ksiega, "--ksiega"));
        form.SetYear(rok);
        break;
    }
    case TPrintParams::Day:
        if (!day || year || range || key)
            refuse(QStringLiteral("wymaga argumentu --dzien"));
        form.SetDay(isoDate(o.dzien, "--dzien"));
        break;
    case TPrintParams::None:
        if (year || range || key)
            refuse(QStringLiteral("nie przyjmuje parametrów"));
        break;
    }
    for (const auto& [name, value] : o.named) {
        QString refusal;
        // A refusal text means the print knows the option but not this value, and that text is
        // shown. An empty one means the print does not take the option, and the message names it
        // with its dashes put back.
        if (!form.SetOption(name, value, &refusal)) {
            if (!refusal.isEmpty())
                throw CommandError(kUsage, refusal);
            refuse(QStringLiteral("nie przyjmuje argumentu --%1").arg(name));
        }
    }
}

// Checks that need no database come first, so a misspelt print name or a missing argument ends the
// command before the configuration is read or a password asked for.
int run(const QStringList& args)
{
    const Options o = parse(args);
    if (o.help) {
        QTextStream(stdout) << kUsageText << "\n";
        return kDone;
    }
    // Past this point CreatePrintForm() is called with a name taken from the registered ones.
    if (!PrintFormNames().contains(o.name))
        throw CommandError(kUsage, QStringLiteral("Nieznany wydruk: %1").arg(o.name));

    const QString missing = CheckIniFile();
    if (!missing.isEmpty())
        throw CommandError(kFailed, missing);
    db::ConnectionParams params;
    SetupConnection(params);
    db::Connection connection;
    try {
        connection.open(params);
    } catch (const db::DbError& e) {
        throw CommandError(kFailed, QStringLiteral("Połączenie do bazy danych nie powiodło się. Szczegóły błędu: %1").arg(e.message()));
    }
    // Declared after the connection and before the form, so on every way out, exceptions included,
    // the form goes first, then the main connection is unset, and only then is the connection
    // itself destroyed.
    struct MainConnection {
        explicit MainConnection(db::Connection* c) { SetMainConnection(c); }
        ~MainConnection() { SetMainConnection(nullptr); }
    } main(&connection);

    logIn(o.user, readPassword());

    const std::unique_ptr<TbcPrintDlg> form(CreatePrintForm(o.name));
    handOver(*form, o);
    // handOver() has already proved that --rok is a number for this style, so toInt() needs no
    // check here.
    if (form->ParamStyle() == TPrintParams::Year && form->SelectedYear() != o.rok.toInt()) {
        ShowInfo(TbcPrint::NoDataMessage);  // the register has no such year
        return kFailed;
    }
    QString error;
    switch (form->ExportPdf(o.pdf, &error)) {
    case TbcPrint::TExportResult::Saved:
        return kDone;
    case TbcPrint::TExportResult::NoData:
    case TbcPrint::TExportResult::Refused:  // the question went to standard error, unanswered
        return kFailed;
    case TbcPrint::TExportResult::Failed:
        throw CommandError(kFailed, error);
    }
    return kFailed;
}

}  // namespace

// Works on the raw argv, so it can be asked before any QApplication exists. The word must match
// exactly but may stand at any position after the program name.
bool IsPrintCommand(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--print") == 0)
            return true;
    return false;
}

// The platform variable has to be set before the QApplication is constructed, since that is when
// Qt chooses its platform plugin.
int RunPrintCommand(int argc, char** argv)
{
    // No display is needed: without one the windows of the print stay off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunPrintCommand(app.arguments());
}

int RunPrintCommand(const QStringList& args)
{
    // The presenter below holds a reference to this stream, so the previous presenter must be back
    // in place before the function returns.
    QTextStream err(stderr);
    // Every message box of the way is a line on standard error.
    const MessagePresenter previous = SetMessagePresenter([&err](const MessageRequest& request) {
        // Returning false leaves a question unanswered, so nothing waits for a click in a script.
        err << request.text << "\n" << Qt::flush;
        return false;
    });
    // Stays at 1 for the exceptions that carry no status of their own; only run() or a
    // CommandError changes it.
    int status = kFailed;
    try {
        status = run(args);
    } catch (const CommandError& e) {
        err << e.message << "\n";
        status = e.status;
    } catch (const ConfigError& e) {
        err << e.message() << "\n";
    } catch (const db::DbError& e) {
        err << e.message() << "\n";
    } catch (const std::exception& e) {
        err << QString::fromLocal8Bit(e.what()) << "\n";
    }
    err.flush();
    SetMessagePresenter(previous);
    return status;
}

}  // namespace olvex
