/*
 * Cuts a script into statements in one pass and runs them one by one. Text gathers in current
 * until the terminator in force is met outside literals and comments; flush() then stores it or,
 * for SET TERM, changes the terminator. Comments are dropped on the way.
 */
#include "sqlscript.h"

#include <QRegularExpression>

#include "connection.h"

namespace olvex::db {

QStringList splitSqlScript(const QString& script)
{
    static const QRegularExpression setTerm(QStringLiteral(R"(^\s*SET\s+TERM\s+(\S+)\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    auto flush = [&] {
        const QString statement = current.trimmed();
        current.clear();
        if (statement.isEmpty())
            return;
        // With ";" in force, "SET TERM ^ ;" arrives here as "SET TERM ^", so "^" ends the
        // statements that follow.
        const auto match = setTerm.match(statement);
        if (match.hasMatch())
            terminator = match.captured(1);
        else
            statements << statement;
    };
    while (i < n) {
        const QChar c = script.at(i);
        if (c == u'\'' || c == u'"') {
            const qsizetype start = i++;
            // A doubled quote needs no case of its own: 'it''s' is read as two adjoining literals,
            // and the text comes out unchanged.
            while (i < n && script.at(i) != c)
                ++i;
            ++i;
            current += QStringView(script).mid(start, std::min(i, n) - start);
        } else if (c == u'-' && i + 1 < n && script.at(i + 1) == u'-') {
            const qsizetype end = script.indexOf(u'\n', i);
            i = end < 0 ? n : end;
        } else if (c == u'/' && i + 1 < n && script.at(i + 1) == u'*') {
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (QStringView(script).mid(i).startsWith(terminator)) {
            i += terminator.size();
            flush();
        } else {
            current += c;
            ++i;
        }
    }
    // The last statement may lack its terminator.
    flush();
    return statements;
}

void runSqlScript(Connection& connection, const QString& script)
{
    for (const QString& statement : splitSqlScript(script))
        connection.executeRaw(statement);
}

}  // namespace olvex::db
