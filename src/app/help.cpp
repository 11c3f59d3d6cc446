#include "help.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include "app/config.h"
#include "core/msg/messages.h"
#include "forms/childforms.h"
#include "forms/desktop.h"
#include "printing/printdlg.h"

namespace olvex {

namespace {

// The name as registered (windows are found without regard to letter case; anchors are not).
QString registeredName(const QString& objectName)
{
    if (objectName.isEmpty())
        return {};
    for (const QString& name : RegisteredFormNames())
        if (name.compare(objectName, Qt::CaseInsensitive) == 0)
            return name;
    return PrintFormNames().contains(objectName) ? objectName : QString();
}

class HelpKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !watched->isWidgetType())
            return false;
        ShowHelp(HelpTopicOf(static_cast<QWidget*>(watched)));
        return true;
    }
};

// The desktop's opener (xdg-open) reduces a file address to the file's path and so drops the
// chapter's anchor; a small page of the user's own, which forwards to the chapter, is opened
// instead. It lies in the user's private runtime folder and is written whole or not at all.
QString chapterPage(const QString& manual, const QString& topic)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return {};
    QUrl target = QUrl::fromLocalFile(manual);
    target.setFragment(topic);
    const QString address = QString::fromUtf8(target.toEncoded()).toHtmlEscaped();
    const QString page = folder + QStringLiteral("/olvex-podrecznik.html");
    QSaveFile file(page);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QStringLiteral("<!DOCTYPE html>\n<html lang=\"pl\"><head><meta charset=\"utf-8\">"
                              "<meta http-equiv=\"refresh\" content=\"0; url=%1\"><title>OLVEX</title></head>"
                              "<body><p><a href=\"%1\">Podręcznik użytkownika</a></p></body></html>\n")
                   .arg(address)
                   .toUtf8());
    return file.commit() ? page : QString();
}

}  // namespace

QString HelpFileName()
{
    return AppDir() + QFileInfo(IniFileName()).completeBaseName() + QStringLiteral(".html");
}

QString HelpTopicOf(const QWidget* widget)
{
    if (!widget)
        return {};
    // A print window or a window run by its name is its own chapter, whatever it shows inside.
    const QWidget* window = widget->window();
    if (const QString name = registeredName(window->objectName()); !name.isEmpty())
        return name;
    if (qobject_cast<const QDialog*>(window) && !RunningModalFormName().isEmpty())
        return RunningModalFormName();
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (const QString name = registeredName(at->objectName()); !name.isEmpty())
            return name;
        if (const QMdiArea* area = at->isWindow() ? MdiAreaOf(const_cast<QWidget*>(at)) : nullptr)
            if (const QMdiSubWindow* active = area->activeSubWindow())
                return registeredName(active->widget() ? active->widget()->objectName() : QString());
    }
    // An entry window made without an owner belongs to the list it was opened from, which
    // stays the active child window while the entry window is shown.
    if (qobject_cast<const QDialog*>(window))
        if (const QMdiArea* area = MdiAreaOf(MainFormWidget()))
            if (const QMdiSubWindow* active = area->activeSubWindow())
                return registeredName(active->widget() ? active->widget()->objectName() : QString());
    return {};
}

void ShowHelp(const QString& topic)
{
    const QString path = HelpFileName();
    if (!QFileInfo(path).isFile()) {
        ShowError(QStringLiteral("Nie znaleziono pliku pomocy. ") + QLatin1Char('\r') + QStringLiteral("Plik pomocy: ") +
                  path + QLatin1Char('.'));
        return;
    }
    // When no program opens it the user is told so, as for a template.
    const QString forward = topic.isEmpty() ? QString() : chapterPage(path, topic);
    if (!forward.isEmpty() && OpenLocalFile(forward))
        return;
    OpenLocalFileOrSay(path, topic);
}

void InstallHelpKey()
{
    static HelpKey* key = nullptr;
    if (!key) {
        key = new HelpKey(qApp);
        qApp->installEventFilter(key);
    }
}

}  // namespace olvex
