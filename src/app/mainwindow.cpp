#include "mainwindow.h"

#include <QMdiArea>
#include <QStatusBar>

namespace olvex {

TMain::TMain(QWidget* parent) : QMainWindow(parent), m_mdi(new QMdiArea(this))
{
    setObjectName(QStringLiteral("TMain"));
    setWindowTitle(QStringLiteral("System Obsługi Biura Parafialnego"));
    setCentralWidget(m_mdi);
    statusBar();
    resize(1024, 700);
}

}  // namespace olvex
