#pragma once
#include <QDialog>

class QTextEdit;

namespace olvex {

// Information for the first login into a fresh installation, shown beside the main window
// (not modal, above the program's other windows). The window only frames the text view;
// the text itself (FirstTimeLogin.rtf beside the program) is loaded by the first-login
// text reader, which comes separately.
class TFirstLoginInfo : public QDialog {
    Q_OBJECT
public:
    explicit TFirstLoginInfo(QWidget* parent = nullptr);

    QTextEdit* reInfo;
};

enum class TFirstLoginPlace {
    BesideLogin,  // left edge 80 pixels left of the main window's, same top
    FromMenu,     // 30 pixels right of and 80 below the main window's corner
    Test,         // 10 pixels below and 80 left of the main window's corner
};

// Shows the first-login window unless it is already open.
void ShowFirstLoginInfo(TFirstLoginPlace place);
// The open first-login window, or null.
TFirstLoginInfo* FirstLoginInfoWindow();

}  // namespace olvex
