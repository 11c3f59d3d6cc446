// Sekretor: enciphers the database password for the configuration file of olvex.
//
//   sekretor                  opens the window
//   sekretor encrypt TEXT     prints the cipher text of TEXT
//   sekretor decrypt TEXT     prints the plain text of the cipher text TEXT
//
// On the command line TEXT is UTF-8; it is enciphered as code page 1250, the code page of
// the configuration file, and a decrypted text is printed as UTF-8 again.

#include "app/cipher.h"
#include "app/desktop.h"
#include "core/sys/termination.h"
#include "sekretor/fromsekretor.h"

#include <QApplication>
#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr int kUsageError = 2;

void PrintUsage(std::FILE* to)
{
    std::fputs("Usage: sekretor                 open the window\n"
               "       sekretor encrypt TEXT    print the cipher text of TEXT\n"
               "       sekretor decrypt TEXT    print the plain text of a cipher text\n",
               to);
}

int RunCommand(const char* command, const char* argument)
{
    const bool encrypt = std::strcmp(command, "encrypt") == 0;
    if (!encrypt && std::strcmp(command, "decrypt") != 0) {
        PrintUsage(stderr);
        return kUsageError;
    }
    const QString text = QString::fromUtf8(argument);
    const QString refused = olvex::sekretor::UnencodableCharacter(text);
    if (!refused.isEmpty()) {
        std::fprintf(stderr,
                     "sekretor: the text contains %s, a character that code page 1250 cannot "
                     "hold; nothing was %s.\n",
                     refused.toUtf8().constData(), encrypt ? "encrypted" : "decrypted");
        return kUsageError;
    }
    const std::optional<QString> result =
        encrypt ? olvex::EncryptString(text) : olvex::DecryptString(text);
    const QByteArray out = result.value_or(QString()).toUtf8() + '\n';
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage(stdout);
        return 0;
    }
    if (argc == 3)
        return RunCommand(argv[1], argv[2]);
    if (argc != 1) {
        PrintUsage(stderr);
        return kUsageError;
    }

    olvex::PrepareDesktopEnvironment();
    QApplication app(argc, argv);
    olvex::InstallDesktopLook();
    QApplication::setApplicationName(QStringLiteral("String Encription"));
    olvex::sekretor::TFromSekretor window;
    // A logout or shutdown closes the window as the user would.
    olvex::TerminationSignals stopSignals;
    QObject::connect(&stopSignals, &olvex::TerminationSignals::requested, &window, [&window] {
        window.close();
        QCoreApplication::exit(0);
    });
    window.show();
    return app.exec();
}
