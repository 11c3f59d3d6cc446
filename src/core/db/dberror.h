#pragma once
#include <QString>
#include <QStringList>
#include <algorithm>
#include <stdexcept>
#include <vector>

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

    // Every GDS code of the server's report in order, and its text arguments (names of the
    // constraint and the table...): what a translation into the user's words reads.
    const std::vector<long>& codes() const { return m_codes; }
    const QStringList& arguments() const { return m_arguments; }
    bool hasCode(long code) const { return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end(); }
    void setReport(std::vector<long> codes, QStringList arguments)
    {
        m_codes = std::move(codes);
        m_arguments = std::move(arguments);
    }
    // The operating system's error number the report carries (errno of a failed open or
    // write: ENOSPC, EACCES...), 0 when none.
    int systemError() const { return m_systemError; }
    void setSystemError(int error) { m_systemError = error; }
    // The server's own text when message() is a translation of it; empty otherwise.
    QString detail() const { return m_detail; }

    // The same failure told in the user's words; the server's text follows as a detail line.
    DbError translated(const QString& message) const
    {
        DbError copy(m_sqlCode, m_gdsCode, message + QStringLiteral("\nSzczegóły: ") + m_message);
        copy.m_codes = m_codes;
        copy.m_arguments = m_arguments;
        copy.m_systemError = m_systemError;
        copy.m_detail = m_message;
        return copy;
    }

private:
    int m_sqlCode;
    long m_gdsCode;
    QString m_message;
    std::vector<long> m_codes;
    QStringList m_arguments;
    int m_systemError = 0;
    QString m_detail;
};

// A value the database layer refused to send rather than let it change on the way: text
// with a character code page 1250 does not have, text longer than its column, a number its
// column cannot hold. The statement names the parameter; the dataset names the field.
class ValueRefused : public DbError {
public:
    enum class Reason { Unencodable, TooLong, OutOfRange, NotFinite, TooManyDecimals };
    // what: the refused character described, the text's length or the number;
    // limit: the column's length or range.
    ValueRefused(Reason reason, const QString& what, const QString& limit = {}, const QString& parameter = {},
                 const QString& fieldCaption = {})
        : DbError(0, 0, text(reason, what, limit, fieldCaption.isEmpty() ? parameter : fieldCaption)),
          m_reason(reason), m_what(what), m_limit(limit), m_parameter(parameter)
    {
    }
    Reason reason() const { return m_reason; }
    QString parameter() const { return m_parameter; }
    // The same refusal naming the field by its caption.
    ValueRefused forField(const QString& fieldCaption) const
    {
        return ValueRefused(m_reason, m_what, m_limit, m_parameter, fieldCaption);
    }

    static QString text(Reason reason, const QString& what, const QString& limit, const QString& field)
    {
        const QString inField = field.isEmpty() ? QString() : QStringLiteral(" w polu „%1”").arg(field);
        switch (reason) {
        case Reason::Unencodable:
            return (field.isEmpty() ? QStringLiteral("Tekst zawiera") : QStringLiteral("Pole „%1” zawiera").arg(field)) +
                   QStringLiteral(" znak %1, którego nie można zapisać w bazie danych (nie ma go w stronie kodowej "
                                  "1250). Usuń go lub zastąp innym.")
                       .arg(what);
        case Reason::TooLong:
            return QStringLiteral("Tekst%1 jest za długi (długość: %2, najwięcej: %3).")
                .arg(inField, what, limit);
        case Reason::OutOfRange:
            return QStringLiteral("Liczba %1%2 jest poza zakresem, który mieści baza danych (od %3).")
                .arg(what, inField, limit);
        case Reason::NotFinite:
            return QStringLiteral("Wartość%1 nie jest liczbą.").arg(inField);
        case Reason::TooManyDecimals:
            return QStringLiteral("Liczba %1%2 ma więcej miejsc po przecinku, niż mieści baza danych (najwięcej: %3).")
                .arg(what, inField, limit);
        }
        return {};
    }

private:
    Reason m_reason;
    QString m_what, m_limit, m_parameter;
};

// True when the error says the connection to the server is gone (the server stopped, the
// network failed): its message then begins with the program's own Polish sentence.
bool IsConnectionLost(const DbError& error);

// True when the database file could not be opened because another process holds it (an
// embedded engine or a server elsewhere keeps it locked); the engine reports this as an I/O
// error, as it does a missing file.
bool IsDatabaseInUse(const DbError& error);

}  // namespace olvex::db
