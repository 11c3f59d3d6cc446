#pragma once
#include <QString>
#include <initializer_list>

class QAction;
class QToolButton;

namespace olvex {

class TbcListWindow;

// The prints of a list window in the drop-down menu of one tool button, added at the end
// of its tool bar after a separator ("tlbtnPrint"); a click on the button itself opens the
// menu too. The actions stay the window's (their keys work while it has the focus).
QToolButton* AddPrintMenu(TbcListWindow& list, const QString& hint, std::initializer_list<QAction*> prints);

}  // namespace olvex
