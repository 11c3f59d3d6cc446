/*
 * Presents a MessageRequest as an application-modal QMessageBox and reports whether the confirming
 * button was clicked. InstallMessageBoxes registers that function as the presenter.
 */
#include "messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace olvex {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Information:
    default:
        return QMessageBox::Information;
    }
}

// The window that owns a box: a modal dialog being shown, else the active window.
QWidget* boxOwner()
{
    // The modal dialog comes first so that the box opens above it. With no active window either,
    // the result is null and the box has no parent.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

}  // namespace

bool ShowMessageBox(const MessageRequest& request)
{
    QMessageBox box(boxIcon(request.icon), request.title, request.text, QMessageBox::NoButton, boxOwner());
    box.setWindowModality(Qt::ApplicationModal);
    QAbstractButton* yes = nullptr;
    if (request.buttons == MessageButtons::YesNo) {
        yes = box.addButton(QStringLiteral("&Tak"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("&Nie"), QMessageBox::NoRole);
        box.setDefaultButton(static_cast<QPushButton*>(yes));
        // Escape and the close box thus count as "&Nie", and the function returns false.
        box.setEscapeButton(no);
    } else {
        yes = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(static_cast<QPushButton*>(yes));
        // With a single button Escape counts as "OK", so this kind of box returns true however it
        // is dismissed.
        box.setEscapeButton(yes);
    }
    box.exec();
    return box.clickedButton() == yes;
}

void InstallMessageBoxes()
{
    SetMessagePresenter(ShowMessageBox);
}

}  // namespace olvex
