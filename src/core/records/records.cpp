/*
 * Gives the program's data modules their shared database and dataset routines. The session
 * registers a connection through SetMainConnection, and the key, numbering and pick-list helpers
 * then build SQL from the names they are given and run it through cnMain(). The dataset helpers
 * check for null and for the current state before acting, so they can be called in different
 * states. SetEntityNames connects the error translation to a dataset, which then shows Polish
 * messages when a save or a delete fails.
 */
#include "records.h"

#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/statement.h"
#include "core/msg/messages.h"
#include "core/text/formats.h"

namespace olvex {

namespace {

// Not owned: whoever sets it must keep the connection alive, and set null before destroying it.
db::Connection* g_mainConnection = nullptr;

// Firebird's SQL code for a value that breaks a unique index or a primary key.
constexpr int kDuplicateKey = -803;

// One value of a one-off query; 0 for no row or null.
int firstInt(db::Connection& connection, const QStringList& lines, const QVariantMap& params = {})
{
    // Joining with line breaks lets callers pass clauses without minding the spaces between them.
    const QVariant value = connection.selectValue(lines.join(QLatin1Char('\n')), params);
    return value.isNull() ? 0 : value.toInt();
}

QStringList trimmedNames(db::Connection& connection, const QStringList& lines, const QVariantMap& params = {})
{
    QStringList names;
    // Only the first column is read, so a query may select more columns for its ordering.
    for (const QVariantList& row : connection.selectRows(lines.join(QLatin1Char('\n')), params))
        names << row.value(0).toString().trimmed();
    return names;
}

bool isSet(const QVariant& flag)
{
    // A null flag counts as not set; any non-zero number counts as set.
    return !flag.isNull() && flag.toInt() != 0;
}

}  // namespace

void SetMainConnection(db::Connection* connection)
{
    g_mainConnection = connection;
}

db::Connection& cnMain()
{
    // Only the pointer is tested: a registered connection that is closed passes here, and
    // HasMainConnection() is the check that asks for an open one.
    if (!g_mainConnection)
        throw db::DbError(-901, 0, QStringLiteral("Brak połączenia z bazą danych."));
    return *g_mainConnection;
}

bool HasMainConnection()
{
    return g_mainConnection && g_mainConnection->isOpen();
}

DatabaseKind KindOfDatabase(db::Connection& connection)
{
    // One row answers three questions: how many user tables there are, and whether each of the two
    // marker tables is among them. COALESCE is there because the system flag may be null for
    // ordinary tables. Over no tables at all the sums are null, which toInt() turns into 0.
    const QList<QVariantList> rows = connection.selectRows(QStringLiteral(
        "SELECT COUNT(*), "
        "  SUM(IIF(rdb$relation_name = 'APP_USERS', 1, 0)), SUM(IIF(rdb$relation_name = 'DB_VER', 1, 0)) "
        "FROM rdb$relations WHERE COALESCE(rdb$system_flag, 0) = 0"));
    const QVariantList counts = rows.value(0);
    const int tables = counts.value(0).toInt();
    const bool users = counts.value(1).toInt() > 0;
    const bool version = counts.value(2).toInt() > 0;
    if (tables == 0)
        return DatabaseKind::Unfinished;  // created, and nothing more
    // The version table is queried only once it is known to exist, since selecting from a missing
    // table would fail. This test comes before the one for users: a database with APP_USERS and an
    // empty DB_VER is Unfinished, not Complete, while one without DB_VER is judged by APP_USERS
    // alone.
    if (version && connection.selectValue(QStringLiteral("SELECT COUNT(*) FROM db_ver")).toInt() == 0)
        return DatabaseKind::Unfinished;
    return users ? DatabaseKind::Complete : DatabaseKind::Foreign;
}

int GenId(const QString& generator, unsigned step, db::Connection& connection)
{
    // The generator's name goes into the SQL text because an identifier cannot be bound as a
    // parameter, so it must come from the program and not from typed input. Generators stand
    // outside transactions: a value taken is used up even when the entry is cancelled, and keys
    // may have gaps. A step of 0 reads the value without advancing it.
    const QVariant value = connection.selectValue(
        QStringLiteral("SELECT GEN_ID( %1, %2 ) retID FROM RDB$DATABASE;").arg(generator).arg(step));
    return value.toInt();
}

int NewId(const QString& generator)
{
    return GenId(generator, 1, cnMain());
}

int NextNumber(const QString& numberColumn, const QString& table, int step)
{
    // MAX over an empty table is null, which firstInt turns into 0, so the first number equals the
    // step. The number is read and not reserved, unlike a key from GenId.
    return firstInt(cnMain(), {QStringLiteral("SELECT MAX( ") + numberColumn + QStringLiteral(") max_lp"),
                               QStringLiteral("FROM ") + table}) +
           step;
}

int NextLp(const QString& orderColumn, const QString& table)
{
    // Steps of 10 leave nine free order numbers between neighbours: after 30 comes 40, and an
    // entry can still be put at 35.
    return NextNumber(orderColumn, table, 10);
}

int NextNumberInYear(const QString& numberColumn, const QString& yearColumn, int year, const QString& table)
{
    // Numbers restart with each year: if the largest in 2024 is 17 the result is 18, and a year
    // without entries gives 1.
    return firstInt(cnMain(), {QStringLiteral("SELECT MAX( ") + numberColumn + QStringLiteral(") max_lp"),
                               QStringLiteral("FROM ") + table,
                               QStringLiteral("WHERE ") + yearColumn + QStringLiteral(" = ") + QString::number(year)}) +
           1;
}

int DefaultEntryId(const QString& idColumn, const QString& orderColumn, const QString& flagColumn,
                   const QString& table)
{
    return firstInt(cnMain(), {QStringLiteral("SELECT FIRST 1 ") + idColumn, QStringLiteral("FROM ") + table,
                               QStringLiteral("WHERE ") + flagColumn + QStringLiteral(" = 1"),
                               QStringLiteral("ORDER BY ") + orderColumn + QStringLiteral(" ASC")});
}

QStringList FillActiveNames(const QString& table, const QString& nameColumn, const QString& orderColumn,
                            const QString& flagColumn)
{
    return trimmedNames(cnMain(), {QStringLiteral("SELECT ") + nameColumn, QStringLiteral("FROM ") + table,
                                   QStringLiteral("WHERE ") + flagColumn + QStringLiteral(" = 1"),
                                   QStringLiteral("ORDER BY ") + orderColumn + QStringLiteral(" ASC")});
}

QStringList FillStreetNames(const QVariant& localityId)
{
    // The locality is bound as a parameter. A null one matches no row, because an SQL comparison
    // with null is never true, and the list comes back empty.
    return trimmedNames(cnMain(),
                        {QStringLiteral("SELECT ump_nazwa, ump_lp"), QStringLiteral("FROM ulice_miejscow_paraf"),
                         QStringLiteral("WHERE ump_f_aktualny = 1"), QStringLiteral("AND ump_mprf_id = :ump_mprf_id"),
                         QStringLiteral("ORDER BY ump_lp ASC")},
                        {{QStringLiteral("ump_mprf_id"), localityId}});
}

void SetActiveFilter(Dataset* dataset, int mode)
{
    if (!dataset)
        return;
    int first, second;
    // Both parameters are set together: modes 1 and 2 give them the same value twice, mode 3 gives
    // 0 and 1 so that both kinds of entry are covered.
    switch (mode) {
    case 1:
        first = second = 1;
        break;
    case 2:
        first = second = 0;
        break;
    case 3:
        first = 0;
        second = 1;
        break;
    default:
        return;
    }
    dataset->setParam(QStringLiteral("f_aktualny_1"), first);
    dataset->setParam(QStringLiteral("f_aktualny_2"), second);
}

void OpenActiveOnly(Dataset* dataset, const QString& sortFields)
{
    // The filter and the sort order are set before opening, so that the first load already uses
    // them. The dataset must not be null here, unlike in the helpers that test for it.
    SetActiveFilter(dataset, 1);
    dataset->setSortedFields(sortFields);
    OpenIfClosed(dataset);
}

QString PlusMinus(const QVariant& flag)
{
    return isSet(flag) ? QStringLiteral("+") : QStringLiteral("-");
}

QString MinusPlus(const QVariant& flag)
{
    return isSet(flag) ? QStringLiteral("-") : QStringLiteral("+");
}

QString TakNie(const QVariant& flag)
{
    return isSet(flag) ? QStringLiteral("Tak") : QStringLiteral("Nie");
}

QString DateOrText(const QString& text, const QDateTime& date)
{
    // A date whose whole-day part is 0 stands for "no date" (30 December 1899).
    if (!date.isValid() || date.date() == QDate(1899, 12, 30))
        return text;
    // Midnight is taken as a date without a time: 5 March 2024 at 00:00 gives "05.03.2024", at
    // 14:30 it gives "05.03.2024 14:30:00".
    if (date.time() == QTime(0, 0))
        return shortDateText(date.date());
    return shortDateText(date.date()) + date.time().toString(QStringLiteral(" HH:mm:ss"));
}

void CloseIfActive(Dataset* dataset)
{
    if (dataset && dataset->isActive())
        dataset->close();
}

void OpenIfClosed(Dataset* dataset)
{
    if (dataset && !dataset->isActive())
        dataset->open();
}

void EnsureEdit(Dataset* dataset)
{
    if (!dataset)
        return;
    // Opening comes first, since there is no row to edit in a closed dataset. An edit or insert
    // already under way is left as it is and not started again.
    OpenIfClosed(dataset);
    if (!dataset->isEditing())
        dataset->edit();
}

void PostIfEditing(Dataset* dataset)
{
    if (dataset && dataset->isEditing())
        dataset->post();
}

void CancelIfEditing(Dataset* dataset)
{
    if (dataset && dataset->isEditing())
        dataset->cancel();
}

bool DeleteWithConfirm(Dataset* dataset)
{
    // The question is asked only when there is a dataset; a refusal returns false and leaves the
    // row untouched.
    if (!dataset || !AskYesNo(QStringLiteral("Usunąć bieżący zapis?")))
        return false;
    return dataset->remove();
}

void RefreshAndRelocate(Dataset* dataset, const QString& keyField)
{
    if (!dataset)
        return;
    // Without a current row or a key there is nothing to return to, so a plain refresh is enough.
    // The order of the tests matters: the key is looked at only in an open dataset that has rows.
    if (!dataset->isActive() || dataset->isEmpty() || dataset->isNull(keyField)) {
        dataset->refresh();
        return;
    }
    // The key must be read before the refresh, which reloads the rows and with them the current
    // position.
    const int key = dataset->value(keyField).toInt();
    dataset->refresh();
    dataset->locate(keyField, key);
}

void RefreshRecord(Dataset* dataset, const QString& keyField)
{
    if (!dataset)
        return;
    // An empty key name is ruled out before isNull() is asked about it.
    if (!dataset->isActive() || dataset->isEmpty() || keyField.trimmed().isEmpty() ||
        dataset->isNull(keyField.trimmed())) {
        dataset->refresh();
        return;
    }
    dataset->refreshRecord(keyField.trimmed());
}

ErrorAction DeleteErrorMessage(const QString& genitiveName)
{
    ShowErrorTitled(QStringLiteral("Nie można usunąć ") + genitiveName + QStringLiteral(" ponieważ jest w użyciu"),
                    QStringLiteral("Błąd usuwania zapisu"));
    return ErrorAction::Abort;
}

void DuplicateKeyMessage(const QString& nominativeName)
{
    ShowErrorTitled(nominativeName + QStringLiteral(" o takim kluczu już istnieje."),
                    QStringLiteral("Błąd zapisu do bazy danych"));
}

ErrorAction HandlePostError(const QString& nominativeName, const std::exception& error)
{
    // The pointer form of dynamic_cast gives null for other exceptions instead of throwing, so
    // these fall through to Fail. Abort is returned only after the user has seen a message; with
    // Fail none has been shown here.
    const auto* dbError = dynamic_cast<const db::DbError*>(&error);
    if (dbError && dbError->sqlCode() == kDuplicateKey) {
        DuplicateKeyMessage(nominativeName);
        return ErrorAction::Abort;
    }
    return ErrorAction::Fail;
}

void SetEntityNames(Dataset* dataset, const QString& genitiveName, const QString& nominativeName)
{
    // The names are captured by value because the handlers stay in the dataset after this call has
    // returned.
    dataset->deleteError = [genitiveName](Dataset&, const std::exception&) {
        return DeleteErrorMessage(genitiveName);
    };
    dataset->postError = [nominativeName](Dataset&, const std::exception& error) {
        return HandlePostError(nominativeName, error);
    };
}

}  // namespace olvex
