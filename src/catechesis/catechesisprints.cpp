/*
 * Sets up the printouts of catechesis: lessons and participants of a group, and the list of
 * premarital catecheses. The group prints share one class and differ only by their entry in a
 * table, which gives the caption, the template, the heading line and the choice of query. Each
 * constructor sets the SQL and the calculated fields and loads the template; SetParameters later
 * fills in the group or the dates. Values that are not columns, such as the group's name and
 * leader, reach the template through frxMainGetValue.
 */
#include "catechesis/catechesisprints.h"

#include <QLabel>

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/text/persontext.h"

namespace olvex {

namespace {

// Keeps the calculated fields below readable, as each of them joins several texts.
QString s(const Dataset& d, const QString& field)
{
    return d.text(field);
}

}  // namespace

// The entries come in pairs, one for first communion and one for confirmation, sharing caption and
// template. The flag is true for the lesson lists and picks the lesson query; the participant
// lists and the grade prints both run the participant query, so a change to its columns touches
// four prints.
const std::vector<TGrpKtchPrintSpec>& GroupPrints()
{
    // Built at the first call and kept for the whole run, so references to its entries stay valid.
    static const std::vector<TGrpKtchPrintSpec> prints{
        {"TprtGrpKtchIkLstLekcji", "Lista lekcji grupy katechetycznej", ":/catechesis/reports/lista_lekcji.xml", true,
         "PRZYGOTOWANIE DO PIERWSZEJ KOMUNII ŚWIĘTEJ"},
        {"TprtGrpKtchBieLstLekcji", "Lista lekcji grupy katechetycznej", ":/catechesis/reports/lista_lekcji.xml", true,
         "PRZYGOTOWANIE DO BIERZMOWANIA"},
        {"TprtGrpKtchIkListaUczestnikow", "Wydruk uproszczonej listy członków grupy katechetycznej",
         ":/catechesis/reports/lista_uczestnikow.xml", false, "PRZYGOTOWANIE DO PIERWSZEJ KOMUNII"},
        {"TprtGrpKtchBieListaUczestnikow", "Wydruk uproszczonej listy członków grupy katechetycznej",
         ":/catechesis/reports/lista_uczestnikow.xml", false, "PRZYGOTOWANIE DO BIERZMOWANIA"},
        {"TprtGrpKtchIkOcenyFrekw", "Wydruk ocen i frekwencji członków grupy katechetycznej",
         ":/catechesis/reports/oceny_frekwencje.xml", false, "PRZYGOTOWANIE DO PIERWSZEJ KOMUNII ŚWIĘTEJ"},
        {"TprtGrpKtchBieOcenyFrekw", "Wydruk ocen i frekwencji członków grupy katechetycznej",
         ":/catechesis/reports/oceny_frekwencje.xml", false, "PRZYGOTOWANIE DO BIERZMOWANIA"},
    };
    return prints;
}

TprtGrpKtch::TprtGrpKtch(const TGrpKtchPrintSpec& spec) : m_spec(spec)
{
    // Captions and heading lines hold Polish letters, so they are decoded as UTF-8; the template
    // paths are plain ASCII, for which Latin-1 is enough.
    setWindowTitle(QString::fromUtf8(spec.caption));
    if (spec.lessons) {
        // The left join keeps a lesson that has no room recorded, with an empty lktch_nazwa.
        // Lessons that start at the same time are ordered by topic.
        qryMain->setSql(QStringList{
            QStringLiteral("SELECT lek_id, lek_temat, lek_gk_id, lek_nauczyciel, lek_lktch_id, lktch_nazwa,"),
            QStringLiteral("  lek_dt_rozp, lek_dt_zak, lek_f_przeprowadzono"),
            QStringLiteral("FROM lekcje LEFT JOIN lokale_katechetyczne ON lek_lktch_id = lktch_id"),
            QStringLiteral("WHERE lek_gk_id = :gk_id"), QStringLiteral("ORDER BY lek_dt_rozp, lek_temat")});
    } else {
        // The left joins keep a participant who has no grade yet; an inner join would drop that
        // person from the simple list as well.
        qryMain->setSql(QStringList{
            QStringLiteral("SELECT uogk_id, uogk_gk_id, uogk_o_id, o_nazwisko, o_imie1, o_imie2, o_data_ur,"),
            QStringLiteral("  o_miejsce_ur, uogk_own_id, own_ocena_slo, uogk_frekwencja_proc, uogk_notatka"),
            QStringLiteral("FROM uczestnictwa_osob_gk"),
            QStringLiteral("  LEFT JOIN osoby ON uogk_o_id = o_id"),
            QStringLiteral("  LEFT JOIN oceny_wyn_nauczania ON uogk_own_id = own_id"),
            QStringLiteral("WHERE uogk_gk_id = :gk_id"), QStringLiteral("ORDER BY o_nazwisko, o_imie1, o_imie2")});
        // In Polish alphabetical order as every list shows it ("Łoś" after "Lis", before
        // "Mazur"), not in the byte order of the code page.
        qryMain->setSort({{QStringLiteral("O_NAZWISKO")}, {QStringLiteral("O_IMIE1")}, {QStringLiteral("O_IMIE2")}});
        // Gives the template surname and first names as one field. It is added only in this
        // branch, because the lesson query has none of the columns it reads.
        qryMain->addCalcField(QStringLiteral("CLC_UCZESTNIK_I"), FieldType::String, {}, 70,
                              [](const Dataset& d) -> QVariant {
                                  return text::SurnameNamesText(s(d, QStringLiteral("O_NAZWISKO")),
                                                                s(d, QStringLiteral("O_IMIE1")),
                                                                s(d, QStringLiteral("O_IMIE2")));
                              });
    }
    LoadTemplate(QString::fromLatin1(spec.templateFile));
    // The group window hands its group over; the command line gives the group's key.
    UseKeyStyle(QStringLiteral("gk_id"));
}

// Hands over the name and leader along with the key, so that SetParameters needs no query of its
// own. An Id of 0 counts there as no group given.
void TprtGrpKtch::SetGroup(const TIdName& group, const QString& leader)
{
    m_group = group;
    m_leader = leader;
    SetKey(group.Id);
}

void TprtGrpKtch::SetParameters(Dataset& query)
{
    // Given only the key (the command line): the group's name and leader from the database.
    if (m_group.Id == 0 && !Key().isNull()) {
        // Uses the connection of the query being prepared, so both read from the same database.
        const QList<QVariantList> rows = query.connection()->selectRows(
            QStringLiteral("SELECT gk_id, gk_nazwa, gk_prowadzacy FROM grupy_katechetyczne WHERE gk_id = :gk_id"),
            {{QStringLiteral("gk_id"), Key()}});
        // A key without a group leaves m_group.Id at 0, and 0 then goes to the main query in place
        // of the key. A group that is found is stored, so a later call skips the lookup.
        if (!rows.isEmpty()) {
            m_group = {rows.first().value(0).toInt(), rows.first().value(1).toString()};
            m_leader = rows.first().value(2).toString();
        }
    }
    // Comes after the lookup, which may only just have filled in the Id.
    query.setParam(QStringLiteral("gk_id"), m_group.Id);
}

bool TprtGrpKtch::frxMainGetValue(const QString& name, QVariant& value)
{
    // Names are compared exactly, including case, so they must match the template's spelling. Any
    // other name goes to the base class, whose answer is returned unchanged.
    if (name == QLatin1String("NazwaGrupy"))
        value = m_group.Name;
    else if (name == QLatin1String("Prowadzacy"))
        value = m_leader;
    else if (name == QLatin1String("Rodzaj"))
        value = QString::fromUtf8(m_spec.kindLine);
    else
        return TbcPrintDlg::frxMainGetValue(name, value);
    // Reached only when one of the three names matched and value has been set.
    return true;
}

// ---------------------------------------------------------------------------------------

TprtWydLstKatechezPSlub::TprtWydLstKatechezPSlub()
{
    setWindowTitle(QStringLiteral("Wydruk listy katechez przedślubnych"));
    UseDateRangeStyle(QStringLiteral("Data rozpoczęcia katechezy"), TDefaultRange::CurrentMonth);
    lblData0->setText(QStringLiteral("Data rozpoczęcia katechezy:"));
    // The table osoby is joined twice, as y through ktps_ony_o_id and as a through ktps_ona_o_id;
    // the prefixed aliases keep the two sets of equal column names apart. Left joins keep an entry
    // where either person is missing. BETWEEN includes both limits and leaves out rows without a
    // start date. Rows come by year and number, not by date.
    qryMain->setSql(QStringList{
        QStringLiteral("SELECT k.*,"),
        QStringLiteral("  y.o_nazwisko AS y_o_nazwisko, y.o_imie1 AS y_o_imie1, y.o_imie2 AS y_o_imie2,"),
        QStringLiteral("  y.o_data_ur AS y_o_data_ur, y.o_a_miejscowosc AS y_o_a_miejscowosc,"),
        QStringLiteral("  y.o_a_ulica AS y_o_a_ulica, y.o_a_nr_domu AS y_o_a_nr_domu, y.o_a_nr_lokalu AS y_o_a_nr_lokalu,"),
        QStringLiteral("  a.o_nazwisko AS a_o_nazwisko, a.o_imie1 AS a_o_imie1, a.o_imie2 AS a_o_imie2,"),
        QStringLiteral("  a.o_data_ur AS a_o_data_ur, a.o_a_miejscowosc AS a_o_a_miejscowosc,"),
        QStringLiteral("  a.o_a_ulica AS a_o_a_ulica, a.o_a_nr_domu AS a_o_a_nr_domu, a.o_a_nr_lokalu AS a_o_a_nr_lokalu"),
        QStringLiteral("FROM katechezy_pslub k"),
        QStringLiteral("  LEFT JOIN osoby y ON ktps_ony_o_id = y.o_id"),
        QStringLiteral("  LEFT JOIN osoby a ON ktps_ona_o_id = a.o_id"),
        QStringLiteral("WHERE ktps_dt_poczatku BETWEEN :data0 AND :data1"),
        QStringLiteral("ORDER BY ktps_rok, ktps_lp")});
    // Makes the same two fields for both persons. For Y the prefix is Y_O_, so CLC_NY reads
    // Y_O_NAZWISKO and CLC_ADR_NY reads Y_O_A_ULICA; for A they are CLC_NA and CLC_ADR_NA. The
    // prefixes have to match the aliases in the SQL above.
    for (const char* who : {"Y", "A"}) {
        const QString p = QString::fromLatin1(who) + QStringLiteral("_O_");
        // The prefix is captured by value, because the function is called long after this pass of
        // the loop has ended.
        qryMain->addCalcField(QStringLiteral("CLC_N") + QString::fromLatin1(who), FieldType::String, {}, 68,
                              [p](const Dataset& d) -> QVariant {
                                  return text::SurnameNamesText(s(d, p + QStringLiteral("NAZWISKO")),
                                                                s(d, p + QStringLiteral("IMIE1")),
                                                                s(d, p + QStringLiteral("IMIE2")));
                              });
        // The address is composed from locality, street, house and flat number, each read under
        // the same person's prefix.
        qryMain->addCalcField(QStringLiteral("CLC_ADR_N") + QString::fromLatin1(who), FieldType::String, {}, 128,
                              [p](const Dataset& d) -> QVariant {
                                  return text::LocalityAddress(s(d, p + QStringLiteral("A_MIEJSCOWOSC")),
                                                               s(d, p + QStringLiteral("A_ULICA")),
                                                               s(d, p + QStringLiteral("A_NR_DOMU")),
                                                               s(d, p + QStringLiteral("A_NR_LOKALU")));
                              });
    }
    LoadTemplate(QStringLiteral(":/catechesis/reports/katechezy_pslub.xml"));
}

void TprtWydLstKatechezPSlub::SetParameters(Dataset& query)
{
    // The lower limit goes first: BETWEEN finds nothing when data0 is later than data1.
    query.setParam(QStringLiteral("data0"), Data0());
    query.setParam(QStringLiteral("data1"), Data1());
}

}  // namespace olvex
