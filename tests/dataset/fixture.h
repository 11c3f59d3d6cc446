#pragma once
// A fresh database for one suite, and the messages the code under test showed.
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "core/db/connection.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "dbcreate.h"

namespace olvex {

class DatasetDb {
public:
    DatasetDb()
    {
        m_params.database = m_dir.filePath(QStringLiteral("test.fdb"));
        m_params.user = QStringLiteral("SYSDBA");
        dbtools::createDatabase({m_params, QString()});
        m_connection.open(m_params);
        SetMainConnection(&m_connection);
    }
    ~DatasetDb() { SetMainConnection(nullptr); }
    db::Connection& connection() { return m_connection; }
    const db::ConnectionParams& params() const { return m_params; }

private:
    QTemporaryDir m_dir;
    db::ConnectionParams m_params;
    db::Connection m_connection;
};

// Records every message box; questions are answered from the queue (Yes when empty).
class RecordedMessages {
public:
    ~RecordedMessages() { SetMessagePresenter(nullptr); }
    void install()
    {
        m_shown.clear();
        SetMessagePresenter([this](const MessageRequest& r) {
            m_shown.push_back(r);
            if (m_answers.empty())
                return true;
            const bool answer = m_answers.front();
            m_answers.erase(m_answers.begin());
            return answer;
        });
    }
    void answer(bool yes) { m_answers.push_back(yes); }
    int count() const { return static_cast<int>(m_shown.size()); }
    const MessageRequest& last() const { return m_shown.back(); }

private:
    std::vector<MessageRequest> m_shown;
    std::vector<bool> m_answers;
};

}  // namespace olvex
