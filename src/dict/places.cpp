/*
 * Reads the parish tables through the main connection and turns the first row of a result into a
 * record or a key. Nothing is cached, so each call sees the database as it is at that moment.
 * Where several rows match, the ORDER BY on the key decides which one counts, and 0 stands for no
 * match throughout.
 */
#include "places.h"

#include "core/db/connection.h"
#include "core/records/records.h"

namespace olvex {

namespace {

// The line break between the pieces also separates the words, so a piece needs no trailing blank.
QString joined(std::initializer_list<const char*> lines)
{
    QStringList list;
    for (const char* line : lines)
        list << QString::fromLatin1(line);
    return list.join(QLatin1Char('\n'));
}

// The key in the first row of a query, 0 when it gives none.
int firstKey(const QString& sql, const QVariantMap& params)
{
    const QList<QVariantList> rows = cnMain().selectRows(sql, params);
    // No row, an empty row and a null key all end as 0, the value callers test for.
    if (rows.isEmpty() || rows.first().isEmpty() || rows.first().first().isNull())
        return 0;
    return rows.first().first().toInt();
}

}  // namespace

TrParafia OurParish()
{
    TrParafia parish;
    const QList<QVariantList> rows = cnMain().selectRows(
        joined({"SELECT FIRST 1 p_id, p_wezwanie, p_miejscowosc, p_dekanat, p_diecezja, p_adres, p_proboszcz,",
                "  p_f_nasza, p_f_aktualny", "FROM parafie", "WHERE p_f_nasza = 1", "AND p_f_aktualny = 1",
                "ORDER BY p_id ASC"}));
    if (rows.isEmpty())
        return parish;
    const QVariantList& row = rows.first();
    // Id 0 means no parish, so a key of zero or below is answered with the empty record.
    if (row.value(0).toInt() <= 0)
        return parish;
    // The positions follow the SELECT list above: 3 is p_dekanat, 7 is p_f_nasza. A column added
    // or moved there must be moved here too.
    parish.Id = row.value(0).toInt();
    parish.Wezwanie = row.value(1).toString();
    parish.Miejscowosc = row.value(2).toString();
    parish.Dekanat = row.value(3).toString();
    parish.Diecezja = row.value(4).toString();
    parish.Adres = row.value(5).toString();
    parish.Proboszcz = row.value(6).toString();
    parish.Nasza = row.value(7).toInt() == 1;
    parish.Aktualna = row.value(8).toInt() == 1;
    return parish;
}

bool HasOurParish()
{
    return OurParish().Id != 0;
}

int LocalityIdByName(const QString& name)
{
    // Several localities may bear one name; the first by key is the one.
    return firstKey(joined({"SELECT mprf_id", "FROM miejscowosci_parafii", "WHERE mprf_nazwa = :mprf_nazwa",
                            "ORDER BY mprf_id"}),
                    {{QStringLiteral("mprf_nazwa"), name}});
}

int StreetIdByName(const QString& name)
{
    // With streets of one name under keys 7 and 12, the result is 7.
    return firstKey(joined({"SELECT ump_id", "FROM ulice_miejscow_paraf", "WHERE ump_nazwa = :ump_nazwa",
                            "ORDER BY ump_id"}),
                    {{QStringLiteral("ump_nazwa"), name}});
}

QStringList LocalityNames()
{
    return FillActiveNames(QStringLiteral("miejscowosci_parafii"), QStringLiteral("mprf_nazwa"),
                           QStringLiteral("mprf_lp"), QStringLiteral("mprf_f_aktualny"));
}

}  // namespace olvex
