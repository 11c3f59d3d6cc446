#pragma once
#include <QWidget>

namespace olvex {

// Shown while the program starts: a picture over a white panel with the product's name.
class TSplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit TSplashScreen(QWidget* parent = nullptr);
};

}  // namespace olvex
