#pragma once
#include <QString>
#include <stdexcept>

namespace olvex {

// Why a deleted row cannot be put back, in the words the user is shown.
class RestoreRefused : public std::runtime_error {
public:
    explicit RestoreRefused(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Puts back, on the program's connection, the row whose deletion the journal row journalId
// records, with its old key and values; the database journals the insert like any other.
// Refused (RestoreRefused) when the journal row is no deletion, when it kept a value only as
// changed (a password), when a row of that key exists again, when a row it refers to is
// gone, or when its number or another value that must be unique is taken.
void RestoreDeletedRow(qint64 journalId);

}  // namespace olvex
