/*
 * Works out which table and primary key the current row of a dataset belongs to, and opens the
 * change history for that row. The table name is read from the dataset's own write statements and
 * the key columns from the database's system tables; RowIdentity joins the two into a table and
 * key pair. CanShowRowHistory and ShowRowHistory both rest on that pair, the first to enable the
 * command, the second to run it.
 */
#include "forms/rowhistory.h"

#include <QHash>
#include <QRegularExpression>
#include <QVariantMap>

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/records/currentuser.h"
#include "core/records/records.h"
#include "forms/childforms.h"

namespace olvex {

// A const at namespace level is local to its source file unless an extern declaration comes first,
// so these three need the header included above.
const char* const kRowHistoryAction = "actHistoriaZmian";
const char* const kRowHistoryCaption = "Historia zmian";
const char* const kRowHistoryHint = "Pokaż z dziennika zmian, kto i kiedy dodał, zmieniał, drukował lub usunął ten wpis";

namespace {

QString writtenTable(const Dataset& dataset)
{
    static const QRegularExpression statement(
        QStringLiteral(R"(^\s*(?:DELETE\s+FROM|UPDATE|INSERT\s+INTO)\s+([A-Za-z_][A-Za-z_0-9$]*))"),
        QRegularExpression::CaseInsensitiveOption);
    // The first statement that matches decides, deletion before update before insertion. "UPDATE
    // Wpisy SET ..." gives "wpisy"; an empty statement or a quoted table name does not match and
    // the next one is tried.
    for (const QString& sql : {dataset.deleteSql(), dataset.modifySql(), dataset.insertSql()}) {
        const QRegularExpressionMatch match = statement.match(sql);
        if (match.hasMatch())
            return match.captured(1).toLower();
    }
    return {};
}

// The primary key of a table, read once per table and connection's session.
QStringList keyColumns(const QString& table)
{
    // Kept for the life of the process. A table without a primary key is remembered too, as an
    // empty list; a query that throws leaves nothing behind and is tried again next time.
    static QHash<QString, QStringList> known;
    const auto found = known.constFind(table);
    if (found != known.cend())
        return *found;
    QStringList columns;
    // Firebird stores unquoted names in upper case and pads them with blanks, hence toUpper and
    // TRIM. The order by position fixes the order in which RowIdentity joins the values.
    for (const QVariantList& row : cnMain().selectRows(
             QStringLiteral("SELECT TRIM(s.rdb$field_name) FROM rdb$relation_constraints rc "
                            "JOIN rdb$index_segments s ON s.rdb$index_name = rc.rdb$index_name "
                            "WHERE rc.rdb$relation_name = :t AND rc.rdb$constraint_type = 'PRIMARY KEY' "
                            "ORDER BY s.rdb$field_position"),
             {{QStringLiteral("t"), table.toUpper()}}))
        columns << row.at(0).toString();
    known.insert(table, columns);
    return columns;
}

}  // namespace

TRowIdentity RowIdentity(const Dataset* dataset)
{
    // A row still being inserted has no saved identity, and keyColumns needs the main connection.
    if (!dataset || !dataset->isActive() || dataset->isEmpty() || dataset->state() == DatasetState::Insert ||
        !HasMainConnection())
        return {};
    const QString table = writtenTable(*dataset);
    if (table.isEmpty())
        return {};
    QStringList parts;
    for (const QString& column : keyColumns(table)) {
        // A key column missing from the select, or null in the row, voids the whole identity,
        // since part of a key could point to other rows.
        if (dataset->fieldIndex(column) < 0)
            return {};
        const QVariant value = dataset->value(column);
        if (value.isNull())
            return {};
        parts << value.toString();
    }
    if (parts.isEmpty())
        return {};
    // Key values 12 and 2024 become "12,2024".
    return {table, parts.join(QLatin1Char(','))};
}

QString EditedTable(const Dataset* dataset)
{
    if (!dataset)
        return {};
    const QString written = writtenTable(*dataset);
    if (!written.isEmpty())
        return written;
    static const QRegularExpression from(QStringLiteral(R"(\bFROM\s+([A-Za-z_][A-Za-z_0-9$]*))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = from.match(dataset->sql());
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

bool CanShowRowHistory(const Dataset* dataset)
{
    try {
        // The identity comes last because it may query the database; the cheaper refusals spare
        // that.
        return IsAdministrator() && IsModalFormRegistered(QStringLiteral("THistoriaZmian")) &&
               RowIdentity(dataset).isValid();
    } catch (const std::exception&) {
        return false;  // the enabling rules tell nothing; the command itself would say why
    }
}

void ShowRowHistory(QWidget* owner, const Dataset* dataset)
{
    // Checked again here, as the current row may have changed since the command was enabled.
    // Nothing is caught, so a database failure reaches the caller.
    const TRowIdentity row = RowIdentity(dataset);
    if (!row.isValid() || !IsAdministrator())
        return;
    RunModalForm(QStringLiteral("THistoriaZmian"), owner,
                 QVariantMap{{QStringLiteral("table"), row.table}, {QStringLiteral("key"), row.key}});
}

}  // namespace olvex
