/*
 * Turns the journal row of a deletion back into a row of its table. The journal's values are
 * parsed and narrowed to the columns the table still has, then the key and the references are
 * checked by query, and only then is a single INSERT run. Each failed check throws RestoreRefused
 * before anything is written, so a refusal leaves the table as it was. Constraint errors of the
 * INSERT itself cover what the checks could not see, and errors of other kinds pass through to the
 * caller.
 */
#include "journal/restore.h"

#include <QStringList>

#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/records/journal.h"
#include "core/records/records.h"
#include "journal/journalnames.h"

namespace olvex {

void RestoreDeletedRow(qint64 journalId)
{
    db::Connection& c = cnMain();
    const QList<QVariantList> rows = c.selectRows(
        QStringLiteral("SELECT dz_tabela, dz_klucz, dz_operacja, dz_wartosci FROM dziennik_zmian WHERE dz_id = :id"),
        {{QStringLiteral("id"), journalId}});
    if (rows.isEmpty())
        throw RestoreRefused(QStringLiteral("Nie ma takiego wpisu dziennika zmian."));
    const QString table = rows[0].at(0).toString().toLower();
    const QString operation = rows[0].at(2).toString();
    if (operation != JournalOperation::Delete)
        throw RestoreRefused(QStringLiteral("Przywrócić można tylko usunięty wpis; wybrany wpis dziennika to %1.")
                                 .arg(operation));
    const std::vector<TJournalValue> values = ParseJournalValues(rows[0].at(3).toString(), operation);
    const QString caption = TableCaption(table);
    const QStringList keyColumns = KeyColumnsOf(table);
    if (keyColumns.isEmpty())
        throw RestoreRefused(QStringLiteral("Tabela %1 nie istnieje już w bazie danych albo nie ma klucza; "
                                            "wpisu nie można przywrócić.").arg(caption));

    // The values of the columns the table still has (the program's own names, read from the
    // system tables, go into the statement; the values travel as parameters).
    QStringList columns, placeholders;
    QVariantMap params;
    // Gives a pointer into values, which must therefore stay unchanged while it is used, or null
    // when the journal has no such column. The names are compared with case.
    const auto valueOf = [&](const QString& column) -> const TJournalValue* {
        for (const TJournalValue& value : values)
            if (value.column == column)
                return &value;
        return nullptr;
    };
    for (const TJournalValue& value : values) {
        // A column dropped since the deletion is passed over before the hidden check, so a value
        // that can no longer be stored does not block the restore.
        if (!HasColumn(table, value.column))
            continue;
        if (value.hidden)
            throw RestoreRefused(QStringLiteral("Dziennik nie przechowuje wartości pola „%1” (zapisuje tylko, że było "
                                                "wypełnione), więc tego wpisu nie można przywrócić.")
                                     .arg(ColumnLabel(table, value.column)));
        // Numbered by the columns accepted so far, not by position in the journal: of three values
        // with the second column dropped, the others become p0 and p1.
        const QString name = QStringLiteral("p%1").arg(columns.size());
        columns << value.column;
        placeholders << QLatin1Char(':') + name;
        params.insert(name, value.oldValue);
    }

    // Its key must be free.
    QStringList keyWhere;
    QVariantMap keyParams;
    for (const QString& column : keyColumns) {
        const TJournalValue* value = valueOf(column);
        if (!value || value->oldValue.isNull())
            throw RestoreRefused(QStringLiteral("Dziennik nie zawiera klucza tego wpisu; nie można go przywrócić."));
        // The size is read before the insert below, so the condition and its parameter get the
        // same number; a key of two columns gives :k0 and :k1.
        keyWhere << QStringLiteral("%1 = :k%2").arg(column).arg(keyParams.size());
        keyParams.insert(QStringLiteral("k%1").arg(keyParams.size()), value->oldValue);
    }
    // No row gives a null value here; the constant 1 is never null, so any other answer means the
    // key is taken.
    if (!c.selectValue(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, keyWhere.join(QStringLiteral(" AND "))),
                       keyParams)
             .isNull())
        throw RestoreRefused(QStringLiteral("W tabeli %1 jest już wpis o kluczu %2; usuniętego wpisu nie można "
                                            "przywrócić.").arg(caption, rows[0].at(1).toString()));

    // What it refers to must still be there.
    for (const TReference& reference : ReferencesOf(table)) {
        // An empty reference points at nothing and needs no check, nor does a column the journal
        // row does not hold.
        const TJournalValue* value = valueOf(reference.column);
        if (!value || value->oldValue.isNull())
            continue;
        const QVariant found = c.selectValue(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :v").arg(reference.table, reference.keyColumn),
            {{QStringLiteral("v"), value->oldValue}});
        if (found.isNull())
            throw RestoreRefused(QStringLiteral("Nie można przywrócić wpisu: pole „%1” odwołuje się do wpisu, "
                                                "którego już nie ma (%2, klucz %3). Najpierw przywróć tamten wpis.")
                                     .arg(ColumnLabel(table, reference.column), TableCaption(reference.table),
                                          value->oldValue.toString()));
    }

    try {
        c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))),
                  params);
    } catch (const db::DbError& error) {
        // A duplicate value. The key was found free above, so this is another unique column, or a
        // row of that key added since the check.
        if (error.sqlCode() == -803)
            throw RestoreRefused(QStringLiteral("Nie można przywrócić wpisu: jego numer lub inna wartość, która musi "
                                                "być jedyna, należy już do innego wpisu (%1).").arg(caption));
        // A foreign key refusal: the row referred to vanished after the check, or the constraint
        // is one the loop above does not cover.
        if (error.sqlCode() == -530)
            throw RestoreRefused(QStringLiteral("Nie można przywrócić wpisu: odwołuje się do wpisu, którego już nie ma.\n%1")
                                     .arg(error.message()));
        throw;
    }
}

}  // namespace olvex
