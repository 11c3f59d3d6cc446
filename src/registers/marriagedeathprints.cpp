/*
 * Builds four print windows: a yearbook and a shorter date-range list for marriages, and the same
 * pair for deaths. Each constructor chooses the selection style, gives qryMain its SQL, adds the
 * CLC_ text fields, sets one calcFields function that fills them from the record it is given, and
 * loads the report template last. The SQL parameters belong to the style: :rok goes with
 * UseYearStyle, :data0 and :data1 with UseDateRangeStyle. The tables around the acts are attached
 * by outer joins, so an act stays in the print when a person, priest or place is not recorded.
 */
#include "registers/marriagedeathprints.h"

#include "core/dataset/dataset.h"
#include "core/records/records.h"
#include "core/text/persontext.h"

namespace olvex {

namespace {

QString s(const Dataset& d, const QString& field)
{
    return d.text(field);
}

// A null value gives a null QDate, not an error, so the text functions below can receive an
// invalid date when none is recorded.
QDate date(const Dataset& d, const QString& field)
{
    return d.value(field).toDate();
}

// The columns of a spouse the marriage yearbook prints, named <role>_<column>, with the
// joins that give them: the person, the locality of the baptism parish, the profession,
// the civil status and the denomination.
QString spouseColumns(const QString& r)
{
    // Both spouses come from the same table, so without the role in the alias their columns would
    // carry the same names in the result.
    QStringList columns;
    // For role maz, o_imie1 becomes "maz.o_imie1 AS maz_o_imie1"; both places of %1 take the role.
    for (const char* c : {"o_nazwisko", "o_imie1", "o_imie2", "o_data_ur", "o_miejsce_ur", "o_ojciec_imie",
                          "o_ojciec_nazwisko", "o_matka_nazwisko", "o_matka_nazw_rod", "o_matka_imie1",
                          "o_chrzest_jest", "o_chrzest_data"})
        columns << QStringLiteral("%1.%2 AS %1_%2").arg(r, QString::fromLatin1(c));
    // These table aliases are the role plus a suffix, such as mazp for the parish and mazstc for
    // the civil status. They are defined in spouseJoins, so the two functions must change
    // together.
    columns << QStringLiteral("%1p.p_miejscowosc AS %1_p_miejscowosc").arg(r)
            << QStringLiteral("%1zaw.zaw_nazwa AS %1_zaw_nazwa").arg(r)
            << QStringLiteral("%1stc.stc_nazwa AS %1_stc_nazwa").arg(r)
            << QStringLiteral("%1wyz.wyz_nazwa AS %1_wyz_nazwa").arg(r);
    // The closing comma is needed because the query goes on with further columns after each
    // spouse's block.
    return QStringLiteral("  ") + columns.join(QStringLiteral(", ")) + QLatin1Char(',');
}

QStringList spouseJoins(const QString& r, const QString& linkColumn)
{
    // For maz the first line reads "LEFT OUTER JOIN osoby maz ON slb_maz_o_id = maz.o_id". It has
    // to stand first, since the four joins after it use columns of that person. A spouse without a
    // link gives nulls in all five.
    return {QStringLiteral("  LEFT OUTER JOIN osoby %1 ON %2 = %1.o_id").arg(r, linkColumn),
            QStringLiteral("  LEFT OUTER JOIN parafie %1p ON %1.o_chrzest_p_id = %1p.p_id").arg(r),
            QStringLiteral("  LEFT OUTER JOIN zawody %1zaw ON %1.o_zaw_id = %1zaw.zaw_id").arg(r),
            QStringLiteral("  LEFT OUTER JOIN stany_cywilne %1stc ON %1.o_stc_id = %1stc.stc_id").arg(r),
            QStringLiteral("  LEFT OUTER JOIN wyznania %1wyz ON %1.o_wyz_id = %1wyz.wyz_id").arg(r)};
}

// The texts of a spouse in the marriage yearbook, into CLC_<ROLE>_...; role "MAZ" or "ZONA".
void spouseTexts(Dataset& d, const QString& role, const QString& nameField)
{
    using namespace text;
    // The reads use MAZ_O_IMIE1 where the SQL alias is maz_o_imie1. The names differ in letter
    // case only, so they have to be kept the same in all else.
    const QString p = role + QLatin1Char('_');
    d.setValue(nameField, NamesSurnameText(s(d, p + QStringLiteral("O_NAZWISKO")), s(d, p + QStringLiteral("O_IMIE1")),
                                           s(d, p + QStringLiteral("O_IMIE2"))));
    d.setValue(QStringLiteral("CLC_%1_DT_MC_UR").arg(role),
               DateAndPlace(s(d, p + QStringLiteral("O_MIEJSCE_UR")), date(d, p + QStringLiteral("O_DATA_UR"))));
    // Only the value 1 counts as a known baptism. A null flag converts to 0 and so passes false,
    // even if a date or a parish is recorded.
    d.setValue(QStringLiteral("CLC_%1_DT_MC_CH").arg(role),
               KnownDateAndPlace(d.value(p + QStringLiteral("O_CHRZEST_JEST")).toInt() == 1,
                                 s(d, p + QStringLiteral("P_MIEJSCOWOSC")), date(d, p + QStringLiteral("O_CHRZEST_DATA"))));
    d.setValue(QStringLiteral("CLC_%1_WYZ_SC_ZAW").arg(role),
               JoinWithCommas(s(d, p + QStringLiteral("WYZ_NAZWA")), s(d, p + QStringLiteral("STC_NAZWA")),
                              s(d, p + QStringLiteral("ZAW_NAZWA"))));
    // The father's two names come first, then the mother's first name, surname and maiden name.
    // All five are plain strings, so a swapped pair would still compile and print under the wrong
    // parent.
    d.setValue(QStringLiteral("CLC_%1_RODZICE").arg(role),
               ParentsText(s(d, p + QStringLiteral("O_OJCIEC_IMIE")), s(d, p + QStringLiteral("O_OJCIEC_NAZWISKO")),
                           s(d, p + QStringLiteral("O_MATKA_IMIE1")), s(d, p + QStringLiteral("O_MATKA_NAZWISKO")),
                           s(d, p + QStringLiteral("O_MATKA_NAZW_ROD"))));
}

// The fields are added by name before calcFields sets them by the same name. The names are plain
// ASCII, so Latin-1 conversion loses nothing.
void addTextFields(Dataset* q, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        q->addCalcField(QString::fromLatin1(name), FieldType::String);
}

}  // namespace

TprtRocznikKsZasl::TprtRocznikKsZasl()
{
    setWindowTitle(QStringLiteral("Wydruk rocznika Księgi Zaślubionych"));
    // The column and table named here are the ones the query below filters and reads, so they
    // change together.
    UseYearStyle(QStringLiteral("Rocznik Księgi Zaślubionych:"), QStringLiteral("slb_rok"), QStringLiteral("sluby"));
    // The table osoby is joined four times, for two spouses and two witnesses, so each use needs
    // its own alias and a bare o_id would be ambiguous. The witnesses need two columns and no
    // further tables, hence their short joins outside spouseJoins. Priest and church are joined
    // once and keep their plain column names.
    qryMain->setSql(QStringList{QStringLiteral("SELECT sluby.*,"), spouseColumns(QStringLiteral("maz")),
                                spouseColumns(QStringLiteral("zona")),
                                QStringLiteral("  sw1.o_nazwisko AS sw1_o_nazwisko, sw1.o_imie1 AS sw1_o_imie1,"),
                                QStringLiteral("  sw2.o_nazwisko AS sw2_o_nazwisko, sw2.o_imie1 AS sw2_o_imie1,"),
                                QStringLiteral("  kap_nazwa, kp_nazwa"), QStringLiteral("FROM sluby")}
                    + spouseJoins(QStringLiteral("maz"), QStringLiteral("slb_maz_o_id"))
                    + spouseJoins(QStringLiteral("zona"), QStringLiteral("slb_zona_o_id"))
                    + QStringList{QStringLiteral("  LEFT OUTER JOIN osoby sw1 ON slb_swiadek1_o_id = sw1.o_id"),
                                  QStringLiteral("  LEFT OUTER JOIN osoby sw2 ON slb_swiadek2_o_id = sw2.o_id"),
                                  QStringLiteral("  LEFT OUTER JOIN kaplani_parafii ON slb_kap_id = kap_id"),
                                  QStringLiteral("  LEFT OUTER JOIN koscioly_parafii ON slb_kp_id = kp_id"),
                                  QStringLiteral("WHERE slb_rok = :rok"),
                                  // In act order: a yearbook is read by act number.
                                  QStringLiteral("ORDER BY slb_rok, slb_lp")});
    // Eight of these names are put together in spouseTexts from the role and a suffix:
    // "CLC_%1_RODZICE" with MAZ gives CLC_MAZ_RODZICE. The spelling here has to match what is
    // built there.
    addTextFields(qryMain, {"CLC_MAZ", "CLC_ZONA", "CLC_SWIADEK1", "CLC_SWIADEK2", "CLC_MAZ_DT_MC_UR",
                            "CLC_ZONA_DT_MC_UR", "CLC_MAZ_DT_MC_CH", "CLC_ZONA_DT_MC_CH", "CLC_MAZ_WYZ_SC_ZAW",
                            "CLC_ZONA_WYZ_SC_ZAW", "CLC_MAZ_RODZICE", "CLC_ZONA_RODZICE", "CLC_DATA_SZAFARZ"});
    // The function captures nothing and works only on the record passed to it, so it does not
    // depend on the state of the window.
    qryMain->calcFields = [](Dataset& d) {
        using namespace text;
        spouseTexts(d, QStringLiteral("MAZ"), QStringLiteral("CLC_MAZ"));
        spouseTexts(d, QStringLiteral("ZONA"), QStringLiteral("CLC_ZONA"));
        // A witness is printed without a second name; the query does not select one.
        d.setValue(QStringLiteral("CLC_SWIADEK1"), FirstNameSurname(s(d, QStringLiteral("SW1_O_IMIE1")),
                                                                    s(d, QStringLiteral("SW1_O_NAZWISKO"))));
        d.setValue(QStringLiteral("CLC_SWIADEK2"), FirstNameSurname(s(d, QStringLiteral("SW2_O_IMIE1")),
                                                                    s(d, QStringLiteral("SW2_O_NAZWISKO"))));
        d.setValue(QStringLiteral("CLC_DATA_SZAFARZ"),
                   DateText(date(d, QStringLiteral("SLB_DATA"))) + QStringLiteral(", ") + s(d, QStringLiteral("KAP_NAZWA")));
    };
    // Loaded once the query has its SQL, its calculated fields and the function that fills them;
    // the other three constructors keep the same order.
    LoadTemplate(QStringLiteral(":/registers/reports/rocznik_ks_zasl.xml"));
}

TprtSkrWykazAktSlubu::TprtSkrWykazAktSlubu()
{
    setWindowTitle(QStringLiteral("Wydruk skróconego wykazu aktów ślubu"));
    UseDateRangeStyle(QStringLiteral("Data ślubu"), TDefaultRange::CurrentYear);
    // BETWEEN includes both end days, and an act with a null slb_data is left out, since a
    // comparison with null is not true. Acts are chosen by wedding date but sorted by register
    // year and number, so the dates on the print need not rise steadily. Only the names are wanted
    // here, so the wide column set of spouseColumns is not used.
    qryMain->setSql(QStringList{
        QStringLiteral("SELECT sluby.*,"),
        QStringLiteral("  maz.o_nazwisko AS maz_o_nazwisko, maz.o_imie1 AS maz_o_imie1, maz.o_imie2 AS maz_o_imie2,"),
        QStringLiteral("  zona.o_nazwisko AS zona_o_nazwisko, zona.o_imie1 AS zona_o_imie1,"),
        QStringLiteral("  zona.o_imie2 AS zona_o_imie2, kap_nazwa"),
        QStringLiteral("FROM sluby"),
        QStringLiteral("  LEFT OUTER JOIN osoby maz ON slb_maz_o_id = maz.o_id"),
        QStringLiteral("  LEFT OUTER JOIN osoby zona ON slb_zona_o_id = zona.o_id"),
        QStringLiteral("  LEFT OUTER JOIN kaplani_parafii ON slb_kap_id = kap_id"),
        QStringLiteral("WHERE slb_data BETWEEN :data0 AND :data1"),
        QStringLiteral("ORDER BY slb_rok, slb_lp")});
    addTextFields(qryMain, {"CLC_MAZ", "CLC_ZONA"});
    qryMain->calcFields = [](Dataset& d) {
        // The role builds both sides: MAZ fills CLC_MAZ from MAZ_O_NAZWISKO, MAZ_O_IMIE1 and
        // MAZ_O_IMIE2. The surname leads in this list, whereas the yearbook uses NamesSurnameText.
        for (const QString& role : {QStringLiteral("MAZ"), QStringLiteral("ZONA")})
            d.setValue(QStringLiteral("CLC_") + role,
                       text::SurnameNamesText(s(d, role + QStringLiteral("_O_NAZWISKO")),
                                              s(d, role + QStringLiteral("_O_IMIE1")),
                                              s(d, role + QStringLiteral("_O_IMIE2"))));
    };
    LoadTemplate(QStringLiteral(":/registers/reports/skr_wykaz_akt_slubu.xml"));
}

TprtRocznikKsZm::TprtRocznikKsZm()
{
    setWindowTitle(QStringLiteral("Wydruk rocznika Księgi Zmarłych"));
    UseYearStyle(QStringLiteral("Rocznik Księgi Zmarłych:"), QStringLiteral("zgn_rok"), QStringLiteral("zgony"));
    // The person is joined only once, so the columns of osoby need no role prefix and are read
    // below under their own names. The cause of death is reached through the person's
    // o_zm_pzgn_id, not through the act, so that join has to follow the one to osoby.
    qryMain->setSql(QStringList{
        QStringLiteral("SELECT zgony.*, o_nazwisko, o_imie1, o_imie2, o_data_ur, o_miejsce_ur,"),
        QStringLiteral("  o_ojciec_imie, o_ojciec_nazwisko, o_matka_imie1, o_matka_nazwisko, o_matka_nazw_rod,"),
        QStringLiteral("  pzgn_okreslenie, mpz_okreslenie, kap_nazwa, usc_nazwa"),
        QStringLiteral("FROM zgony"),
        QStringLiteral("  LEFT OUTER JOIN osoby ON zgn_o_id = o_id"),
        QStringLiteral("  LEFT OUTER JOIN przyczyny_zgonu ON o_zm_pzgn_id = pzgn_id"),
        QStringLiteral("  LEFT OUTER JOIN miejsca_spocz_zm ON zgn_pogrzeb_mpz_id = mpz_id"),
        QStringLiteral("  LEFT OUTER JOIN kaplani_parafii ON zgn_kap_id = kap_id"),
        QStringLiteral("  LEFT OUTER JOIN usc ON zgn_aktusc_usc_id = usc_id"),
        QStringLiteral("WHERE zgn_rok = :rok"),
        QStringLiteral("ORDER BY zgn_rok, zgn_lp")});
    addTextFields(qryMain, {"CLC_ZMARLY", "CLC_DT_MCE_UR", "CLC_DT_MCE_ZGN", "CLC_AKT_ZGN_USC", "CLC_OJCIEC_ZM",
                            "CLC_MATKA_ZM", "CLC_POGRZ_MCE_DT"});
    qryMain->calcFields = [](Dataset& d) {
        using namespace text;
        // Parts the label from the name inside one field, so a parent takes two lines: "Ojciec:"
        // and, below it, the name.
        const QString br = QStringLiteral("\n");
        d.setValue(QStringLiteral("CLC_ZMARLY"),
                   NamesSurnameText(s(d, QStringLiteral("O_NAZWISKO")), s(d, QStringLiteral("O_IMIE1")),
                                    s(d, QStringLiteral("O_IMIE2"))));
        d.setValue(QStringLiteral("CLC_DT_MCE_UR"),
                   DateAndPlace(s(d, QStringLiteral("O_MIEJSCE_UR")), date(d, QStringLiteral("O_DATA_UR"))));
        // The place goes in first and the date second, although the field's name has them the
        // other way round.
        d.setValue(QStringLiteral("CLC_DT_MCE_ZGN"),
                   DateAndPlace(s(d, QStringLiteral("ZGN_MIEJSCE")), date(d, QStringLiteral("ZGN_DT"))));
        d.setValue(QStringLiteral("CLC_AKT_ZGN_USC"),
                   CivilActText(s(d, QStringLiteral("ZGN_AKTUSC_NR")), s(d, QStringLiteral("USC_NAZWA"))));
        // The label is added without a condition, whether or not the father's names are recorded.
        d.setValue(QStringLiteral("CLC_OJCIEC_ZM"),
                   QStringLiteral("Ojciec:") + br +
                       FirstNameSurname(s(d, QStringLiteral("O_OJCIEC_IMIE")), s(d, QStringLiteral("O_OJCIEC_NAZWISKO"))));
        d.setValue(QStringLiteral("CLC_MATKA_ZM"),
                   QStringLiteral("Matka:") + br +
                       MotherWithMaidenName(s(d, QStringLiteral("O_MATKA_IMIE1")), s(d, QStringLiteral("O_MATKA_NAZWISKO")),
                                            s(d, QStringLiteral("O_MATKA_NAZW_ROD"))));
        // The funeral is kept with its hour, which is cut off here: 2004-05-12 11:00 passes on
        // 2004-05-12. A null value ends as an invalid date.
        d.setValue(QStringLiteral("CLC_POGRZ_MCE_DT"),
                   DateAndPlace(s(d, QStringLiteral("MPZ_OKRESLENIE")),
                                d.value(QStringLiteral("ZGN_POGRZEB_DT")).toDateTime().date()));
    };
    LoadTemplate(QStringLiteral(":/registers/reports/rocznik_ks_zm.xml"));
}

TprtWyciagZKsZm::TprtWyciagZKsZm()
{
    setWindowTitle(QStringLiteral("Wydruk wyciągu z Księgi Zmarłych "));
    UseDateRangeStyle(QStringLiteral("Data zgonu"), TDefaultRange::CurrentYear);
    // The day of death decides what is chosen, while the order follows the register. A death on
    // 2003-12-31 entered under zgn_rok 2004 falls in the range for 2003, yet stands after the acts
    // numbered in 2003.
    qryMain->setSql(QStringList{QStringLiteral("SELECT zgony.*, o_nazwisko, o_imie1, o_imie2, mpz_okreslenie"),
                                QStringLiteral("FROM zgony"),
                                QStringLiteral("  LEFT OUTER JOIN osoby ON zgn_o_id = o_id"),
                                QStringLiteral("  LEFT OUTER JOIN miejsca_spocz_zm ON zgn_pogrzeb_mpz_id = mpz_id"),
                                QStringLiteral("WHERE zgn_dt BETWEEN :data0 AND :data1"),
                                QStringLiteral("ORDER BY zgn_rok, zgn_lp")});
    addTextFields(qryMain, {"CLC_ZMARLY"});
    qryMain->calcFields = [](Dataset& d) {
        // Surname first, as in the short marriage list; the yearbook of deaths uses
        // NamesSurnameText for the same three columns.
        d.setValue(QStringLiteral("CLC_ZMARLY"),
                   text::SurnameNamesText(s(d, QStringLiteral("O_NAZWISKO")), s(d, QStringLiteral("O_IMIE1")),
                                          s(d, QStringLiteral("O_IMIE2"))));
    };
    LoadTemplate(QStringLiteral(":/registers/reports/wyciag_z_ks_zm.xml"));
}

}  // namespace olvex
