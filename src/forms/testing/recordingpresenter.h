#pragma once
#include <deque>
#include <vector>

#include "core/msg/messages.h"

namespace olvex {

// Stands in for the message boxes while it lives: every message is recorded instead of
// shown, and questions are answered from a queue of answers the test gives beforehand
// (No when the queue is empty; such questions are counted as unanswered).
class RecordingPresenter {
public:
    RecordingPresenter()
    {
        m_previous = SetMessagePresenter([this](const MessageRequest& request) { return present(request); });
    }
    ~RecordingPresenter() { SetMessagePresenter(m_previous); }
    RecordingPresenter(const RecordingPresenter&) = delete;
    RecordingPresenter& operator=(const RecordingPresenter&) = delete;

    // Answers the next question (Yes = true); call once per expected question.
    void answer(bool yes) { m_answers.push_back(yes); }
    // Forgets the answers no question took.
    void dropAnswers() { m_answers.clear(); }

    const std::vector<MessageRequest>& requests() const { return m_requests; }
    int count() const { return static_cast<int>(m_requests.size()); }
    bool empty() const { return m_requests.empty(); }
    const MessageRequest& last() const { return m_requests.back(); }
    int unanswered() const { return m_unanswered; }
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }
    void clear()
    {
        m_requests.clear();
        m_answers.clear();
        m_unanswered = 0;
    }

private:
    bool present(const MessageRequest& request)
    {
        m_requests.push_back(request);
        if (request.buttons != MessageButtons::YesNo)
            return true;
        if (m_answers.empty()) {
            ++m_unanswered;
            return false;
        }
        const bool yes = m_answers.front();
        m_answers.pop_front();
        return yes;
    }

    MessagePresenter m_previous;
    std::vector<MessageRequest> m_requests;
    std::deque<bool> m_answers;
    int m_unanswered = 0;
};

}  // namespace olvex
