#include "demoregisters.h"

#include <QVariant>

#include "core/db/connection.h"
#include "sqlbatch.h"

namespace olvex::dbtools {

void fillDemoBaptisms(db::Connection& c, const std::vector<DemoBaptism>& baptisms)
{
    if (baptisms.empty() || c.selectValue(QStringLiteral("SELECT COUNT(*) FROM chrzty")).toInt() > 0)
        return;
    if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM kaplani_parafii")).toInt() == 0) {
        c.execute(QStringLiteral("INSERT INTO kaplani_parafii (kap_id, kap_nazwa, kap_lp, kap_f_aktualny) "
                                 "VALUES (1, 'ks. Józef Ślązak', 10, 1)"));
        c.execute(QStringLiteral("INSERT INTO kaplani_parafii (kap_id, kap_nazwa, kap_lp, kap_f_aktualny) "
                                 "VALUES (2, 'ks. Tomasz Górski', 20, 1)"));
        c.execute(QStringLiteral("SET GENERATOR g_kaplani_parafii TO 2"));
    }
    QVariantList ministers;
    for (const QVariantList& row : c.selectRows(QStringLiteral("SELECT kap_id FROM kaplani_parafii ORDER BY kap_lp")))
        ministers << row[0];
    const QVariant place = c.selectValue(QStringLiteral("SELECT MIN(mch_id) FROM miejsca_chrztu"));
    const QVariant office = c.selectValue(QStringLiteral("SELECT MIN(usc_id) FROM usc"));
    int id = c.selectValue(QStringLiteral("SELECT GEN_ID(g_chrzty, 0) FROM rdb$database")).toInt();
    SqlBatch rows(c, QStringLiteral("chrzty"),
                  QStringLiteral("ch_id ch_rok ch_lp ch_o_id ch_data ch_mch_id ch_kap_id ch_ojciec_o_id ch_matka_o_id "
                                 "ch_och_o_id ch_mch_o_id ch_akturo_nr ch_akturo_dt ch_akturo_usc_id")
                      .split(QLatin1Char(' ')));
    for (const DemoBaptism& b : baptisms) {
        ++id;
        rows.add({id, b.year, b.number, b.child, b.date, place, ministers.value(id % qMax(1, int(ministers.size()))),
                  b.father, b.mother, b.godfather, b.godmother, b.birthActNumber, b.birthActDate, office});
    }
    rows.flush();
    c.execute(QStringLiteral("SET GENERATOR g_chrzty TO %1").arg(id));
}

}  // namespace olvex::dbtools
