#include "help.h"

#include <QFileInfo>

#include "app/config.h"
#include "core/msg/messages.h"
#include "forms/desktop.h"

namespace olvex {

QString HelpFileName()
{
    return AppDir() + QFileInfo(IniFileName()).completeBaseName() + QStringLiteral(".html");
}

void ShowHelp()
{
    const QString path = HelpFileName();
    if (!QFileInfo(path).isFile()) {
        ShowError(QStringLiteral("Nie znaleziono pliku pomocy. ") + QLatin1Char('\r') + QStringLiteral("Plik pomocy: ") +
                  path + QLatin1Char('.'));
        return;
    }
    // The manual opens at its beginning, the table of contents; when no program opens it
    // the user is told so, as for a template.
    OpenLocalFileOrSay(path);
}

}  // namespace olvex
