#include "firstlogin.h"

#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>

#include "forms/childforms.h"

namespace olvex {

namespace {

QPointer<TFirstLoginInfo>& windowSlot()
{
    static QPointer<TFirstLoginInfo> window;
    return window;
}

}  // namespace

TFirstLoginInfo::TFirstLoginInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFirstLoginInfo"));
    setWindowTitle(QStringLiteral("Informacje o pierwszym logowaniu się do aplikacji"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    reInfo = new QTextEdit(this);
    reInfo->setObjectName(QStringLiteral("reInfo"));
    reInfo->setReadOnly(true);
    reInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette look = reInfo->palette();
    look.setColor(QPalette::Base, look.color(QPalette::ToolTipBase));
    look.setColor(QPalette::Text, look.color(QPalette::ToolTipText));
    reInfo->setPalette(look);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(reInfo);
    setFixedSize(301, 559);
}

void ShowFirstLoginInfo(TFirstLoginPlace place)
{
    if (windowSlot())
        return;
    QWidget* main = MainFormWidget();
    auto* window = new TFirstLoginInfo(main);
    windowSlot() = window;
    if (main) {
        const QRect frame = main->frameGeometry();
        switch (place) {
        case TFirstLoginPlace::BesideLogin:
            window->move(frame.left() - 80, frame.top());
            break;
        case TFirstLoginPlace::FromMenu:
            window->move(frame.left() + 30, frame.top() + 80);
            break;
        case TFirstLoginPlace::Test:
            window->move(frame.left() - 80, frame.top() + 10);
            break;
        }
    }
    window->show();
}

TFirstLoginInfo* FirstLoginInfoWindow()
{
    return windowSlot().data();
}

}  // namespace olvex
