/*
 * Gathers the given print actions into a menu behind one tool button and appends that button to
 * the list's tool bar.
 */
#include "forms/printmenu.h"

#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "forms/listactions.h"
#include "forms/listwindow.h"

namespace olvex {

QToolButton* AddPrintMenu(TbcListWindow& list, const QString& hint, std::initializer_list<QAction*> prints)
{
    // Parented to the list because QToolButton::setMenu does not take ownership; the menu only
    // refers to the actions, so deleting it leaves them alive.
    auto* menu = new QMenu(&list);
    menu->setObjectName(QStringLiteral("pmnPrint"));
    for (QAction* print : prints)
        menu->addAction(print);
    auto* button = new QToolButton(list.tlbrMain);
    button->setObjectName(QStringLiteral("tlbtnPrint"));
    button->setToolTip(hint);
    button->setIcon(PrintPicture());  // a printer, not the floppy disk of "Zapisz"
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    list.tlbrMain->addSeparator();
    list.tlbrMain->addWidget(button);
    return button;
}

}  // namespace olvex
