/*
 * Connects the lookup lists to the dictionary module and supplies plain name lists for free-text
 * drop-downs.
 */
#include "dict/lookuplists.h"

#include "core/records/records.h"
#include "dict/dmdict.h"
#include "dict/places.h"

namespace olvex {

Dataset* DictionaryList(const QString& query)
{
    return DictModule().Query(query);
}

namespace Lists {

// The olvex:: prefix is needed: unqualified, the name would find this function, which expects a
// dataset.
QStringList LocalityNames(Dataset*)
{
    return olvex::LocalityNames();
}

QStringList PriestNames(Dataset*)
{
    return FillActiveNames(QStringLiteral("kaplani_parafii"), QStringLiteral("kap_nazwa"), QStringLiteral("kap_lp"),
                           QStringLiteral("kap_f_aktualny"));
}

QStringList ReligionNames(Dataset*)
{
    return FillActiveNames(QStringLiteral("wyznania"), QStringLiteral("wyz_nazwa"), QStringLiteral("wyz_lp"),
                           QStringLiteral("wyz_f_aktualny"));
}

}  // namespace Lists

}  // namespace olvex
