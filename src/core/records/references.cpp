/*
 * Answers questions about the schema from Firebird's system tables: which foreign keys point to a
 * table, and which column of a table has a given name ending. Both queries trim the names, because
 * the system tables can pad them with spaces.
 */
#include "core/records/references.h"

#include "core/db/connection.h"

namespace olvex {

std::vector<TableReference> ReferencesTo(db::Connection& connection, const QString& table)
{
    std::vector<TableReference> references;
    // rc is the foreign key, ref links it to the primary or unique constraint it points to, pk
    // gives that constraint's table, and the key's index gives the column. A foreign key of two
    // columns would therefore yield two entries.
    const QList<QVariantList> rows = connection.selectRows(
        QStringLiteral("SELECT TRIM(rc.rdb$relation_name), TRIM(seg.rdb$field_name), TRIM(ref.rdb$delete_rule) "
                       "FROM rdb$relation_constraints rc "
                       "JOIN rdb$ref_constraints ref ON ref.rdb$constraint_name = rc.rdb$constraint_name "
                       "JOIN rdb$relation_constraints pk ON pk.rdb$constraint_name = ref.rdb$const_name_uq "
                       "JOIN rdb$index_segments seg ON seg.rdb$index_name = rc.rdb$index_name "
                       "WHERE rc.rdb$constraint_type = 'FOREIGN KEY' AND pk.rdb$relation_name = :tbl "
                       "ORDER BY 1, 2"),
        {{QStringLiteral("tbl"), table}});
    for (const QVariantList& r : rows)
        references.push_back({r[0].toString(), r[1].toString(), r[2].toString()});
    return references;
}

QString ColumnEndingWith(db::Connection& connection, const QString& table, const QString& ending)
{
    // Untrimmed, padding after the name would keep the pattern from matching at its end. The
    // lowest field position wins when several columns match.
    return connection
        .selectValue(QStringLiteral("SELECT FIRST 1 TRIM(rdb$field_name) FROM rdb$relation_fields "
                                    "WHERE rdb$relation_name = :tbl AND TRIM(rdb$field_name) LIKE :pattern "
                                    "ORDER BY rdb$field_position"),
                     {{QStringLiteral("tbl"), table}, {QStringLiteral("pattern"), QStringLiteral("%") + ending}})
        .toString();
}

}  // namespace olvex
