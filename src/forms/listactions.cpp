/*
 * Builds QAction objects on a window from constant command descriptions, and paints the few
 * pictures the style has none for. An entry of ListCommands carries a function that makes its
 * icon, not the icon itself, because the entries are namespace-scope constants while an icon needs
 * a running application and a window's style. The AddWindowAction overload for a TListCommand
 * converts the entry's texts, passes them to the overload for plain strings, and then asks the
 * entry for its picture. FindWindowAction relies on the parent and object name set there.
 */
#include "forms/listactions.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

namespace olvex {

namespace {

// The picture is a template argument, so each instantiation is an ordinary function whose address
// fits TListCommand::picture; a lambda capturing the picture would not convert to that pointer.
template <QStyle::StandardPixmap Picture>
QIcon standard(const QWidget* window)
{
    return window->style()->standardIcon(Picture);
}

// A green plus, where the desktop theme has no "list-add".
QIcon addPicture(const QWidget*)
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Round caps add half the pen width at each end: a stroke from 4 to 20 covers 2 to 22 and
    // stays within the 24 pixels.
    painter.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(12, 4), QPointF(12, 20));
    painter.drawLine(QPointF(4, 12), QPointF(20, 12));
    // Ended by hand, because the painter would otherwise still be active on the pixmap when the
    // icon copies it in the return statement.
    painter.end();
    return QIcon::fromTheme(QStringLiteral("list-add"), QIcon(picture));
}

}  // namespace

QIcon RemovePicture()
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xc6, 0x28, 0x28), 4, Qt::SolidLine, Qt::RoundCap));
    // The same stroke as the horizontal bar of the plus, so the two pictures sit level beside each
    // other.
    painter.drawLine(QPointF(4, 12), QPointF(20, 12));
    painter.end();
    return QIcon::fromTheme(QStringLiteral("list-remove"), QIcon(picture));
}

QIcon PrintPicture()
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x42, 0x42, 0x42), 1.5));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(7, 3, 10, 7));    // the sheet going in
    painter.setBrush(QColor(0x90, 0x90, 0x90));
    // The order of drawing makes the overlaps: this body starts at y 9 and hides the lower edge of
    // the first sheet at 10, and the last sheet, from 15 to 21, covers the body's lower edge at
    // 18.
    painter.drawRoundedRect(QRectF(3, 9, 18, 9), 2, 2);  // the printer
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(7, 15, 10, 6));   // the printed sheet
    painter.end();
    return QIcon::fromTheme(QStringLiteral("document-print"), QIcon(picture));
}

namespace ListCommands {
// These constants have external linkage only because the header declares them extern first.
// Captions and hints are read as UTF-8, names and shortcuts as Latin-1, so the latter two must
// stay free of Polish letters. An empty shortcut leaves the command without a key.
const TListCommand First{"DataSetFirst1", "Pierwszy", "Pierwszy ", "", standard<QStyle::SP_MediaSkipBackward>};
const TListCommand Prior{"DataSetPrior1", "Poprzedni", "Poprzedni", "", standard<QStyle::SP_MediaSeekBackward>};
const TListCommand Next{"DataSetNext1", "Napstępny", "Następny ", "", standard<QStyle::SP_MediaSeekForward>};
const TListCommand Last{"DataSetLast1", "Ostatni", "Ostatni", "", standard<QStyle::SP_MediaSkipForward>};
const TListCommand Search{"actSearch", "&Szukaj", "Szukaj zadanej frazy", "Ctrl+S",
                          standard<QStyle::SP_FileDialogContentsView>};
const TListCommand Add{"actDodaj", "&Dodaj", "Dodaj", "Ctrl+D", addPicture};
const TListCommand Change{"actPopraw", "&Popraw", "Popraw", "Ctrl+P", standard<QStyle::SP_FileDialogDetailedView>};
const TListCommand Delete{"actAUUsun", "&Usuń", "Usuń ", "Ctrl+U", standard<QStyle::SP_TrashIcon>};
const TListCommand Refresh{"DataSetRefresh1", "&Refresh", "Pobierz ponownie dane z bazy danych", "Ctrl+O",
                           standard<QStyle::SP_BrowserReload>};
// Ctrl+Z saves here, so an editor in the window must not take it for undo; WatchEditEnd sees to
// that for text controls.
const TListCommand Post{"DataSetPost1", "&Zapisz", "Zapisz w bazie danych", "Ctrl+Z",
                        standard<QStyle::SP_DialogSaveButton>};
const TListCommand Cancel{"DataSetCancel1", "&Anuluj", "Anuluj zmiany", "Ctrl+Alt+C",
                          standard<QStyle::SP_DialogCancelButton>};
const TListCommand Export{"actEksport", "Eksport do pliku…",
                          "Zapisz wiersze listy, tak jak są widoczne, do pliku CSV dla arkusza kalkulacyjnego", "",
                          standard<QStyle::SP_DriveFDIcon>};
}  // namespace ListCommands

QAction* AddWindowAction(QWidget* window, const QString& name, const QString& caption, const QString& hint,
                         const QString& shortcut, Qt::ShortcutContext context)
{
    auto* act = new QAction(caption, window);
    act->setObjectName(name);
    if (!hint.isEmpty()) {
        act->setToolTip(hint);
        act->setStatusTip(hint);
    }
    if (!shortcut.isEmpty()) {
        // PortableText reads "Ctrl+S" the same way whatever the language of the desktop.
        act->setShortcut(QKeySequence(shortcut, QKeySequence::PortableText));
        act->setShortcutContext(context);
    }
    // Being the action's parent is not enough for the key to work: Qt matches a widget shortcut
    // against the widgets the action was added to.
    window->addAction(act);
    return act;
}

QAction* AddWindowAction(QWidget* window, const TListCommand& command, const QString& name)
{
    QAction* act = AddWindowAction(window, name.isEmpty() ? QString::fromLatin1(command.name) : name,
                                   QString::fromUtf8(command.caption), QString::fromUtf8(command.hint),
                                   QString::fromLatin1(command.shortcut));
    act->setIcon(command.picture(window));
    return act;
}

// Searches direct children only, so an action owned by a widget inside the window is not found,
// unlike with TbcListWindow::Action.
QAction* FindWindowAction(const QWidget* window, const QString& name)
{
    return window->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

}  // namespace olvex
