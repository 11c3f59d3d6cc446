#pragma once
#include <QList>
#include <QUrl>

#include "forms/desktop.h"

namespace olvex {

// Stands in for the desktop while it lives: every address the program would open is
// recorded and nothing is started. The answer is what the desktop would say.
class RecordingDesktop {
public:
    explicit RecordingDesktop(bool answer = true) : m_answer(answer)
    {
        m_previous = SetDesktopOpener([this](const QUrl& url) {
            m_opened << url;
            return m_answer;
        });
    }
    ~RecordingDesktop() { SetDesktopOpener(m_previous); }
    RecordingDesktop(const RecordingDesktop&) = delete;
    RecordingDesktop& operator=(const RecordingDesktop&) = delete;

    const QList<QUrl>& opened() const { return m_opened; }
    void clear() { m_opened.clear(); }

private:
    DesktopOpener m_previous;
    QList<QUrl> m_opened;
    bool m_answer;
};

}  // namespace olvex
