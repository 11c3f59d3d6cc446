/*
 * Builds the cemetery's printouts, which differ in SQL, template and the way their parameter is
 * asked for. Each factory function puts its query together from shared column and join fragments
 * and hands it to TprtCmentarz, which adds the calculated fields the templates print. The
 * fragments depend on fixed table aliases, above all g for the grave, so a query using them has to
 * name its tables the same way. The fees of a grave stay out of the joins and are fetched as ready
 * text when a template asks for them.
 */
#include "cemetery/cemeteryprints.h"

#include "cemetery/dmgroby.h"
#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/records/records.h"
#include "core/text/formats.h"
#include "core/text/money.h"
#include "core/text/persontext.h"

namespace olvex {

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

QString s(const Dataset& d, const char* field)
{
    return d.text(QString::fromLatin1(field));
}

// The holder's names, address and the grave's state and place, for every print of graves.
void addGraveFields(Dataset* q)
{
    q->addCalcField(QStringLiteral("CLC_DYSPONENT"), FieldType::String, {}, 66, [](const Dataset& d) -> QVariant {
        return text::SurnameNamesText(s(d, "DYSP_NAZWISKO"), s(d, "DYSP_IMIE1"), s(d, "DYSP_IMIE2"));
    });
    q->addCalcField(QStringLiteral("CLC_DYSPONENT2"), FieldType::String, {}, 66, [](const Dataset& d) -> QVariant {
        return text::SurnameNamesText(s(d, "DYSP2_NAZWISKO"), s(d, "DYSP2_IMIE1"), s(d, "DYSP2_IMIE2"));
    });
    q->addCalcField(QStringLiteral("CLC_ADRES"), FieldType::String, {}, 160, [](const Dataset& d) -> QVariant {
        // An address part linked to the parish's own lists takes its name from there; without the
        // link the text typed for the person is printed. Locality and street are decided
        // separately, so one may be linked and the other typed.
        const QString locality = d.isNull(QStringLiteral("DYSP_MPRF_ID")) ? s(d, "DYSP_MIEJSCOWOSC") : s(d, "DYSP_MPRF_NAZWA");
        const QString street = d.isNull(QStringLiteral("DYSP_UMP_ID")) ? s(d, "DYSP_ULICA") : s(d, "DYSP_UMP_NAZWA");
        QString address = text::LocalityAddress(locality, street, s(d, "DYSP_NR_DOMU"), s(d, "DYSP_NR_LOKALU"));
        // Joining with a space and trimming leaves no stray gap when the code or the post office
        // is missing. With both missing the comma is dropped too.
        const QString post = text::Trimmed(s(d, "DYSP_KOD_POCZTOWY") + u' ' + s(d, "DYSP_POCZTA"));
        if (!post.isEmpty())
            address += QStringLiteral(", ") + post;
        return address;
    });
    q->addCalcField(QStringLiteral("CLC_STAN"), FieldType::String, {}, 16,
                    [](const Dataset& d) -> QVariant { return StanGrobuText(d.value(QStringLiteral("GRB_STAN"))); });
    q->addCalcField(QStringLiteral("CLC_KWATERA"), FieldType::String, {}, 160, [](const Dataset& d) -> QVariant {
        return u("%1 – kwatera %2").arg(s(d, "MPZ_OKRESLENIE"), s(d, "GRB_KWATERA"));
    });
    q->addCalcField(QStringLiteral("CLC_MIEJSCE"), FieldType::String, {}, 200,
                    [](const Dataset& d) -> QVariant { return TdmfGroby::GravePlaceText(d); });
    q->addCalcField(QStringLiteral("CLC_POCHOWANY"), FieldType::String, {}, 130, [](const Dataset& d) -> QVariant {
        // The link to a death entry decides the source: with it the names come from the person in
        // that entry, without it from the burial's own typed columns. A grave row without a burial
        // has no link either and takes the second way with empty names.
        if (!d.isNull(QStringLiteral("PCH_ZGN_ID")))
            return text::SurnameNamesText(s(d, "ZM_NAZWISKO"), s(d, "ZM_IMIE1"), s(d, "ZM_IMIE2"));
        return text::SurnameFirstNameText(s(d, "PCH_NAZWISKO"), s(d, "PCH_IMIONA"));
    });
    q->addCalcField(QStringLiteral("CLC_EKSHUMACJA"), FieldType::String, {}, 200, [](const Dataset& d) -> QVariant {
        if (d.isNull(QStringLiteral("PCH_DT_EKSHUMACJI")))
            return {};
        QString text = u("ekshumowany %1").arg(d.value(QStringLiteral("PCH_DT_EKSHUMACJI")).toDate().toString(QStringLiteral("yyyy-MM-dd")));
        if (!s(d, "PCH_PRZENIESIONY_DO").isEmpty())
            text += u(", przeniesiony do: ") + s(d, "PCH_PRZENIESIONY_DO");
        return text;
    });
}

// The columns end without a comma, so a caller that selects more has to add one first. They read
// aliases which kHolderJoins defines, and the two must change together. The last paid day is a
// subquery rather than a join, because a join would repeat the grave for each of its fees; it is
// null when no fee was ever paid.
const char* const kHolderColumns =
    "  d1.o_nazwisko AS dysp_nazwisko, d1.o_imie1 AS dysp_imie1, d1.o_imie2 AS dysp_imie2,\n"
    "  d1.o_a_mprf_id AS dysp_mprf_id, d1.o_a_miejscowosc AS dysp_miejscowosc, m1.mprf_nazwa AS dysp_mprf_nazwa,\n"
    "  d1.o_a_ump_id AS dysp_ump_id, d1.o_a_ulica AS dysp_ulica, u1.ump_nazwa AS dysp_ump_nazwa,\n"
    "  d1.o_a_nr_domu AS dysp_nr_domu, d1.o_a_nr_lokalu AS dysp_nr_lokalu, d1.o_a_kod_pocztowy AS dysp_kod_pocztowy,\n"
    "  d1.o_a_poczta AS dysp_poczta,\n"
    "  d2.o_nazwisko AS dysp2_nazwisko, d2.o_imie1 AS dysp2_imie1, d2.o_imie2 AS dysp2_imie2,\n"
    "  (SELECT MAX(ozg_do) FROM oplaty_za_groby WHERE ozg_grb_id = g.grb_id) AS grb_oplacony_do\n";

// Outer joins keep a grave on the print when it has no holder, no kind or no linked address. The
// text starts after a FROM that already names groby as g.
const char* const kHolderJoins =
    "  LEFT OUTER JOIN miejsca_spocz_zm ON g.grb_mpz_id = mpz_id\n"
    "  LEFT OUTER JOIN rodzaje_grobow ON g.grb_rgb_id = rgb_id\n"
    "  LEFT OUTER JOIN osoby d1 ON g.grb_dysp_o_id = d1.o_id\n"
    "  LEFT OUTER JOIN miejscowosci_parafii m1 ON d1.o_a_mprf_id = m1.mprf_id\n"
    "  LEFT OUTER JOIN ulice_miejscow_paraf u1 ON d1.o_a_ump_id = u1.ump_id\n"
    "  LEFT OUTER JOIN osoby d2 ON g.grb_dysp2_o_id = d2.o_id\n";

// One line per fee, oldest period first, for example "2004-05-01 – 2024-04-30: …, pokwitowanie nr
// 3/2004". The indexes into r follow the order of the selected columns.
QString feesText(const QVariant& graveId)
{
    QStringList lines;
    for (const QVariantList& r : cnMain().selectRows(
             QStringLiteral("SELECT ozg_od, ozg_do, ozg_kwota, ozg_dt_wplaty, ozg_nr, ozg_rok FROM oplaty_za_groby"
                            " WHERE ozg_grb_id = :id ORDER BY ozg_od"),
             {{QStringLiteral("id"), graveId}}))
        lines << u("%1 – %2: %3 zł, wpłacono %4, pokwitowanie nr %5/%6")
                     .arg(r[0].toDate().toString(QStringLiteral("yyyy-MM-dd")), r[1].toDate().toString(QStringLiteral("yyyy-MM-dd")),
                          MoneyText(r[2]), r[3].toDate().toString(QStringLiteral("yyyy-MM-dd")), r[4].toString(),
                          r[5].toString());
    return lines.isEmpty() ? u("brak opłat") : lines.join(u'\n');
}

}  // namespace

// The text ends with a line break, so callers append WHERE or ORDER BY directly. Exhumed persons
// are included, since nothing here tests the exhumation date.
QString GraveBurialsSelect()
{
    return QStringLiteral("SELECT g.*, mpz_okreslenie, rgb_nazwa,\n") + QString::fromLatin1(kHolderColumns) +
           QStringLiteral(",\n  p.*, z.zgn_rok, z.zgn_lp, zo.o_nazwisko AS zm_nazwisko, zo.o_imie1 AS zm_imie1,"
                          " zo.o_imie2 AS zm_imie2\n"
                          "FROM groby g\n") +
           QString::fromLatin1(kHolderJoins) +
           QStringLiteral("  LEFT OUTER JOIN pochowani p ON p.pch_grb_id = g.grb_id\n"
                          "  LEFT OUTER JOIN zgony z ON p.pch_zgn_id = z.zgn_id\n"
                          "  LEFT OUTER JOIN osoby zo ON z.zgn_o_id = zo.o_id\n");
}

TprtCmentarz::TprtCmentarz(const QString& caption, const QString& sql, const QString& templateFile)
{
    setWindowTitle(caption);
    qryMain->setSql(sql);
    addGraveFields(qryMain);
    LoadTemplate(templateFile);
}

bool TprtCmentarz::frxMainGetValue(const QString& name, QVariant& value)
{
    // Fetched by a query of its own: the main query has one row per burial, and joining the fees
    // would multiply those rows. Key() is read as a grave's id, which is what the grave card
    // supplies.
    if (name == QLatin1String("Oplaty") && ParamStyle() == TPrintParams::Key) {
        value = feesText(Key());
        return true;
    }
    return TbcPrintDlg::frxMainGetValue(name, value);
}

namespace {

TbcPrintDlg* kartaGrobu()
{
    // The name given to UseKeyStyle has to match the :grb_id parameter in the SQL. Burials of the
    // same day are put in a fixed order by their id.
    auto* w = new TprtCmentarz(u("Wydruk karty grobu"),
                               GraveBurialsSelect() + QStringLiteral("WHERE g.grb_id = :grb_id\n"
                                                                     "ORDER BY p.pch_dt_pochowania, p.pch_id"),
                               QStringLiteral(":/cemetery/reports/karta_grobu.xml"));
    w->UseKeyStyle(QStringLiteral("grb_id"));
    return w;
}

TbcPrintDlg* ksiegaCmentarna()
{
    return new TprtCmentarz(u("Wydruk księgi cmentarnej"),
                            GraveBurialsSelect() + QStringLiteral("ORDER BY mpz_okreslenie, g.grb_kwatera, g.grb_rzad, "
                                                                  "g.grb_numer, p.pch_dt_pochowania, p.pch_id"),
                            QStringLiteral(":/cemetery/reports/ksiega_cmentarna.xml"));
}

TbcPrintDlg* grobyDoPrzedluzenia()
{
    // A grave whose last paid day falls in the year; a later renewal takes it off the list.
    auto* w = new TprtCmentarz(
        u("Wydruk grobów do przedłużenia opłaty"),
        QStringLiteral("SELECT * FROM (\nSELECT g.*, mpz_okreslenie, rgb_nazwa,\n") + QString::fromLatin1(kHolderColumns) +
            QStringLiteral("FROM groby g\n") + QString::fromLatin1(kHolderJoins) +
            QStringLiteral(") w\nWHERE w.grb_stan IN (1, 2, 3) AND EXTRACT(YEAR FROM w.grb_oplacony_do) = :rok\n"
                           "ORDER BY w.grb_oplacony_do, w.mpz_okreslenie, w.grb_kwatera, w.grb_rzad, w.grb_numer"),
        QStringLiteral(":/cemetery/reports/groby_do_przedluzenia.xml"));
    // The years are drawn from the last paid day of each grave, the same maximum the main query
    // compares with :rok.
    w->UseYearStyle(u("Opłata wygasa w roku:"), QStringLiteral("EXTRACT(YEAR FROM ostatni_dzien)"),
                    QStringLiteral("(SELECT MAX(ozg_do) AS ostatni_dzien FROM oplaty_za_groby GROUP BY ozg_grb_id) ostatnie"));
    return w;
}

TbcPrintDlg* pokwitowanie()
{
    auto* w = new TprtCmentarz(
        u("Wydruk pokwitowania opłaty za grób"),
        QStringLiteral("SELECT f.*, g.*, mpz_okreslenie, rgb_nazwa,\n") + QString::fromLatin1(kHolderColumns) +
            QStringLiteral(",\n  wp.o_nazwisko AS wpl_nazwisko, wp.o_imie1 AS wpl_imie1, wp.o_imie2 AS wpl_imie2\n"
                           "FROM oplaty_za_groby f\n  JOIN groby g ON f.ozg_grb_id = g.grb_id\n") +
            QString::fromLatin1(kHolderJoins) +
            QStringLiteral("  LEFT OUTER JOIN osoby wp ON f.ozg_wplacajacy_o_id = wp.o_id\nWHERE f.ozg_id = :ozg_id"),
        QStringLiteral(":/cemetery/reports/pokwitowanie_oplaty.xml"));
    // Added here and not with the shared fields, because only this query joins the payer, who may
    // be someone other than the holder.
    w->qryMain->addCalcField(QStringLiteral("CLC_WPLACAJACY"), FieldType::String, {}, 66, [](const Dataset& d) -> QVariant {
        return text::SurnameNamesText(s(d, "WPL_NAZWISKO"), s(d, "WPL_IMIE1"), s(d, "WPL_IMIE2"));
    });
    w->UseKeyStyle(QStringLiteral("ozg_id"));
    return w;
}

}  // namespace

void RegisterCemeteryPrints()
{
    RegisterPrintForm(QStringLiteral("TprtKartaGrobu"), kartaGrobu);
    RegisterPrintForm(QStringLiteral("TprtKsiegaCmentarna"), ksiegaCmentarna);
    RegisterPrintForm(QStringLiteral("TprtGrobyDoPrzedluzenia"), grobyDoPrzedluzenia);
    RegisterPrintForm(QStringLiteral("TprtPokwitowanieOplaty"), pokwitowanie);
}

}  // namespace olvex
