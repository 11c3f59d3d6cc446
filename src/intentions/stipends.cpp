/*
 * Builds the SQL texts that account for Mass offerings per celebrant and day, and names the
 * resulting codes. StipendRowsSql numbers a celebrant's offerings and Masses of each day in an
 * inner query and turns the two numbers into a TStipend code in the outer one; StipendAccountSql
 * wraps that text and sums it per celebrant. Nothing is run here: the caller has to bind :data0
 * and :data1 in either text.
 */
#include "intentions/stipends.h"

namespace olvex {

namespace {

// Who said the Mass: the parish priest recorded as celebrant, else the visitor, else the
// priest planned (a Mass not yet said).
const char* kCelebrantKey =
    "CASE WHEN int_odpr_fakt_kap_id IS NOT NULL THEN 'k' || int_odpr_fakt_kap_id"
    " WHEN TRIM(COALESCE(int_odpr_goscinnie, '')) <> '' THEN 'g' || TRIM(int_odpr_goscinnie)"
    " WHEN int_odpr_plan_kap_id IS NOT NULL THEN 'k' || int_odpr_plan_kap_id ELSE '' END";
// The tests must stay the same and in the same order as in kCelebrantKey, or a row would count for
// one person under another's name.
const char* kCelebrantName =
    "CASE WHEN int_odpr_fakt_kap_id IS NOT NULL THEN f.kap_nazwa"
    " WHEN TRIM(COALESCE(int_odpr_goscinnie, '')) <> '' THEN TRIM(int_odpr_goscinnie)"
    " WHEN int_odpr_plan_kap_id IS NOT NULL THEN p.kap_nazwa ELSE '(bez celebransa)' END";

}  // namespace

QString StipendName(int stipend)
{
    switch (static_cast<TStipend>(stipend)) {
    case TStipend::Bination:
        return QStringLiteral("binacja");
    case TStipend::Trination:
        return QStringLiteral("trynacja");
    case TStipend::PassedOn:
        return QStringLiteral("przekazana");
    case TStipend::SameMass:
        return QStringLiteral("ofiara do przekazania");
    default:
        return {};
    }
}

QString StipendRowsSql()
{
    const QString key = QString::fromLatin1(kCelebrantKey);
    const QString day = QStringLiteral("CAST(int_dt_odprawienia AS DATE)");
    const QString said = QStringLiteral("CASE WHEN int_przek_komu IS NULL THEN 1 ELSE 0 END");
    const QString withOffering = QStringLiteral("CASE WHEN int_przek_komu IS NULL AND int_ofiara > 0 THEN 1 ELSE 0 END");
    // Rows without an offering are numbered apart, so they use up no ofiara_nr. For 7:00 without
    // one, 9:00 with 50 and 18:00 with 60, ofiara_nr is null, 1, 2 and msza_nr 1, 2, 3: codes 0,
    // 1, 3. DENSE_RANK gives intentions of one time the same Mass number.
    return QStringLiteral(
               "SELECT c.*, CASE"
               " WHEN c.int_przek_komu IS NOT NULL THEN 4"
               " WHEN c.ofiara_nr = 1 THEN 1"
               " WHEN c.ofiara_nr > 1 AND c.msza_nr >= 3 THEN 3"
               " WHEN c.ofiara_nr > 1 AND c.msza_nr = 2 THEN 2"
               " WHEN c.ofiara_nr > 1 THEN 5"
               " ELSE 0 END AS int_rozliczenie\n"
               "FROM (SELECT int_id, int_dt_odprawienia, int_kp_id, int_ofiara, int_przek_komu, int_f_zbiorowa,"
               " int_f_pro_populo, %1 AS cel_klucz, %2 AS cel_nazwa,\n"
               "  CASE WHEN %5 = 1 THEN ROW_NUMBER() OVER (PARTITION BY %1, %3, %5"
               " ORDER BY int_dt_odprawienia, int_id) END AS ofiara_nr,\n"
               "  CASE WHEN %4 = 1 THEN DENSE_RANK() OVER (PARTITION BY %1, %3, %4"
               " ORDER BY int_dt_odprawienia) END AS msza_nr\n"
               " FROM intencje\n"
               "  LEFT OUTER JOIN kaplani_parafii p ON int_odpr_plan_kap_id = p.kap_id\n"
               "  LEFT OUTER JOIN kaplani_parafii f ON int_odpr_fakt_kap_id = f.kap_id\n"
               " WHERE CAST( int_dt_odprawienia AS DATE ) BETWEEN :data0 AND :data1) c")
        .arg(key, QString::fromLatin1(kCelebrantName), day, said, withOffering);
}

QString StipendAccountSql()
{
    // That day adds 50 to wlasne and 60 to do_przekazania. Grouping by the key as well keeps two
    // celebrants of the same name apart.
    return QStringLiteral(
               "SELECT r.cel_nazwa,\n"
               "  COUNT(DISTINCT CASE WHEN r.int_przek_komu IS NULL THEN r.int_dt_odprawienia END) AS msze,\n"
               "  SUM(CASE WHEN r.int_przek_komu IS NULL AND r.int_ofiara > 0 THEN 1 ELSE 0 END) AS z_ofiara,\n"
               "  SUM(CASE WHEN r.int_rozliczenie = 1 THEN r.int_ofiara ELSE 0 END) AS wlasne,\n"
               "  SUM(CASE WHEN r.int_rozliczenie IN (2, 3, 5) THEN 1 ELSE 0 END) AS binacje,\n"
               "  SUM(CASE WHEN r.int_rozliczenie IN (2, 3, 5) THEN r.int_ofiara ELSE 0 END) AS do_przekazania,\n"
               "  SUM(CASE WHEN r.int_rozliczenie = 4 THEN 1 ELSE 0 END) AS przekazane,\n"
               "  SUM(CASE WHEN r.int_rozliczenie = 4 THEN COALESCE(r.int_ofiara, 0) ELSE 0 END) AS przekazane_suma\n"
               "FROM (%1) r\n"
               "GROUP BY r.cel_klucz, r.cel_nazwa\n"
               "ORDER BY r.cel_nazwa")
        .arg(StipendRowsSql());
}

}  // namespace olvex
