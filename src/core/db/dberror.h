#pragma once
#include <QString>
#include <stdexcept>

namespace olvex::db {

// A failure reported by the database: the SQLCODE (-803 duplicate key, -530 foreign key,
// -901/-913 lock conflicts...), the first GDS code and the server's own message text.
class DbError : public std::runtime_error {
public:
    DbError(int sqlCode, long gdsCode, const QString& message)
        : std::runtime_error(message.toStdString()), m_sqlCode(sqlCode), m_gdsCode(gdsCode), m_message(message)
    {
    }
    int sqlCode() const { return m_sqlCode; }
    long gdsCode() const { return m_gdsCode; }
    QString message() const { return m_message; }

private:
    int m_sqlCode;
    long m_gdsCode;
    QString m_message;
};

}  // namespace olvex::db
