/*
 * Generates one trigger per journaled table that writes inserts, changes and deletions as lines of
 * column values through the procedure dziennik_zapisz. Tables, columns and primary keys are read
 * from Firebird's system tables into Table records, from which the trigger text is assembled out
 * of small SQL fragments. Rebuilding drops triggers that no longer belong to a table and creates
 * or replaces the rest, so it has to be run again after a schema change for the triggers to know
 * the new columns.
 */
#include "journaltriggers.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace olvex::dbtools {

namespace {

// Triggers are found again by this prefix; the query in journalTriggers spells it out and has to
// change along with it.
const QString kTriggerPrefix = QStringLiteral("DZ$");

// Tables that are not journaled: the journal itself and the schema's version.
bool journaled(const QString& table)
{
    static const QStringList skipped{QStringLiteral("DZIENNIK_ZMIAN"), QStringLiteral("DZIENNIK_PIECZECIE"),
                                     QStringLiteral("DB_VER")};
    return !skipped.contains(table);
}

// Passwords and their hashes are not copied into the journal: only that they changed.
bool secret(const QString& column)
{
    // The search is unanchored except where marked: a name counts when it starts with AU_PW, ends
    // in _PW, or has HASLO or HASH anywhere. Names arrive in upper case, and the match is
    // case-sensitive.
    static const QRegularExpression pattern(QStringLiteral("(^AU_PW|_PW$|HASLO|HASH)"));
    return pattern.match(column).hasMatch();
}

// Decides how token() writes a value, and for Memo also which trigger variable gathers it.
enum class Kind { Text, Memo, Binary, Other, Secret };

struct Column {
    QString name;  // upper case, as the system tables hold it
    Kind kind = Kind::Other;
    int length = 0;  // characters of a text column
};

struct Table {
    QString name;
    std::vector<Column> columns;
    // Primary key columns in the order of the key; empty for a table without one.
    QStringList key;
};

QString quoted(const QString& identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

QString triggerName(const QString& table)
{
    // Cut to 31 characters, Firebird's classic limit for identifiers. The prefix takes three, so
    // table names have to differ within their first 28.
    return (kTriggerPrefix + table).left(31);
}

std::vector<Table> readTables(db::Connection& connection)
{
    std::vector<Table> tables;
    // Positions rather than pointers, since the vector may move its elements as it grows.
    QHash<QString, size_t> index;
    for (const QVariantList& row :
         connection.selectRows(QStringLiteral("SELECT TRIM(rdb$relation_name) FROM rdb$relations "
                                              "WHERE COALESCE(rdb$system_flag, 0) = 0 AND rdb$view_blr IS NULL "
                                              "AND COALESCE(rdb$relation_type, 0) = 0 ORDER BY 1"))) {
        const QString name = row.at(0).toString();
        if (!journaled(name))
            continue;
        // Inserted before the push, while the size still equals the position the new table will
        // get.
        index.insert(name, tables.size());
        tables.push_back({name, {}, {}});
    }
    for (const QVariantList& row : connection.selectRows(QStringLiteral(
             "SELECT TRIM(rf.rdb$relation_name), TRIM(rf.rdb$field_name), f.rdb$field_type, "
             "COALESCE(f.rdb$field_sub_type, 0), COALESCE(f.rdb$character_length, f.rdb$field_length) "
             "FROM rdb$relation_fields rf JOIN rdb$fields f ON f.rdb$field_name = rf.rdb$field_source "
             "WHERE f.rdb$computed_blr IS NULL "
             "ORDER BY rf.rdb$relation_name, rf.rdb$field_position"))) {
        const auto table = index.constFind(row.at(0).toString());
        // The query also returns columns of views, system tables and skipped tables; these are not
        // in the index and are dropped here.
        if (table == index.cend())
            continue;
        Column column;
        column.name = row.at(1).toString();
        const int type = row.at(2).toInt();
        column.length = row.at(4).toInt();
        // Tested before the types, so that a password held as text is not classed as Text and
        // copied.
        if (secret(column.name))
            column.kind = Kind::Secret;
        else if (type == 14 || type == 37)  // CHAR, VARCHAR
            column.kind = Kind::Text;
        else if (type == 261)
            column.kind = row.at(3).toInt() == 1 ? Kind::Memo : Kind::Binary;
        tables[*table].columns.push_back(column);
    }
    // Ordered by segment position, so the parts of a composite key keep the order in which the key
    // declares them.
    for (const QVariantList& row : connection.selectRows(QStringLiteral(
             "SELECT TRIM(rc.rdb$relation_name), TRIM(s.rdb$field_name) FROM rdb$relation_constraints rc "
             "JOIN rdb$index_segments s ON s.rdb$index_name = rc.rdb$index_name "
             "WHERE rc.rdb$constraint_type = 'PRIMARY KEY' ORDER BY rc.rdb$relation_name, s.rdb$field_position"))) {
        const auto table = index.constFind(row.at(0).toString());
        if (table != index.cend())
            tables[*table].key << row.at(1).toString();
    }
    return tables;
}

// A value as one token of its line: NULL; a text in single quotes with quotes doubled and
// backslash, line feed and carriage return written \\, \n, \r (so that a line holds one
// column); a number, date or time as the database writes it.
QString token(const Column& column, const QString& record)
{
    const QString value = record + QLatin1Char('.') + quoted(column.name);
    switch (column.kind) {
    case Kind::Text:
    case Kind::Memo:
        // Backslashes are doubled first; done later, the step would also double those just written
        // for \n and \r. Joining with NULL gives NULL, so COALESCE writes a bare NULL for a
        // missing value, while a text reading NULL appears in quotes. The text O'Neil becomes
        // 'O''Neil'.
        return QStringLiteral("COALESCE('''' || REPLACE(REPLACE(REPLACE(REPLACE(%1, '\\', '\\\\'), ASCII_CHAR(10), "
                              "'\\n'), ASCII_CHAR(13), '\\r'), '''', '''''') || '''', 'NULL')")
            .arg(value);
    case Kind::Binary:
        return QStringLiteral("IIF(%1 IS NULL, 'NULL', '(dane binarne)')").arg(value);
    case Kind::Secret:
        return QStringLiteral("IIF(%1 IS NULL, 'NULL', '(ukryte)')").arg(value);
    case Kind::Other:
        break;
    }
    // These types need no quotes or escapes, and 64 characters is also the allowance longestLines
    // makes for them.
    return QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(64)), 'NULL')").arg(value);
}

QString label(const Column& column)
{
    return QStringLiteral("'%1 = '").arg(column.name.toLower());
}

// The longest text an insert's or an update's lines can take, in characters.
int longestLines(const Table& table)
{
    int total = 0;
    for (const Column& column : table.columns) {
        // Escaping can double each character, and two quotes are added. The 8 covers " = ", " -> "
        // and the line feed, and the value counts twice for old and new: a VARCHAR(100) with an
        // 8-letter name takes 8 + 8 + 2 * 202 = 420.
        const int value = column.kind == Kind::Text ? 2 * column.length + 2 : 64;
        total += column.name.size() + 8 + 2 * value;
    }
    return total;
}

QString keyOf(const Table& table, const QString& record)
{
    // The result is an SQL expression, not a value: a key of A and B on NEW yields NEW."A" || ','
    // || NEW."B", and a missing key yields the literal NULL.
    if (table.key.isEmpty())
        return QStringLiteral("NULL");
    QStringList parts;
    for (const QString& column : table.key)
        parts << QStringLiteral("%1.%2").arg(record, quoted(column));
    return parts.join(QStringLiteral(" || ',' || "));
}

QString source(const Table& table)
{
    const QString newLine = QStringLiteral(" || ASCII_CHAR(10)");
    // Texts of a row that may be longer than a variable holds, and memos, are gathered as a
    // memo; the rest (most tables) as one text, which the database joins much faster.
    const bool wholeMemo = longestLines(table) > 30000;
    // Shared by the whole-row and the changed-column code, so that both put a column into the same
    // variable, w or m.
    const auto inMemo = [&](const Column& column) { return wholeMemo || column.kind == Kind::Memo; };
    const auto wholeRow = [&](const QString& record) {
        QStringList text, memo;
        // Columns left empty are not written: a column missing from the lines was NULL.
        for (const Column& column : table.columns)
            (inMemo(column) ? memo : text)
                << QStringLiteral("IIF(%1.%2 IS NULL, '', %3 || %4%5)")
                       .arg(record, quoted(column.name), label(column), token(column, record), newLine);
        QString body;
        if (!text.isEmpty())
            body += QStringLiteral("    w = %1;\n").arg(text.join(QStringLiteral("\n      || ")));
        if (!memo.isEmpty())
            body += QStringLiteral("    m = %1;\n").arg(memo.join(QStringLiteral("\n      || ")));
        return body;
    };
    QString changed;
    // Both variables start as NULL, and COALESCE turns that into an empty text at the first
    // changed column. If no column differs, both stay NULL and the trigger exits without a journal
    // row. IS DISTINCT FROM also catches changes from or to NULL, which <> would miss.
    for (const Column& column : table.columns) {
        const QString variable = inMemo(column) ? QStringLiteral("m") : QStringLiteral("w");
        changed += QStringLiteral("    IF (NEW.%1 IS DISTINCT FROM OLD.%1) THEN %2 = COALESCE(%2, '') || %3 || %4 || "
                                  "' -> ' || %5%6;\n")
                       .arg(quoted(column.name), variable, label(column), token(column, QStringLiteral("OLD")),
                            token(column, QStringLiteral("NEW")), newLine);
    }
    const QString tableName = table.name.toLower();
    // The arguments are filled in by a single arg() call, so a percent sign inside an inserted
    // fragment is not taken for a placeholder. In the trigger, w is put in front of m whenever a
    // memo was gathered, so the procedure receives one text; lines from w therefore come before
    // memo lines, whatever the column order. Deletions take key and values from OLD, as NEW has no
    // row then.
    return QStringLiteral(
               "AS\n"
               "DECLARE w VARCHAR(32000);\n"
               "DECLARE m BLOB SUB_TYPE TEXT;\n"
               "DECLARE k VARCHAR(255);\n"
               "DECLARE op VARCHAR(16);\n"
               "BEGIN\n"
               "  IF (INSERTING) THEN BEGIN\n"
               "    op = 'dodanie';\n"
               "    k = %1;\n"
               "%2"
               "  END ELSE IF (UPDATING) THEN BEGIN\n"
               "    op = 'zmiana';\n"
               "    k = %3;\n"
               "%4"
               "    IF (w IS NULL AND m IS NULL) THEN EXIT;\n"
               "  END ELSE BEGIN\n"
               "    op = 'usunięcie';\n"
               "    k = %5;\n"
               "%6"
               "  END\n"
               "  IF (m IS NOT NULL) THEN m = COALESCE(w, '') || m;\n"
               "  EXECUTE PROCEDURE dziennik_zapisz('%7', :k, :op, COALESCE(:m, :w));\n"
               "END")
        .arg(keyOf(table, QStringLiteral("NEW")), wholeRow(QStringLiteral("NEW")), keyOf(table, QStringLiteral("NEW")),
             changed, keyOf(table, QStringLiteral("OLD")), wholeRow(QStringLiteral("OLD")), tableName);
}

bool hasJournal(db::Connection& connection)
{
    return !connection
                .selectValue(QStringLiteral("SELECT 1 FROM rdb$relations WHERE rdb$relation_name = 'DZIENNIK_ZMIAN'"))
                .isNull();
}

QStringList journalTriggers(db::Connection& connection)
{
    QStringList names;
    for (const QVariantList& row : connection.selectRows(
             QStringLiteral("SELECT TRIM(rdb$trigger_name) FROM rdb$triggers WHERE rdb$trigger_name STARTING WITH 'DZ$'")))
        names << row.at(0).toString();
    return names;
}

}  // namespace

void MakeJournalTriggers(db::Connection& connection)
{
    // Without the journal table the triggers would have nowhere to write, so such a database is
    // left alone.
    if (!hasJournal(connection))
        return;
    const std::vector<Table> tables = readTables(connection);
    QStringList wanted;
    for (const Table& table : tables)
        wanted << triggerName(table.name);
    const QStringList existing = journalTriggers(connection);
    connection.inOneTransaction([&] {
        // These are left over from tables that were dropped or are no longer journaled.
        for (const QString& name : existing)
            if (!wanted.contains(name))
                connection.executeRaw(QStringLiteral("DROP TRIGGER %1").arg(quoted(name)));
        // CREATE OR ALTER lets a rebuild replace a trigger in place. Firebird fires triggers of
        // one phase by ascending position, so 32000 puts the journal after the table's AFTER
        // triggers with lower positions.
        for (const Table& table : tables)
            connection.executeRaw(QStringLiteral("CREATE OR ALTER TRIGGER %1 FOR %2 ACTIVE AFTER INSERT OR UPDATE OR "
                                                 "DELETE POSITION 32000\n%3")
                                      .arg(quoted(triggerName(table.name)), quoted(table.name), source(table)));
    });
}

void DropJournalTriggers(db::Connection& connection)
{
    // Found by prefix alone, so triggers go even where their table is no longer journaled.
    const QStringList existing = journalTriggers(connection);
    if (existing.isEmpty())
        return;
    connection.inOneTransaction([&] {
        for (const QString& name : existing)
            connection.executeRaw(QStringLiteral("DROP TRIGGER %1").arg(quoted(name)));
    });
}

QString JournalTriggerSource(db::Connection& connection, const QString& table)
{
    // Builds the text from the current schema without touching the installed trigger. The name may
    // be given in any case; an unknown or skipped table gives an empty string.
    for (const Table& candidate : readTables(connection))
        if (candidate.name == table.toUpper())
            return source(candidate);
    return {};
}

}  // namespace olvex::dbtools
