#pragma once
#include <QDialog>
#include <QStringList>
#include <QTest>
#include <deque>
#include <functional>

#include "forms/modal.h"

namespace olvex {

// Stands in for the person at the screen while it lives: each modal dialog the program
// runs through ExecModal is handed to the next step the test queued, in order. A step
// gets the dialog (not yet shown), does what a user would do and returns the result.
// A dialog for which no step is left is rejected and counted as unexpected.
class ModalScript {
public:
    using Step = std::function<int(QDialog&)>;

    ModalScript()
    {
        m_previous = SetModalHandler([this](QDialog& dialog) { return run(dialog); });
    }
    ~ModalScript() { SetModalHandler(m_previous); }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    void then(Step step) { m_steps.push_back(std::move(step)); }
    // The next dialog is closed with the given result without anything being done in it.
    void thenClose(int result) { then([result](QDialog&) { return result; }); }

    int pending() const { return static_cast<int>(m_steps.size()); }
    int unexpected() const { return m_unexpected; }
    // Object names of the dialogs run so far, in order.
    const QStringList& seen() const { return m_seen; }

    // Shows the dialog as exec() would and waits until it can take input.
    static void show(QDialog& dialog)
    {
        dialog.show();
        dialog.activateWindow();
        (void)QTest::qWaitForWindowExposed(&dialog);
    }

private:
    int run(QDialog& dialog)
    {
        m_seen << dialog.objectName();
        if (m_steps.empty()) {
            ++m_unexpected;
            return QDialog::Rejected;
        }
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        return step(dialog);
    }

    ModalHandler m_previous;
    std::deque<Step> m_steps;
    QStringList m_seen;
    int m_unexpected = 0;
};

}  // namespace olvex
