#pragma once
#include <QMainWindow>

class QMdiArea;

namespace olvex {

// The main window: a multi-document frame for the list windows.
class TMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TMain(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return m_mdi; }

private:
    QMdiArea* m_mdi;
};

}  // namespace olvex
