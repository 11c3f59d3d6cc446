/*
 * Sets up two print dialogs in their constructors: the caption, the kind of period, the query, the
 * calculated fields and the report template. A row comes from the query with separate name, date
 * and place columns; the calcFields handler joins them into the CLC_ fields as ready text. The
 * names in the SQL, in addCalcField and in the handler have to agree, since they meet only as
 * strings.
 */
#include "registers/registerprints.h"

#include "core/dataset/dataset.h"
#include "core/text/persontext.h"
#include "registers/dmchrzty.h"

namespace olvex {

namespace {

QString s(const Dataset& d, const char* field)
{
    return d.text(QString::fromLatin1(field));
}

// A null or unreadable value gives an invalid QDate, which goes on as it is to the text functions.
QDate date(const Dataset& d, const char* field)
{
    return d.value(QString::fromLatin1(field)).toDate();
}

}  // namespace

TprtRocznikKsOch::TprtRocznikKsOch()
{
    setWindowTitle(QStringLiteral("Wydruk rocznika Księgi Ochrzczonych "));
    UseYearStyle(QStringLiteral("Rocznik Księgi Ochrzczonych:"), QStringLiteral("ch_rok"), QStringLiteral("chrzty"));
    // Several persons meet in one row, so their columns carry the table alias as a prefix:
    // os.o_nazwisko becomes os_o_nazwisko and is read below as OS_O_NAZWISKO. FromClause() stands
    // between the select list and WHERE and has to supply the aliases os, ojciec, matka, och and
    // mch.
    qryMain->setSql(QStringList{
        QStringLiteral("SELECT chrzty.*,"),
        QStringLiteral("  os.o_nazwisko AS os_o_nazwisko, os.o_imie1 AS os_o_imie1, os.o_imie2 AS os_o_imie2,"),
        QStringLiteral("  os.o_data_ur AS os_o_data_ur, os.o_miejsce_ur AS os_o_miejsce_ur,"),
        QStringLiteral("  os.o_rodzice_slub_data AS os_o_rodzice_slub_data,"),
        QStringLiteral("  ojciec.o_nazwisko AS ojciec_o_nazwisko, ojciec.o_imie1 AS ojciec_o_imie1,"),
        QStringLiteral("  ojciec.o_data_ur AS ojciec_o_data_ur, ojciec.o_ojciec_imie AS ojciec_o_ojciec_imie,"),
        QStringLiteral("  matka.o_nazwisko AS matka_o_nazwisko, matka.o_imie1 AS matka_o_imie1,"),
        QStringLiteral("  matka.o_data_ur AS matka_o_data_ur, matka.o_ojciec_imie AS matka_o_ojciec_imie,"),
        QStringLiteral("  och.o_nazwisko AS och_o_nazwisko, och.o_imie1 AS och_o_imie1,"),
        QStringLiteral("  mch.o_nazwisko AS mch_o_nazwisko, mch.o_imie1 AS mch_o_imie1,"),
        QStringLiteral("  mch_okreslenie, kap_nazwa, usc_nazwa")}
                    + TdmfKOchrzczonych::FromClause()
                    + QStringList{QStringLiteral("WHERE ch_rok = :rok"), QStringLiteral("ORDER BY ch_rok, ch_lp")});
    // The handler below fills exactly these fields; a new one has to be added in both places.
    for (const char* name : {"CLC_OCHRZCZONY", "CLC_DT_MCE_UR", "CLC_USC_AKTUR", "CLC_OJCIEC", "CLC_MATKA",
                             "CLC_OJCIEC_CHRZESTNY", "CLC_MATKA_CHRZESTNA"})
        qryMain->addCalcField(QString::fromLatin1(name), FieldType::String);
    qryMain->calcFields = [](Dataset& d) {
        using namespace text;
        const QString br = QStringLiteral("\n");
        d.setValue(QStringLiteral("CLC_OCHRZCZONY"),
                   NamesSurnameText(s(d, "OS_O_NAZWISKO"), s(d, "OS_O_IMIE1"), s(d, "OS_O_IMIE2")));
        d.setValue(QStringLiteral("CLC_DT_MCE_UR"), DateAndPlace(s(d, "OS_O_MIEJSCE_UR"), date(d, "OS_O_DATA_UR")));
        d.setValue(QStringLiteral("CLC_USC_AKTUR"), CivilActText(s(d, "CH_AKTURO_NR"), s(d, "USC_NAZWA")));
        // The label and line break are added even when the person's columns are empty, so "Ojciec:
        // " still heads the cell.
        d.setValue(QStringLiteral("CLC_OJCIEC"),
                   QStringLiteral("Ojciec: ") + br +
                       PersonWithParentAndBirth(s(d, "OJCIEC_O_NAZWISKO"), s(d, "OJCIEC_O_IMIE1"), {}, true,
                                                s(d, "OJCIEC_O_OJCIEC_IMIE"), date(d, "OJCIEC_O_DATA_UR")));
        // The flag is false here and true for the father; otherwise the two calls differ only in
        // their columns and label.
        d.setValue(QStringLiteral("CLC_MATKA"),
                   QStringLiteral("Matka: ") + br +
                       PersonWithParentAndBirth(s(d, "MATKA_O_NAZWISKO"), s(d, "MATKA_O_IMIE1"), {}, false,
                                                s(d, "MATKA_O_OJCIEC_IMIE"), date(d, "MATKA_O_DATA_UR")));
        d.setValue(QStringLiteral("CLC_OJCIEC_CHRZESTNY"),
                   QStringLiteral("Ojciec: ") + br + FirstNameSurname(s(d, "OCH_O_IMIE1"), s(d, "OCH_O_NAZWISKO")));
        d.setValue(QStringLiteral("CLC_MATKA_CHRZESTNA"),
                   QStringLiteral("Matka: ") + br + FirstNameSurname(s(d, "MCH_O_IMIE1"), s(d, "MCH_O_NAZWISKO")));
    };
    LoadTemplate(QStringLiteral(":/registers/reports/rocznik_ks_och.xml"));
}

TprtSkrWykazAktChrztow::TprtSkrWykazAktChrztow()
{
    setWindowTitle(QStringLiteral("Wydruk skróconego wykazu aktów chrztu"));
    UseDateRangeStyle(QStringLiteral("Data chrztu"), TDefaultRange::CurrentYear);
    // BETWEEN takes in both ends of the range. The outer join keeps an act whose person is not
    // found; its name columns are then null.
    qryMain->setSql(QStringList{
        QStringLiteral("SELECT chrzty.*, os.o_nazwisko, os.o_imie1, os.o_imie2, os.o_data_ur, os.o_miejsce_ur"),
        QStringLiteral("FROM chrzty"),
        QStringLiteral("  LEFT OUTER JOIN osoby os ON ch_o_id = os.o_id"),
        QStringLiteral("WHERE ch_data BETWEEN :data0 AND :data1"),
        QStringLiteral("ORDER BY ch_rok, ch_lp")});
    qryMain->addCalcField(QStringLiteral("CLC_NAZWISKO_IMIONA"), FieldType::String);
    // Only one person is joined here, so the columns need no alias prefix, unlike in the year list
    // above.
    qryMain->calcFields = [](Dataset& d) {
        d.setValue(QStringLiteral("CLC_NAZWISKO_IMIONA"),
                   text::SurnameNamesText(s(d, "O_NAZWISKO"), s(d, "O_IMIE1"), s(d, "O_IMIE2")));
    };
    LoadTemplate(QStringLiteral(":/registers/reports/skr_wykaz_akt_chrztow.xml"));
}

}  // namespace olvex
