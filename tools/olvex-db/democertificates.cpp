/*
 * Issues certificates for the ten newest baptism entries through the database procedure wsw_wydaj,
 * so the people, baptisms and priests must be filled in first.
 */
#include "democertificates.h"

#include "core/db/connection.h"

namespace olvex::dbtools {

void fillDemoCertificates(db::Connection& c)
{
    const QVariant priest = c.selectValue(QStringLiteral("SELECT FIRST 1 kap_id FROM kaplani_parafii ORDER BY kap_id"));
    const QList<QVariantList> baptisms = c.selectRows(QStringLiteral(
        "SELECT FIRST 10 ch.ch_id, ch.ch_o_id, TRIM(COALESCE(o.o_imie1, '') || ' ' || o.o_nazwisko) FROM chrzty ch "
        "JOIN osoby o ON o.o_id = ch.ch_o_id ORDER BY ch.ch_data DESC, ch.ch_id DESC"));
    // The procedure is called through SELECT, so selectRows is what runs it. The id it returns is
    // not needed here and is dropped.
    for (const QVariantList& b : baptisms)
        c.selectRows(QStringLiteral("SELECT id FROM wsw_wydaj (1, 'chrzty', :wpis, :o, :osoba, NULL, "
                                    "'do zawarcia małżeństwa', :kap, NULL, 'olvex-db', NULL)"),
                     {{QStringLiteral("wpis"), b[0]},
                      {QStringLiteral("o"), b[1]},
                      {QStringLiteral("osoba"), b[2]},
                      {QStringLiteral("kap"), priest}});
}

}  // namespace olvex::dbtools
