#include "messagebox.h"

#include "modal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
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


// While a box that only tells something is open, what the user goes on typing (the box may
// open as a click leaves a refused field, and the user is already typing in the next one)
// is neither taken as the box's answer (a space would press "OK") nor lost: it is kept and
// typed into the control that had the focus when the box opened. Enter and Escape close
// the box.
class KeptKeystrokes : public QObject {
public:
    KeptKeystrokes(QWidget* box, QWidget* target) : m_box(box), m_target(target) { qApp->installEventFilter(this); }
    ~KeptKeystrokes() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || (widget != m_box && !m_box->isAncestorOf(widget)))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!isTyping(*key))
            return false;
        if (event->type() == QEvent::KeyPress)
            m_kept.push_back({key->key(), key->modifiers(), key->text()});
        return true;
    }

    // Types the kept keys into the control they were meant for.
    void replay()
    {
        qApp->removeEventFilter(this);
        if (!m_target || !TakesText(m_target))
            return;
        for (const Kept& k : m_kept) {
            QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
            QCoreApplication::sendEvent(m_target, &press);
            QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
            QCoreApplication::sendEvent(m_target, &release);
        }
    }

private:
    struct Kept {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };

    static bool isTyping(const QKeyEvent& key)
    {
        if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        if (key.key() == Qt::Key_Backspace)
            return true;
        const QString text = key.text();
        return !text.isEmpty() && text[0].isPrint();
    }

    QWidget* m_box;
    QPointer<QWidget> m_target;
    std::vector<Kept> m_kept;
};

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
        box.setEscapeButton(no);
    } else {
        yes = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(static_cast<QPushButton*>(yes));
        box.setEscapeButton(yes);
    }
    if (request.buttons == MessageButtons::YesNo) {
        box.exec();
        return box.clickedButton() == yes;
    }
    KeptKeystrokes kept(&box, QApplication::focusWidget());
    box.exec();
    kept.replay();
    return box.clickedButton() == yes;
}

void InstallMessageBoxes()
{
    SetMessagePresenter(ShowMessageBox);
}

}  // namespace olvex
