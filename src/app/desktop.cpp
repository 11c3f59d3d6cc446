#include "desktop.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <sys/stat.h>
#include <unistd.h>

namespace olvex {

void PrepareDesktopEnvironment()
{
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return;
    // The folder Qt itself takes, made as Qt wants it: the user's own, mode 0700.
    const QString folder = QDir::tempPath() + QStringLiteral("/runtime-") + qEnvironmentVariable("USER", QString::number(getuid()));
    const QByteArray path = QFile::encodeName(folder);
    ::mkdir(path.constData(), 0700);
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid()
        && (info.st_mode & 0777) == 0700)
        qputenv("XDG_RUNTIME_DIR", path);
}

void InstallDesktopLook()
{
    // The office speaks Polish whatever the machine's locale: the toolkit's own texts, and the
    // month and day names of its calendars.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    QIcon icon;
    for (int size : {32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/olvex/icons/olvex-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    // The desktop entry of the package, so that a task bar shows its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.olvex"));
}

}  // namespace olvex
