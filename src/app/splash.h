#pragma once
#include <QWidget>

namespace olvex {

// Shown while the program starts: a picture over a white panel with the product's name.
class TSplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit TSplashScreen(QWidget* parent = nullptr);
};

// Every message box from now on first hides the splash window (while it exists): the
// splash stays on top of all windows and would cover the box, which then waits unseen.
void HideSplashBeforeMessages(TSplashScreen* splash);

}  // namespace olvex
