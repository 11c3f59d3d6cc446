/*
 * Builds the data module of the banns register and works out the dates a new entry proposes. The
 * constructor joins its select list to FromClause, sets the update table and the register rules,
 * and adds display formats that kRegister does not cover. On insert, one reading of Today feeds
 * both the numbering and ProposedBannsDates, so the entry date and the proposed dates start from
 * the same day.
 */
#include "registers/dmzapowiedzi.h"

#include "core/dataset/dataset.h"
#include "core/records/records.h"
#include "core/records/registerdecl.h"
#include "registers/personnames.h"

namespace olvex {

namespace {

// The stored columns of zapowiedzi. Each literal but the last ends in a space, which the split
// needs to keep the names on both sides of the break apart.
const QStringList kColumns = QStringLiteral(
    "ZAP_ID ZAP_ROK ZAP_LP ZAP_DT ZAP_F_OGLOSZONO ZAP_ON_O_ID ZAP_ON_P_ID ZAP_ON_STC_ID ZAP_ONA_O_ID ZAP_ONA_P_ID "
    "ZAP_ONA_STC_ID ZAP_DT_ZAP1 ZAP_DT_ZAP2 ZAP_DT_ZAP3 ZAP_DT_SLUBU ZAP_ZEZWUSC_NR ZAP_ZEZWUSC_DT "
    "ZAP_ZEZWUSC_USC_ID ZAP_UWAGI").split(QLatin1Char(' '));

// Numbered per year by the date of the entry; no dictionary defaults.
const TRegisterDecl kRegister{
    {"g_zapowiedzi", "zapowiedzi", "ZAP_ID", "ZAP_ROK", "ZAP_LP", "ZAP_DT"},
    {
        {"ZAP_ID", "Nr sys.", true},
        {"ZAP_ROK", "Rok", true},
        {"ZAP_LP", "Nr", true},
        {"ZAP_DT", "Data wpisu", true, "yyyy-mm-dd"},
        {"ZAP_F_OGLOSZONO", "Ogłoszono", true},
        {"ZAP_ON_O_ID", "Narzeczony", true},
        {"ZAP_ONA_O_ID", "Narzeczona", true},
        {"ZAP_DT_ZAP1", "Zapowiedź I", true, "yyyy-mm-dd"},
        {"ZAP_DT_ZAP2", "Zapowiedź II", true, "yyyy-mm-dd"},
        {"ZAP_DT_ZAP3", "Zapowiedź III", false, "yyyy-mm-dd"},
        {"ZAP_DT_SLUBU", "Data ślubu", true, "yyyy-mm-dd"},
        {"Y_O_PRZYBYL_P_ID", "Parafia narzeczonego"},
        {"A_O_PRZYBYL_P_ID", "Parafia narzeczonej"},
    },
    {},
    "pozycji Księgi Zapowiedzi",
    "pozycja Księgi Zapowiedzi",
    {{"ZAP_ON_O_ID", 'M', "Narzeczony"}, {"ZAP_ONA_O_ID", 'K', "Narzeczona"}},
};


}  // namespace

std::array<QDate, 4> ProposedBannsDates(const QDate& day)
{
    // A Wednesday is day 3, so 4 days are added; a Monday gets 6 and a Sunday 0. An invalid date
    // stays invalid, and so do all four results.
    const QDate sunday = day.addDays(7 - day.dayOfWeek());  // Qt: Monday 1 ... Sunday 7
    // For a Wednesday the four dates lie 4, 11, 18 and 25 days ahead. The callers rely on the
    // order: three announcements, then the wedding.
    return {sunday, sunday.addDays(7), sunday.addDays(14), sunday.addDays(21)};
}

const QString TdmfKZapowiedzi::NominativeName = QString::fromUtf8(kRegister.nominativeName);
const QString TdmfKZapowiedzi::GenitiveName = QString::fromUtf8(kRegister.genitiveName);

const QStringList& TdmfKZapowiedzi::FromClause()
{
    // osoby, parafie and stany_cywilne are each joined twice, once for each of the couple. The
    // parishes py and pa follow the keys stored in the entry, not o_przybyl_p_id of the person,
    // which is selected separately.
    static const QStringList from{
        QStringLiteral("FROM zapowiedzi"),
        QStringLiteral("  LEFT OUTER JOIN osoby y ON zap_on_o_id = y.o_id"),
        QStringLiteral("  LEFT OUTER JOIN parafie py ON zap_on_p_id = py.p_id"),
        QStringLiteral("  LEFT OUTER JOIN stany_cywilne scy ON zap_on_stc_id = scy.stc_id"),
        QStringLiteral("  LEFT OUTER JOIN osoby a ON zap_ona_o_id = a.o_id"),
        QStringLiteral("  LEFT OUTER JOIN parafie pa ON zap_ona_p_id = pa.p_id"),
        QStringLiteral("  LEFT OUTER JOIN stany_cywilne sca ON zap_ona_stc_id = sca.stc_id"),
        QStringLiteral("  LEFT OUTER JOIN usc ON zap_zezwusc_usc_id = usc_id")};
    return from;
}

TdmfKZapowiedzi::TdmfKZapowiedzi(QObject* owner) : QObject(owner)
{
    qryZap = new Dataset(HasMainConnection() ? &cnMain() : nullptr, this);
    qryZap->setObjectName(QStringLiteral("qryZap"));
    QStringList select{QStringLiteral("SELECT zapowiedzi.*,")};
    // The same block of columns is produced for the groom and the bride: arg replaces every %1
    // with the alias, giving y_o_nazwisko and then a_o_nazwisko.
    for (const char* p : {"y", "a"})
        select << QStringLiteral("  %1.o_nazwisko AS %1_o_nazwisko, %1.o_imie1 AS %1_o_imie1, %1.o_imie2 AS %1_o_imie2,"
                                 " %1.o_data_ur AS %1_o_data_ur, %1.o_miejsce_ur AS %1_o_miejsce_ur,"
                                 " %1.o_przybyl_p_id AS %1_o_przybyl_p_id,")
                      .arg(QLatin1String(p));
    // The last of these lines ends without a comma, because the FROM clause is appended straight
    // after it.
    select << QStringLiteral("  py.p_miejscowosc AS py_p_miejscowosc, py.p_wezwanie AS py_p_wezwanie,")
           << QStringLiteral("  pa.p_miejscowosc AS pa_p_miejscowosc, pa.p_wezwanie AS pa_p_wezwanie,")
           << QStringLiteral("  scy.stc_nazwa AS scy_stc_nazwa, sca.stc_nazwa AS sca_stc_nazwa, usc_nazwa");
    qryZap->setSql(select + FromClause());
    qryZap->setUpdateTable(QStringLiteral("zapowiedzi"), kColumns, QStringLiteral("ZAP_ID"));
    InstallRegister(qryZap, kRegister);
    // These three dates have no row in kRegister, so their display format is set here, field by
    // field.
    for (const char* date : {"ZAP_ZEZWUSC_DT", "Y_O_DATA_UR", "A_O_DATA_UR"})
        qryZap->fieldDef(QString::fromLatin1(date)).displayFormat = QStringLiteral("yyyy-mm-dd");
    // The entry date is the day the entry is made; the dates proposed count from it.
    qryZap->afterInsert = [this](Dataset& q) {
        // Today is looked up through this at each insert, so a function assigned to it later takes
        // effect. It is called once: two calls around midnight could give two different days.
        const QDate today = Today();
        NewRegisterEntry(q, kRegister, today);
        const std::array<QDate, 4> dates = ProposedBannsDates(today);
        q.setValue(QStringLiteral("ZAP_DT_ZAP1"), dates[0]);
        q.setValue(QStringLiteral("ZAP_DT_ZAP2"), dates[1]);
        // kRegister requires the first two announcements and the wedding date but not this third
        // one, so the user may clear it.
        q.setValue(QStringLiteral("ZAP_DT_ZAP3"), dates[2]);
        q.setValue(QStringLiteral("ZAP_DT_SLUBU"), dates[3]);
        // kRegister requires this flag, so it starts at 0 and is not left null.
        q.setValue(QStringLiteral("ZAP_F_OGLOSZONO"), 0);
    };
    // Y_ and A_ stand for the groom and the bride, as the aliases y and a do in FromClause.
    AddPersonNamesField(qryZap, "CLC_NY", "Narzeczony", 68, "Y_", false);
    AddPersonNamesField(qryZap, "CLC_NA", "Narzeczona", 68, "A_", false);
    AddPersonNamesField(qryZap, "CLC_NY_I", "Narzeczony", 70, "Y_", true);
    AddPersonNamesField(qryZap, "CLC_NA_I", "Narzeczona", 70, "A_", true);
    qryZap->addCalcField(QStringLiteral("CLC_F_OGLOSZONO"), FieldType::String, QStringLiteral("Ogłoszono"), 1,
                         [](const Dataset& q) -> QVariant { return PlusMinus(q.value(QStringLiteral("ZAP_F_OGLOSZONO"))); });
}

}  // namespace olvex
