/*
 * Prints the letters that ask a person's parish of baptism to enter a note of a marriage or
 * confirmation. SetNotices takes the keys, SetParameters turns them into the one text parameter of
 * the query, and the query gives one row for each outgoing notice. For each row calcFields
 * composes the finished texts, labels included, from the joined columns, so wording and grammar
 * are settled here and not in the template. The small helpers drop blank values, so that a
 * register with gaps still gives a readable letter.
 */
#include "registers/noticeprint.h"

#include "core/dataset/dataset.h"
#include "core/text/persontext.h"
#include "registers/marginnotes.h"

namespace olvex {

namespace {

// Trimmed, so that the isEmpty tests in calcFields treat a value of blanks as missing.
QString s(const Dataset& d, const char* field)
{
    return d.text(QString::fromLatin1(field)).trimmed();
}

// A null date converts to an invalid QDate, whose toString is empty, so joined then leaves it out.
QString day(const Dataset& d, const char* field)
{
    return d.value(QString::fromLatin1(field)).toDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// Joins only the parts that hold something, so no separator is doubled or left at an end: "Jan",
// "" and "Kowalski" with a space give "Jan Kowalski". With all parts blank the result is empty.
QString joined(const QStringList& parts, const QString& separator)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    return kept.join(separator);
}

QString person(const Dataset& d, const char* first, const char* surname)
{
    return joined({s(d, first), s(d, surname)}, QStringLiteral(" "));
}

// The calculated fields of the letter. A name that calcFields sets must be in this table, because
// the constructor creates the fields from it.
const char* const kTexts[] = {"CLC_TYTUL",      "CLC_OSOBA",
                              "CLC_URODZENIE",  "CLC_RODZICE",
                              "CLC_CHRZEST",    "CLC_DATA",
                              "CLC_MIEJSCE",    "CLC_DRUGI_ETYKIETA",
                              "CLC_DRUGI",      "CLC_SWIADKOWIE_ETYKIETA",
                              "CLC_SWIADKOWIE", "CLC_SZAFARZ_ETYKIETA",
                              "CLC_SZAFARZ",    "CLC_AKT",
                              "CLC_PROSBA",     "CLC_MIEJSCOWOSC_DATA",
                              "CLC_ADRESAT"};

}  // namespace

// Sets up the query, the calculated fields and the template. The person and the kind are inner
// joins, so a notice needs both; marriage, confirmation, parish and witnesses are left joins, so a
// notice keeps its row when they are missing and their columns are null. The table of persons is
// joined several times, hence the prefixed names such as MAZ_IMIE and SW1_IMIE.
TprtZawiadomienie::TprtZawiadomienie()
{
    setWindowTitle(QStringLiteral("Wydruk zawiadomienia do parafii chrztu"));
    UseKeyStyle(QStringLiteral("id"));
    // :ids is ",7,12," for several notices; only outgoing notices are letters.
    qryMain->setSql(QStringList{
        QStringLiteral("SELECT z.zwd_id, z.zwd_rad_id, z.zwd_o_id, z.zwd_slb_id, z.zwd_bie_id, r.rad_nazwa,"),
        QStringLiteral("  o.o_nazwisko, o.o_imie1, o.o_imie2, o.o_nazwisko_rodowe, o.o_data_ur, o.o_miejsce_ur,"),
        QStringLiteral(
            "  o.o_ojciec_imie, o.o_ojciec_nazwisko, o.o_matka_imie1, o.o_matka_nazwisko, o.o_matka_nazw_rod,"),
        QStringLiteral("  o.o_chrzest_data, o.o_chrzest_nr, p.p_wezwanie, p.p_miejscowosc, p.p_adres,"),
        QStringLiteral("  s.slb_data, s.slb_rok, s.slb_lp, s.slb_maz_o_id,"),
        QStringLiteral("  maz.o_imie1 maz_imie, maz.o_nazwisko maz_nazwisko, zona.o_imie1 zona_imie, zona.o_nazwisko "
                       "zona_nazwisko,"),
        QStringLiteral(
            "  sw1.o_imie1 sw1_imie, sw1.o_nazwisko sw1_nazwisko, sw2.o_imie1 sw2_imie, sw2.o_nazwisko sw2_nazwisko,"),
        QStringLiteral("  kap.kap_nazwa, kp.kp_nazwa,"),
        QStringLiteral("  b.bie_dt, b.bie_rok, b.bie_lp, b.bie_imie, b.bie_szafarz, b.bie_miejsce,"),
        QStringLiteral("  bsw.o_imie1 bsw_imie, bsw.o_nazwisko bsw_nazwisko,"),
        QStringLiteral("  (SELECT FIRST 1 n.p_proboszcz FROM parafie n WHERE n.p_f_nasza = 1 AND n.p_f_aktualny = 1"),
        QStringLiteral("     ORDER BY n.p_id) nasz_proboszcz"),
        QStringLiteral("FROM zawiadomienia z"),
        QStringLiteral("  JOIN rodzaje_adnotacji r ON r.rad_id = z.zwd_rad_id"),
        QStringLiteral("  JOIN osoby o ON o.o_id = z.zwd_o_id"),
        QStringLiteral("  LEFT JOIN parafie p ON p.p_id = z.zwd_p_id"),
        QStringLiteral("  LEFT JOIN sluby s ON s.slb_id = z.zwd_slb_id"),
        QStringLiteral("  LEFT JOIN osoby maz ON maz.o_id = s.slb_maz_o_id"),
        QStringLiteral("  LEFT JOIN osoby zona ON zona.o_id = s.slb_zona_o_id"),
        QStringLiteral("  LEFT JOIN osoby sw1 ON sw1.o_id = s.slb_swiadek1_o_id"),
        QStringLiteral("  LEFT JOIN osoby sw2 ON sw2.o_id = s.slb_swiadek2_o_id"),
        QStringLiteral("  LEFT JOIN kaplani_parafii kap ON kap.kap_id = s.slb_kap_id"),
        QStringLiteral("  LEFT JOIN koscioly_parafii kp ON kp.kp_id = s.slb_kp_id"),
        QStringLiteral("  LEFT JOIN bierzmowania b ON b.bie_id = z.zwd_bie_id"),
        QStringLiteral("  LEFT JOIN osoby bsw ON bsw.o_id = b.bie_swiadek_o_id"),
        QStringLiteral(
            "WHERE z.zwd_f_przychodzace = 0 AND POSITION(',' || z.zwd_id || ',' IN CAST(:ids AS VARCHAR(8000))) > 0"),
        QStringLiteral("ORDER BY z.zwd_id")});
    // The fields are added before calcFields is assigned, so they exist by the time it writes to
    // them.
    for (const char* name : kTexts)
        qryMain->addCalcField(QString::fromLatin1(name), FieldType::String, {}, 400);
    // Runs for a row of the query, reading and writing through the dataset it is given. Every
    // source value may be null, and the helpers turn that into an empty text.
    qryMain->calcFields = [this](Dataset& d) {
        const auto set = [&d](const char* field, const QString& value) {
            d.setValue(QString::fromLatin1(field), value);
        };
        // The notice's own keys decide what kind of letter it is. Marriage is tested first, and a
        // notice with neither key takes its title from the kind's name in capitals.
        const bool marriage = !d.isNull(QStringLiteral("ZWD_SLB_ID"));
        const bool confirmation = !d.isNull(QStringLiteral("ZWD_BIE_ID"));
        set("CLC_TYTUL", marriage       ? QStringLiteral("ZAWIADOMIENIE O ZAWARCIU MAŁŻEŃSTWA")
                         : confirmation ? QStringLiteral("ZAWIADOMIENIE O BIERZMOWANIU")
                                        : QStringLiteral("ZAWIADOMIENIE: ") + s(d, "RAD_NAZWA").toUpper());
        // The birth name is added only when it differs from the surname: Anna Nowak born Kowalska
        // becomes "Anna Nowak z d. Kowalska", while with Nowak in both columns it is just "Anna
        // Nowak".
        const QString maiden = s(d, "O_NAZWISKO_RODOWE");
        set("CLC_OSOBA",
            joined({s(d, "O_IMIE1"), s(d, "O_IMIE2"), s(d, "O_NAZWISKO"),
                    maiden.isEmpty() || maiden == s(d, "O_NAZWISKO") ? QString() : QStringLiteral("z d. ") + maiden},
                   QStringLiteral(" ")));
        set("CLC_URODZENIE", joined({day(d, "O_DATA_UR"), s(d, "O_MIEJSCE_UR")}, QStringLiteral(", ")));
        // The birth name follows the mother's surname whenever it is recorded. If only one parent
        // is known, the " i " between the two is dropped by joined.
        const QString mother = joined(
            {s(d, "O_MATKA_IMIE1"), s(d, "O_MATKA_NAZWISKO"),
             s(d, "O_MATKA_NAZW_ROD").isEmpty() ? QString() : QStringLiteral("z d. ") + s(d, "O_MATKA_NAZW_ROD")},
            QStringLiteral(" "));
        set("CLC_RODZICE", joined({person(d, "O_OJCIEC_IMIE", "O_OJCIEC_NAZWISKO"), mother}, QStringLiteral(" i ")));
        // Number and date are judged separately. With 1990 and 12 the text is "w Waszej parafii,
        // rok 1990, nr aktu 12"; with one missing its part is left out, and with both missing the
        // letter says that they are not known.
        const QString number = s(d, "O_CHRZEST_NR");
        // Only the year is printed, but the whole date must be valid, as year() of an invalid date
        // gives 0.
        const QDate baptised = d.value(QStringLiteral("O_CHRZEST_DATA")).toDate();
        set("CLC_CHRZEST", number.isEmpty() && !baptised.isValid()
                               ? QStringLiteral("w Waszej parafii (rok i numer aktu nie są nam znane)")
                               : joined({QStringLiteral("w Waszej parafii"),
                                         baptised.isValid() ? QStringLiteral("rok %1").arg(baptised.year()) : QString(),
                                         number.isEmpty() ? QString() : QStringLiteral("nr aktu ") + number},
                                        QStringLiteral(", ")));
        // Worked out once for both kinds of letter, where it follows the church or the place of
        // the ceremony.
        const QString ourParish =
            joined({QStringLiteral("parafia pw. ") + Parish.Wezwanie, Parish.Miejscowosc}, QStringLiteral(", "));
        if (marriage) {
            // The letter is about one spouse and names the other. When the notice's person is the
            // husband, the label is "Żona:" with the wife's name; otherwise the person is taken to
            // be the wife and the husband is named.
            const bool husband = d.value(QStringLiteral("SLB_MAZ_O_ID")) == d.value(QStringLiteral("ZWD_O_ID"));
            set("CLC_DATA", day(d, "SLB_DATA"));
            set("CLC_MIEJSCE", joined({s(d, "KP_NAZWA"), ourParish}, QStringLiteral(", ")));
            set("CLC_DRUGI_ETYKIETA", husband ? QStringLiteral("Żona:") : QStringLiteral("Mąż:"));
            set("CLC_DRUGI", husband ? person(d, "ZONA_IMIE", "ZONA_NAZWISKO") : person(d, "MAZ_IMIE", "MAZ_NAZWISKO"));
            set("CLC_SWIADKOWIE_ETYKIETA", QStringLiteral("Świadkowie:"));
            set("CLC_SWIADKOWIE", joined({person(d, "SW1_IMIE", "SW1_NAZWISKO"), person(d, "SW2_IMIE", "SW2_NAZWISKO")},
                                         QStringLiteral(", ")));
            set("CLC_SZAFARZ_ETYKIETA", QStringLiteral("Asystujący:"));
            set("CLC_SZAFARZ", s(d, "KAP_NAZWA"));
            set("CLC_AKT", QStringLiteral("Księga Zaślubionych, rok %1, nr %2").arg(s(d, "SLB_ROK"), s(d, "SLB_LP")));
            set("CLC_PROSBA",
                QStringLiteral("Uprzejmie prosimy o wpisanie adnotacji o zawarciu małżeństwa do Księgi "
                               "Ochrzczonych przy akcie chrztu wymienionej osoby i o potwierdzenie wpisu."));
        } else {
            set("CLC_DATA", day(d, "BIE_DT"));
            set("CLC_MIEJSCE", joined({s(d, "BIE_MIEJSCE"), ourParish}, QStringLiteral(", ")));
            set("CLC_DRUGI_ETYKIETA", QStringLiteral("Imię z bierzmowania:"));
            set("CLC_DRUGI", s(d, "BIE_IMIE"));
            set("CLC_SWIADKOWIE_ETYKIETA", QStringLiteral("Świadek:"));
            set("CLC_SWIADKOWIE", person(d, "BSW_IMIE", "BSW_NAZWISKO"));
            set("CLC_SZAFARZ_ETYKIETA", QStringLiteral("Szafarz:"));
            set("CLC_SZAFARZ", s(d, "BIE_SZAFARZ"));
            set("CLC_AKT",
                confirmation
                    ? QStringLiteral("Księga Bierzmowanych, rok %1, nr %2").arg(s(d, "BIE_ROK"), s(d, "BIE_LP"))
                    : QString());
            set("CLC_PROSBA",
                QStringLiteral("Uprzejmie prosimy o wpisanie adnotacji o bierzmowaniu do Księgi "
                               "Ochrzczonych przy akcie chrztu wymienionej osoby i o potwierdzenie wpisu."));
        }
        set("CLC_ADRESAT",
            joined({QStringLiteral("Parafia Rzymskokatolicka"),
                    s(d, "P_WEZWANIE").isEmpty() ? QString() : QStringLiteral("pw. ") + s(d, "P_WEZWANIE"),
                    s(d, "P_ADRES"),
                    // the locality once: an address usually ends with it
                    s(d, "P_ADRES").contains(s(d, "P_MIEJSCOWOSC")) ? QString() : s(d, "P_MIEJSCOWOSC")},
                   QStringLiteral("\n")));
        set("CLC_MIEJSCOWOSC_DATA",
            joined({Parish.Miejscowosc,
                    QStringLiteral("dnia ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))},
                   QStringLiteral(", ")));
    };
    // Loaded last, with the query and its calculated fields already defined.
    LoadTemplate(QStringLiteral(":/registers/reports/zawiadomienie.xml"));
}

// The first key is also set as the dialog's key, so the dialog has one even when several letters
// are printed. An empty list leaves that key alone, and SetParameters then falls back on it.
void TprtZawiadomienie::SetNotices(const QList<int>& notices)
{
    m_notices = notices;
    if (!notices.isEmpty())
        SetKey(notices.first());
}

// Builds the text for :ids. The list given to SetNotices goes first; the single key is used only
// when the list is empty.
void TprtZawiadomienie::SetParameters(Dataset& query)
{
    QStringList keys;
    for (int id : m_notices)
        keys << QString::number(id);
    if (keys.isEmpty() && !Key().isNull())
        keys << QString::number(Key().toInt());
    // The commas at both ends let the query look for ",1," without finding it in ",12,". With no
    // keys the text is ",,", which matches no notice, so no letter is printed. The text has to fit
    // the 8000 characters of the query's cast: keys of six digits take seven each, which leaves
    // room for 1142.
    query.setParam(QStringLiteral("ids"), QStringLiteral(",") + keys.join(u',') + QStringLiteral(","));
}

}  // namespace olvex
