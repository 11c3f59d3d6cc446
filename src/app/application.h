#pragma once
#include <QApplication>

namespace olvex {

// The application object. An exception that leaves an event handler reaches the general
// error display, which shows the error's own text; the program goes on.
class OlvexApplication : public QApplication {
    Q_OBJECT
public:
    OlvexApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace olvex
