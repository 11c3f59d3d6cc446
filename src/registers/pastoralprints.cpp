/*
 * Builds the print windows for confirmations, banns and First Communions. The prints of one
 * register share a select builder, which takes the finished WHERE clause, and then differ in that
 * clause and in their calculated fields. Each calculated field carries its own rule, which reads
 * the record and returns a value. The First Communion window serves several lists: the TPKomList
 * value given to the constructor picks the filter and the rule of the third column, and is kept so
 * that frxMainGetValue can later supply the matching headings. As elsewhere, the SQL parameters
 * must suit the style chosen, :rok for a year and :data0 with :data1 for a range.
 */
#include "registers/pastoralprints.h"

#include "core/dataset/dataset.h"
#include "core/text/persontext.h"
#include "dict/places.h"
#include "registers/dmzapowiedzi.h"
#include "registers/personnames.h"

namespace olvex {

namespace {

QString s(const Dataset& d, const QString& field)
{
    return d.text(field);
}

// A null column gives a null QDate, which the rules below pass on as it is.
QDate date(const Dataset& d, const QString& field)
{
    return d.value(field).toDate();
}

// The prefix has to match the aliases of the query, such as "B_" for b_o_nazwisko. First Communion
// passes an empty one, because its query selects the person's columns without aliases.
QString names(const Dataset& d, const QString& prefix, bool surnameFirst)
{
    return PersonNames(d, prefix, surnameFirst);
}

// The columns of a person of a print's query: alias.o_x AS alias_o_x.
QString personColumns(const char* alias, const char* columns)
{
    // The names must be parted by exactly one space: a second space would make split return an
    // empty name and put a broken column into the SQL. Alias b with "o_imie1 o_imie2" gives
    // "b.o_imie1 AS b_o_imie1, b.o_imie2 AS b_o_imie2", with no comma at the end, so callers add
    // their own.
    QStringList out;
    for (const QString& c : QString::fromLatin1(columns).split(QLatin1Char(' ')))
        out << QStringLiteral("%1.%2 AS %1_%2").arg(QLatin1String(alias), c);
    return out.join(QStringLiteral(", "));
}

// A calculated text field of a print, with its rule.
void calc(Dataset* q, const char* name, CalcRule rule)
{
    // The rule arrives by value and is not used again here, so it is moved on instead of copied.
    q->addCalcField(QString::fromLatin1(name), FieldType::String, {}, 0, std::move(rule));
}

// The confirmation prints read the confirmed ("b") with the baptism parish ("pch") and the
// witness ("s").
QStringList confirmationSelect(const QString& where)
{
    // The caller's text must include the word WHERE, as it is set unchanged between the joins and
    // the ORDER BY. The confirmed person and the witness both come from osoby and are told apart
    // by the aliases b and s. The parish join uses b and so has to follow it. An act without a
    // witness still gives a row.
    return {QStringLiteral("SELECT bierzmowania.*, ") +
                personColumns("b", "o_nazwisko o_imie1 o_imie2 o_data_ur o_miejsce_ur o_chrzest_nr o_chrzest_data") +
                QStringLiteral(","),
            QStringLiteral("  pch.p_miejscowosc AS pch_p_miejscowosc, pch.p_wezwanie AS pch_p_wezwanie, ") +
                personColumns("s", "o_nazwisko o_imie1 o_imie2"),
            QStringLiteral("FROM bierzmowania"),
            QStringLiteral("  LEFT OUTER JOIN osoby b ON bie_o_id = b.o_id"),
            QStringLiteral("  LEFT OUTER JOIN parafie pch ON b.o_chrzest_p_id = pch.p_id"),
            QStringLiteral("  LEFT OUTER JOIN osoby s ON bie_swiadek_o_id = s.o_id"),
            where,
            QStringLiteral("ORDER BY bie_rok, bie_lp")};
}

// Both confirmation prints hand this function over directly as a rule, which is why it returns a
// QVariant. It relies on the aliases pch_ and b_ that confirmationSelect makes.
QVariant baptismParish(const Dataset& d)
{
    return text::BaptismParishText(s(d, QStringLiteral("PCH_P_MIEJSCOWOSC")), s(d, QStringLiteral("PCH_P_WEZWANIE")),
                                   date(d, QStringLiteral("B_O_CHRZEST_DATA")));
}

// The banns prints read the groom ("y") and the bride ("a") with their parishes and civil
// statuses as the entry keeps them.
QStringList bannsSelect(const QString& where)
{
    // One list serves both persons, so a column added here is read for groom and bride alike. The
    // two literals are joined by the compiler; the space ending the first keeps o_matka_imie1 and
    // o_a_miejscowosc apart.
    const char* person = "o_nazwisko o_imie1 o_imie2 o_data_ur o_miejsce_ur o_ojciec_imie o_matka_imie1 "
                         "o_a_miejscowosc o_a_ulica o_a_nr_domu o_a_nr_lokalu";
    // The joins come from the banns data module, so the aliases y, a, py, pa, scy and sca used
    // here must be those its FromClause defines. A change of alias there breaks this query only
    // when it runs.
    return QStringList{QStringLiteral("SELECT zapowiedzi.*, ") + personColumns("y", person) + QStringLiteral(", ") +
                personColumns("a", person) + QStringLiteral(","),
            QStringLiteral("  py.p_miejscowosc AS py_p_miejscowosc, pa.p_miejscowosc AS pa_p_miejscowosc,"),
            QStringLiteral("  scy.stc_nazwa AS scy_stc_nazwa, sca.stc_nazwa AS sca_stc_nazwa, usc_nazwa")}
           + TdmfKZapowiedzi::FromClause() + QStringList{where, QStringLiteral("ORDER BY zap_rok, zap_lp")};
}

}  // namespace

TprtRocznikKsBie::TprtRocznikKsBie()
{
    setWindowTitle(QStringLiteral("Wydruk rocznika Księgi Bierzmowanych"));
    UseYearStyle(QStringLiteral("Rocznik Księgi Bierzmowanych:"), QStringLiteral("bie_rok"),
                 QStringLiteral("bierzmowania"));
    qryMain->setSql(confirmationSelect(QStringLiteral("WHERE bie_rok = :rok")));
    // The last argument false asks for the surname after the first names; the short list below
    // passes true.
    calc(qryMain, "CLC_BIERZMOWANY", [](const Dataset& d) -> QVariant { return names(d, QStringLiteral("B_"), false); });
    calc(qryMain, "CLC_SWIADEK", [](const Dataset& d) -> QVariant { return names(d, QStringLiteral("S_"), false); });
    calc(qryMain, "CLC_CHR_DT_MCE", baptismParish);
    LoadTemplate(QStringLiteral(":/registers/reports/rocznik_ks_bie.xml"));
}

TprtSkrWykazAktowBie::TprtSkrWykazAktowBie()
{
    setWindowTitle(QStringLiteral("Wydruk skróconego wykazu aktów"));
    UseDateRangeStyle(QStringLiteral("Data wpisu do księgi"), TDefaultRange::CurrentMonth);
    // By the day the act was entered in the register, not the day of the confirmation.
    qryMain->setSql(confirmationSelect(QStringLiteral("WHERE bie_dt_wpisu BETWEEN :data0 AND :data1")));
    // This field has a name of its own, with _I at the end, because it puts the surname first,
    // unlike CLC_BIERZMOWANY in the yearbook.
    calc(qryMain, "CLC_BIERZMOWANY_I", [](const Dataset& d) -> QVariant { return names(d, QStringLiteral("B_"), true); });
    calc(qryMain, "CLC_CHR_DT_MCE", baptismParish);
    LoadTemplate(QStringLiteral(":/registers/reports/skr_wykaz_aktow_bie.xml"));
}

TprtSkrWykazAktowZapo::TprtSkrWykazAktowZapo()
{
    setWindowTitle(QStringLiteral("Wydruk skróconego wykazu aktów"));
    UseDateRangeStyle(QStringLiteral("Data wpisu do księgi"), TDefaultRange::CurrentMonth);
    // By the day the banns were entered in the register, not the wedding day.
    qryMain->setSql(bannsSelect(QStringLiteral("WHERE zap_dt BETWEEN :data0 AND :data1")));
    // The prefixes follow the aliases y and a of bannsSelect. The surname leads here, while the
    // showcase print passes false for the same persons.
    calc(qryMain, "CLC_NY", [](const Dataset& d) -> QVariant { return names(d, QStringLiteral("Y_"), true); });
    calc(qryMain, "CLC_NA", [](const Dataset& d) -> QVariant { return names(d, QStringLiteral("A_"), true); });
    LoadTemplate(QStringLiteral(":/registers/reports/skr_wykaz_aktow_zapo.xml"));
}

TprtZapoGablota::TprtZapoGablota()
{
    setWindowTitle(QStringLiteral("Wydruk ogłoszeń zapowiedzi do gabloty"));
    UseDateRangeStyle(QStringLiteral("Data wpisu do księgi"), TDefaultRange::CurrentMonth);
    // Only banns marked 0 are taken; an act whose flag is null fails the comparison and is left
    // out as well. Both conditions must hold, so an unannounced act from outside the range is not
    // printed either.
    qryMain->setSql(bannsSelect(QStringLiteral("WHERE zap_f_ogloszono = 0 AND zap_dt BETWEEN :data0 AND :data1")));
    for (const char* who : {"Y", "A"}) {
        // Each pass adds four fields. "Y" reads columns starting with Y_ and fills CLC_NY,
        // CLC_NY_DT_MCE_UR, CLC_NY_ADR and CLC_NY_RODZICE; "A" does the same under CLC_NA.
        const QString p = QString::fromLatin1(who) + QStringLiteral("_");
        const QString clc = QStringLiteral("CLC_N") + QLatin1String(who);
        // The prefix is captured by copy because the rule is called after this loop and the
        // constructor have ended; a reference would dangle. The name is built at run time, so
        // calc, which takes a literal, is not used here.
        qryMain->addCalcField(clc, FieldType::String, {}, 0,
                              [p](const Dataset& d) -> QVariant { return names(d, p, false); });
        qryMain->addCalcField(clc + QStringLiteral("_DT_MCE_UR"), FieldType::String, {}, 0,
                              [p](const Dataset& d) -> QVariant {
                                  return text::DateAndPlace(s(d, p + QStringLiteral("O_MIEJSCE_UR")),
                                                            date(d, p + QStringLiteral("O_DATA_UR")));
                              });
        // The address is read from the person's columns, not from the banns act.
        qryMain->addCalcField(clc + QStringLiteral("_ADR"), FieldType::String, {}, 0, [p](const Dataset& d) -> QVariant {
            return text::LocalityAddress(s(d, p + QStringLiteral("O_A_MIEJSCOWOSC")), s(d, p + QStringLiteral("O_A_ULICA")),
                                         s(d, p + QStringLiteral("O_A_NR_DOMU")), s(d, p + QStringLiteral("O_A_NR_LOKALU")));
        });
        // The parents appear by first name only; bannsSelect does not fetch their surnames.
        qryMain->addCalcField(clc + QStringLiteral("_RODZICE"), FieldType::String, {}, 0,
                              [p](const Dataset& d) -> QVariant {
                                  return text::JoinWithAnd(s(d, p + QStringLiteral("O_OJCIEC_IMIE")),
                                                           s(d, p + QStringLiteral("O_MATKA_IMIE1")));
                              });
    }
    LoadTemplate(QStringLiteral(":/registers/reports/zapo_gablota.xml"));
}

// ---------------------------------------------------------------------------------------

namespace {

// One row of this type describes one First Communion list. The members point to string literals,
// which live as long as the program. Texts with Polish letters are read as UTF-8, the filter as
// Latin-1.
struct PKomListDecl {
    const char* caption;
    // A condition has to begin with a space and AND, because it is appended straight after "WHERE
    // pkm_rok = :rok".
    const char* filter;      // added to the year's condition
    const char* titleLine;   // under the register's name and year on the title page
    const char* numberHead;  // the heading of the act number
    const char* columnHead;  // the heading of the third column
};

const PKomListDecl& declOf(TPKomList list)
{
    // The rows stand in the order of the TPKomList values, since the value itself is the index. A
    // new list needs its row at the matching place, and a value must lie between 0 and 2.
    static const PKomListDecl lists[] = {
        {"Lista dzieci przystępujących do I Komunii św.", "", "Dzieci przystępujące do Pierwszej Komunii świętej",
         "Nr aktu", "Metryka chrztu"},
        {"Lista dzieci przygotowanych do I Komunii św.", " AND pkm_f_przygotowany = 1",
         "Dzieci przygotowane do Pierwszej Komunii świętej", "Nr aktu", "Metryka chrztu"},
        {"Lista dzieci, które przystąpiły do I Komunii św.", " AND pkm_f_przyjal = 1",
         "Dzieci, które przystąpiły\ndo Pierwszej Komunii świętej", "Nr\naktu", "Data\nI Komunii św."},
    };
    return lists[static_cast<int>(list)];
}

}  // namespace

TprtRocznikPKom::TprtRocznikPKom(TPKomList list) : m_list(list)
{
    const PKomListDecl& decl = declOf(list);
    setWindowTitle(QString::fromUtf8(decl.caption));
    UseYearStyle(QStringLiteral("Rocznik Księgi Pierwszych Komunii:"), QStringLiteral("pkm_rok"),
                 QStringLiteral("pierwsze_komunie"));
    // The key o_chrzest_p_id is selected beside the parish's name because the certificate rule
    // below works with the key. With the third row's filter the condition reads "WHERE pkm_rok =
    // :rok AND pkm_f_przyjal = 1".
    qryMain->setSql(QStringList{
        QStringLiteral("SELECT pierwsze_komunie.*, kap_nazwa, o_nazwisko, o_imie1, o_imie2, o_data_ur, o_miejsce_ur,"),
        QStringLiteral("  o_chrzest_p_id, pch.p_miejscowosc AS pch_p_miejscowosc, pch.p_wezwanie AS pch_p_wezwanie,"),
        QStringLiteral("  szk_nazwa"),
        QStringLiteral("FROM pierwsze_komunie"),
        QStringLiteral("  LEFT OUTER JOIN kaplani_parafii ON pkm_kap_id = kap_id"),
        QStringLiteral("  LEFT OUTER JOIN osoby ON pkm_o_id = o_id"),
        QStringLiteral("  LEFT OUTER JOIN parafie pch ON o_chrzest_p_id = pch.p_id"),
        QStringLiteral("  LEFT OUTER JOIN szkoly ON pkm_szk_id = szk_id"),
        QStringLiteral("WHERE pkm_rok = :rok") + QString::fromLatin1(decl.filter),
        QStringLiteral("ORDER BY pkm_rok, pkm_lp")});
    calc(qryMain, "CLC_KOMUNISTA_I", [](const Dataset& d) -> QVariant { return names(d, {}, true); });
    // Both branches define the same field, CLC_KOLUMNA, so one template serves all the lists. The
    // heading over it comes from the row's columnHead and has to fit the rule chosen here.
    if (list == TPKomList::Przyjely) {
        calc(qryMain, "CLC_KOLUMNA", [](const Dataset& d) -> QVariant {
            // An unrecorded date gives an empty text, as toString does for an invalid QDate.
            return date(d, QStringLiteral("PKM_DT")).toString(QStringLiteral("yyyy-MM-dd"));
        });
    } else {
        // The user's parish as it is when the window opens; none recorded: no key.
        const int own = OurParish().Id;
        // An Id of 0 becomes an invalid QVariant, not the number 0, while an Id of 12 stays 12.
        const QVariant ownKey = own ? QVariant(own) : QVariant();
        // The key is captured by copy, so all records of the print are judged against the same
        // parish and OurParish is not asked again per record.
        calc(qryMain, "CLC_KOLUMNA", [ownKey](const Dataset& d) -> QVariant {
            return text::CertificateDeliveredText(ownKey, d.value(QStringLiteral("O_CHRZEST_P_ID")),
                                                  d.intValue(QStringLiteral("PKM_F_METRYKA_CHR")) == 1);
        });
    }
    LoadTemplate(QStringLiteral(":/registers/reports/rocznik_pkom.xml"));
}

// Supplies the three texts that vary with the list and leaves other names to the base class, whose
// answer is returned unchanged. The row is looked up from m_list, so the headings belong to the
// same list as the query's filter.
bool TprtRocznikPKom::frxMainGetValue(const QString& name, QVariant& value)
{
    const PKomListDecl& decl = declOf(m_list);
    // The comparison is exact, letter case included, so the template must spell the variable in
    // the same way.
    if (name == QLatin1String("Lista"))
        value = QString::fromUtf8(decl.titleLine);
    else if (name == QLatin1String("NaglowekNr"))
        value = QString::fromUtf8(decl.numberHead);
    else if (name == QLatin1String("NaglowekKolumny"))
        value = QString::fromUtf8(decl.columnHead);
    else
        return TbcPrintDlg::frxMainGetValue(name, value);
    // Reached only after one of the three names has set the value.
    return true;
}

}  // namespace olvex
