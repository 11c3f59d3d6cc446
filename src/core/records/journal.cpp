/*
 * Writes the program's own journal rows and reads journal values back into columns. JournalRead
 * turns each item into a "name = token" line through JournalToken and hands the lines to a stored
 * procedure. ParseJournalValues goes the other way: it splits the text into lines and lets
 * readToken undo the quoting. The two directions share one escape form, so a change to
 * JournalToken needs the same change in readToken.
 */
#include "core/records/journal.h"

#include <QSysInfo>

#include "core/db/connection.h"
#include "core/records/records.h"

namespace olvex {

void SetJournalIdentity(db::Connection& connection, const QString& login)
{
    connection.setSessionContext(QStringLiteral("OLVEX_LOGIN"), login);
    connection.setSessionContext(QStringLiteral("OLVEX_STANOWISKO"), QSysInfo::machineHostName());
}

QString JournalToken(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    QString text = value.toString();
    // Backslashes are doubled first; done later, this would also double the ones that the line
    // feed and carriage return steps put in. With line breaks escaped, a value stays on one line,
    // which the parser's split relies on.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

void JournalRead(const QString& operation, const QString& table, const QString& key,
                 const std::vector<TJournalItem>& items)
{
    QString lines;
    for (const auto& [name, text] : items)
        lines += name + QStringLiteral(" = ") + JournalToken(text) + QLatin1Char('\n');
    // An empty key, as for a printed list, is sent as a null value and not as an empty text.
    cnMain().execute(QStringLiteral("EXECUTE PROCEDURE dziennik_zapisz(:tabela, :klucz, :operacja, :wartosci)"),
                     {{QStringLiteral("tabela"), table.toLower()},
                      {QStringLiteral("klucz"), key.isEmpty() ? QVariant() : key},
                      {QStringLiteral("operacja"), operation},
                      {QStringLiteral("wartosci"), lines}});
}

namespace {

// Reads one value token at position at of line; moves at past it.
QVariant readToken(const QString& line, qsizetype& at, bool& hidden)
{
    if (at < line.size() && line.at(at) == QLatin1Char('\'')) {
        QString text;
        for (++at; at < line.size(); ++at) {
            const QChar c = line.at(at);
            if (c == QLatin1Char('\'')) {
                // Two quotes in a row stand for one and the text goes on; a lone quote ends it. So
                // 'a''b' reads as a'b.
                if (at + 1 < line.size() && line.at(at + 1) == QLatin1Char('\'')) {
                    text += c;
                    ++at;
                    continue;
                }
                // Steps past the closing quote, so that the caller finds " -> " exactly at this
                // position.
                ++at;
                break;
            }
            if (c == QLatin1Char('\\') && at + 1 < line.size()) {
                const QChar next = line.at(++at);
                text += next == QLatin1Char('n') ? QChar(u'\n') : next == QLatin1Char('r') ? QChar(u'\r') : next;
                continue;
            }
            text += c;
        }
        return text;
    }
    static const QString arrow = QStringLiteral(" -> ");
    // An unquoted token has no end mark of its own: it runs to the next arrow or to the end of the
    // line.
    qsizetype end = line.indexOf(arrow, at);
    if (end < 0)
        end = line.size();
    const QString bare = line.mid(at, end - at);
    at = end;
    // Only a bare NULL is a null value; a quoted 'NULL' has already been returned above as text.
    if (bare == QLatin1String("NULL"))
        return {};
    // The flag is only ever set here, never cleared, so either side of an update can mark the
    // whole column as hidden.
    if (bare.startsWith(QLatin1Char('(')))
        hidden = true;  // "(ukryte)", "(dane binarne)"
    return bare;
}

}  // namespace

std::vector<TJournalValue> ParseJournalValues(const QString& text, const QString& operation)
{
    std::vector<TJournalValue> values;
    static const QString equals = QStringLiteral(" = ");
    static const QString arrow = QStringLiteral(" -> ");
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The first " = " parts name and value, so a later one inside the value does no harm.
        const qsizetype sign = line.indexOf(equals);
        if (sign <= 0)
            continue;
        TJournalValue value;
        value.column = line.left(sign);
        qsizetype at = sign + equals.size();
        const QVariant first = readToken(line, at, value.hidden);
        // An arrow inside a quoted text was consumed with its token: in "x = 'a -> b' -> 'c'" the
        // old value is "a -> b" and the new one "c".
        if (line.mid(at, arrow.size()) == arrow) {
            at += arrow.size();
            value.oldValue = first;
            value.newValue = readToken(line, at, value.hidden);
        } else if (operation == JournalOperation::Delete) {
            value.oldValue = first;
        } else {
            value.newValue = first;
        }
        values.push_back(value);
    }
    return values;
}

}  // namespace olvex
