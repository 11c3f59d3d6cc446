#pragma once
#include <QDialog>

class QTextEdit;

namespace olvex {

// Information for the first login into a fresh installation, shown beside the main window
// (not modal, above the program's other windows): the rich text of FirstTimeLogin.rtf
// beside the program, read by the program's own RTF reader.
class TFirstLoginInfo : public QDialog {
    Q_OBJECT
public:
    explicit TFirstLoginInfo(QWidget* parent = nullptr);

    QTextEdit* reInfo;

    // Loads the first-login text into the view; false when the file is missing or is not
    // rich text (the view is left empty then).
    bool LoadInfo();
};

// Full path of the first-login text.
QString FirstLoginFileName();

enum class TFirstLoginPlace {
    BesideLogin,  // left edge 80 pixels left of the main window's, same top
    FromMenu,     // 30 pixels right of and 80 below the main window's corner
    Test,         // 10 pixels below and 80 left of the main window's corner
};

// Shows the first-login window unless it is already open. When its text cannot be read the
// window closes again at once, without a message.
void ShowFirstLoginInfo(TFirstLoginPlace place);
// The open first-login window, or null.
TFirstLoginInfo* FirstLoginInfoWindow();

}  // namespace olvex
