#include "people/dmosoby.h"

#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/msg/messages.h"
#include "core/records/records.h"
#include "dict/places.h"

#include <QDate>

namespace olvex {

namespace {

constexpr int kForeignKey = -530;

QString joinedSql(std::initializer_list<const char*> lines)
{
    QStringList list;
    for (const char* l : lines)
        list << QString::fromUtf8(l);
    return list.join(QLatin1Char('\n'));
}

QString insertSql(const QString& table, const QStringList& columns)
{
    QStringList params;
    for (const QString& c : columns)
        params << QLatin1Char(':') + c;
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
           + QStringLiteral(") VALUES (") + params.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString modifySql(const QString& table, const QStringList& columns, const QString& key)
{
    QStringList sets;
    for (const QString& c : columns)
        sets << c + QStringLiteral(" = :") + c;
    return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
           + QStringLiteral(" WHERE ") + key + QStringLiteral(" = :OLD_") + key;
}

// A dictionary's default entry as a key: none (null) when the dictionary has no active entry.
QVariant defaultEntry(const char* prefix, const char* table)
{
    const QString p = QString::fromLatin1(prefix);
    const int id = DefaultEntryId(p + QStringLiteral("_id"), p + QStringLiteral("_lp"),
                                  p + QStringLiteral("_f_aktualny"), QString::fromLatin1(table));
    return id == 0 ? QVariant() : QVariant(id);
}

}  // namespace

const QStringList& TdmfOsoby::PersonColumns()
{
    static const QStringList columns = QStringLiteral(
        "O_ID O_ZYJE O_W_PARAFII O_PLEC O_NAZWISKO O_IMIE1 O_IMIE2 O_IMIE3 O_NAZWISKO_RODOWE O_DATA_UR "
        "O_MIEJSCE_UR O_OBW_ID O_PESEL O_DOKTOZ_TDT_ID O_DOKTOZ_NR O_DOKTOZ_DATA O_DOKTOZ_MIEJSCE O_TYTUL "
        "O_STO_ID O_WYZ_ID O_PRK_ID O_ZWP_ID O_STC_ID O_WYK_ID O_ZAW_ID O_MPR_ID O_ROWR_ID O_R_ID O_AKT_P_ID "
        "O_PRZYBYL_P_ID O_AKTURO_NR O_AKTURO_DATA O_AKTURO_USC_ID O_CHRZEST_JEST O_CHRZEST_DATA O_CHRZEST_NR "
        "O_CHRZEST_P_ID O_1K_JEST O_1K_DATA O_1K_NR O_1K_P_ID O_SLUB_DATA O_SLUB_RSL_ID O_SLUB_P_ID "
        "O_SLUB_USC_ID O_ZM_DATA O_ZM_NR O_ZM_PZGN_ID O_ZM_MPZ_ID O_ZM_AKTZGUSC_NR O_ZM_AKTZGUSC_DATA "
        "O_ZM_AKTZGUSC_USC_ID O_RODZICE_RSL_ID O_RODZICE_SLUB_DATA O_RODZICE_SLUB_P_ID O_RODZICE_SLUB_USC_ID "
        "O_OJCIEC_ZYJE O_OJCIEC_NAZWISKO O_OJCIEC_IMIE O_OJCIEC_DATA_UR O_OJCIEC_MIEJSCE_UR O_OJCIEC_WYZNANIE "
        "O_MATKA_NAZWISKO O_MATKA_NAZW_ROD O_MATKA_IMIE1 O_MATKA_IMIE2 O_MATKA_DATA_UR O_MATKA_MIEJSCE_UR "
        "O_MATKA_WYZNANIE O_MATKA_ZYJE O_A_PNSTW_ID O_A_WOJ_ID O_A_MIEJSCOWOSC O_A_MPRF_ID O_A_ULICA O_A_UMP_ID "
        "O_A_NR_DOMU O_A_NR_LOKALU O_A_KOD_POCZTOWY O_A_POCZTA O_A_TEL O_A_TEL_KOM O_A_EMAIL O_UWAGI")
                                          .split(QLatin1Char(' '));
    return columns;
}

const QStringList& TdmfOsoby::FamilyColumns()
{
    static const QStringList columns =
        QStringLiteral("R_ID R_NAZWISKO R_KOLEDA R_SZR_ID R_STR_ID R_SLUB_USC_ID R_SLUB_DATA R_SLUB_RSL_ID "
                       "R_SLUB_P_ID R_F_ARCHIWUM R_A_MPRF_ID R_A_UMP_ID R_A_PNSTW_ID R_A_WOJ_ID R_A_NR_DOMU "
                       "R_A_NR_LOKALU R_A_KOD_POCZTOWY R_A_POCZTA R_A_TEL R_A_TEL_KOM R_A_EMAIL R_UWAGI")
            .split(QLatin1Char(' '));
    return columns;
}

QString TdmfOsoby::PersonSelect(const QString& where, const QString& extraColumns, const QString& extraJoins)
{
    QString sql = joinedSql({
        "SELECT o.*,",
        "  obw.obw_nazwa, sto.sto_nazwa, wyz.wyz_nazwa, prk.prk_okreslenie, zwp.zwp_okreslenie,",
        "  stc.stc_nazwa, wyk.wyk_okreslenie, zaw.zaw_nazwa, mpr.mpr_nazwa, usc.usc_nazwa,",
        "  chr.p_wezwanie AS chr_p_wezwanie, chr.p_miejscowosc AS chr_p_miejscowosc,",
        "  o1k.p_wezwanie AS o1k_p_wezwanie, o1k.p_miejscowosc AS o1k_p_miejscowosc,",
        "  slub_rsl.rsl_nazwa AS slub_rsl_nazwa, slub_p.p_wezwanie AS slub_p_wezwanie,",
        "  slub_p.p_miejscowosc AS slub_p_miejscowosc, slub_usc.usc_nazwa AS slub_usc_nazwa,",
        "  pzgn.pzgn_okreslenie, mpz.mpz_okreslenie, zgon_usc.usc_nazwa AS zgon_usc_nazwa,",
        "  rodz_rsl.rsl_nazwa AS rodz_rsl_nazwa, rodzslub_p.p_wezwanie AS rodzslub_p_wezwanie,",
        "  rodzslub_p.p_miejscowosc AS rodzslub_p_miejscowosc, rodzslub_usc.usc_nazwa AS rodzslub_usc_nazwa,",
        "  r.r_nazwisko, r.r_a_nr_domu, r.r_a_nr_lokalu, r_mprf.mprf_nazwa AS rodzina_mprf_nazwa,",
        "  r_ump.ump_nazwa AS rodzina_ump_nazwa, akt_p.p_wezwanie AS akt_p_wezwanie,",
        "  akt_p.p_miejscowosc AS akt_p_miejscowosc, przybyl_p.p_wezwanie AS przybyl_p_wezwanie,",
        "  przybyl_p.p_miejscowosc AS przybyl_p_miejscowosc, woj.woj_nazwa,",
        "  o_mprf.mprf_nazwa AS osoba_mprf_nazwa, o_ump.ump_nazwa AS osoba_ump_nazwa, rowr.rowr_nazwa",
    });
    sql += extraColumns;
    sql += QLatin1Char('\n');
    sql += joinedSql({
        "FROM osoby o",
        "  LEFT JOIN obywatelstwa obw ON obw.obw_id = o.o_obw_id",
        "  LEFT JOIN statusy_osob sto ON sto.sto_id = o.o_sto_id",
        "  LEFT JOIN wyznania wyz ON wyz.wyz_id = o.o_wyz_id",
        "  LEFT JOIN praktykowania prk ON prk.prk_id = o.o_prk_id",
        "  LEFT JOIN zaangazowania zwp ON zwp.zwp_id = o.o_zwp_id",
        "  LEFT JOIN stany_cywilne stc ON stc.stc_id = o.o_stc_id",
        "  LEFT JOIN wyksztalcenia wyk ON wyk.wyk_id = o.o_wyk_id",
        "  LEFT JOIN zawody zaw ON zaw.zaw_id = o.o_zaw_id",
        "  LEFT JOIN miejsca_pracy mpr ON mpr.mpr_id = o.o_mpr_id",
        "  LEFT JOIN usc usc ON usc.usc_id = o.o_akturo_usc_id",
        "  LEFT JOIN parafie chr ON chr.p_id = o.o_chrzest_p_id",
        "  LEFT JOIN parafie o1k ON o1k.p_id = o.o_1k_p_id",
        "  LEFT JOIN rodzaje_slubow slub_rsl ON slub_rsl.rsl_id = o.o_slub_rsl_id",
        "  LEFT JOIN parafie slub_p ON slub_p.p_id = o.o_slub_p_id",
        "  LEFT JOIN usc slub_usc ON slub_usc.usc_id = o.o_slub_usc_id",
        "  LEFT JOIN przyczyny_zgonu pzgn ON pzgn.pzgn_id = o.o_zm_pzgn_id",
        "  LEFT JOIN miejsca_spocz_zm mpz ON mpz.mpz_id = o.o_zm_mpz_id",
        "  LEFT JOIN usc zgon_usc ON zgon_usc.usc_id = o.o_zm_aktzgusc_usc_id",
        "  LEFT JOIN rodzaje_slubow rodz_rsl ON rodz_rsl.rsl_id = o.o_rodzice_rsl_id",
        "  LEFT JOIN parafie rodzslub_p ON rodzslub_p.p_id = o.o_rodzice_slub_p_id",
        "  LEFT JOIN usc rodzslub_usc ON rodzslub_usc.usc_id = o.o_rodzice_slub_usc_id",
        "  LEFT JOIN rodziny r ON r.r_id = o.o_r_id",
        "  LEFT JOIN miejscowosci_parafii r_mprf ON r_mprf.mprf_id = r.r_a_mprf_id",
        "  LEFT JOIN ulice_miejscow_paraf r_ump ON r_ump.ump_id = r.r_a_ump_id",
        "  LEFT JOIN parafie akt_p ON akt_p.p_id = o.o_akt_p_id",
        "  LEFT JOIN parafie przybyl_p ON przybyl_p.p_id = o.o_przybyl_p_id",
        "  LEFT JOIN wojewodztwa woj ON woj.woj_id = o.o_a_woj_id",
        "  LEFT JOIN miejscowosci_parafii o_mprf ON o_mprf.mprf_id = o.o_a_mprf_id",
        "  LEFT JOIN ulice_miejscow_paraf o_ump ON o_ump.ump_id = o.o_a_ump_id",
        "  LEFT JOIN role_osob_w_rodzinie rowr ON rowr.rowr_id = o.o_rowr_id",
    });
    if (!extraJoins.isEmpty())
        sql += QLatin1Char('\n') + extraJoins;
    if (!where.isEmpty())
        sql += QStringLiteral("\nWHERE ") + where;
    return sql;
}

TdmfOsoby::TdmfOsoby(QObject* parent, bool activeFamiliesOnly, db::Connection* connection) : QObject(parent)
{
    setObjectName(QStringLiteral("dmfOsoby"));
    db::Connection* cn = connection ? connection : &cnMain();
    qryOsoby = new Dataset(cn, this);
    qryOsoby->setObjectName(QStringLiteral("qryOsoby"));
    qryRodziny = new Dataset(cn, this);
    qryRodziny->setObjectName(QStringLiteral("qryRodziny"));
    configurePersons();
    configureFamilies(activeFamiliesOnly);
}

void TdmfOsoby::configurePersons()
{
    Dataset& q = *qryOsoby;
    q.setSql(PersonSelect());
    q.setInsertSql(insertSql(QStringLiteral("osoby"), PersonColumns()));
    q.setModifySql(modifySql(QStringLiteral("osoby"), PersonColumns(), QStringLiteral("O_ID")));
    q.setDeleteSql(QStringLiteral("DELETE FROM osoby WHERE o_id = :OLD_O_ID"));

    struct Caption {
        const char* field;
        const char* caption;
    };
    static const Caption captions[] = {
        {"O_NAZWISKO", "Nazwisko"},       {"O_IMIE1", "Imię"},
        {"O_IMIE2", "Imię drugie"},       {"O_NAZWISKO_RODOWE", "Nazwisko rodowe"},
        {"O_DATA_UR", "Data ur."},        {"O_MIEJSCE_UR", "Miejsce ur."},
        {"WOJ_NAZWA", "Województwo"},     {"O_PESEL", "PESEL"},
        {"WYZ_NAZWA", "Wyznanie"},        {"O_ID", "Nr sys."},
    };
    for (const Caption& c : captions)
        q.fieldDef(QString::fromLatin1(c.field)).caption = QString::fromUtf8(c.caption);
    q.fieldDef(QStringLiteral("O_NAZWISKO")).required = true;
    q.fieldDef(QStringLiteral("O_NAZWISKO")).size = 32;
    q.fieldDef(QStringLiteral("O_W_PARAFII")).required = true;
    q.fieldDef(QStringLiteral("O_DATA_UR")).type = FieldType::Date;
    q.addCalcField(QStringLiteral("CLC_ZYJE"), FieldType::String, QStringLiteral("Żyje"), 1);
    q.addCalcField(QStringLiteral("CLC_PARAFIANIN"), FieldType::String, QStringLiteral("Parafianin"), 1);
    q.addCalcField(QStringLiteral("CLC_A_MIEJSCOWOSC"), FieldType::String, QStringLiteral("Miejscowość"), 64);
    q.addCalcField(QStringLiteral("CLC_A_ULICA"), FieldType::String, QStringLiteral("Ulica"), 64);

    q.afterInsert = [this](Dataset& ds) { qryOsobyAfterInsert(ds); };
    q.calcFields = [this](Dataset& ds) { qryOsobyCalcFields(ds); };
    q.fieldChanged[QStringLiteral("O_A_MIEJSCOWOSC")] = [this](Dataset& ds) { LocalityChanged(ds); };
    q.fieldChanged[QStringLiteral("O_A_ULICA")] = [this](Dataset& ds) { StreetChanged(ds); };
    q.beforePost = [this](Dataset& ds) { qryOsobyBeforePost(ds); };
    q.postError = [this](Dataset& ds, const std::exception& e) { return qryOsobyPostError(ds, e); };
    q.deleteError = [](Dataset&, const std::exception&) { return DeleteErrorMessage(QStringLiteral("Osoby")); };
}

void TdmfOsoby::qryOsobyAfterInsert(Dataset& ds)
{
    ds.setValue(QStringLiteral("O_ID"), NewId(QStringLiteral("g_osoby")));
    ds.setValue(QStringLiteral("O_ZYJE"), 1);
    ds.setValue(QStringLiteral("O_W_PARAFII"), 1);
    ds.setValue(QStringLiteral("O_OBW_ID"), defaultEntry("obw", "obywatelstwa"));
    ds.setValue(QStringLiteral("O_WYZ_ID"), defaultEntry("wyz", "wyznania"));
    ds.setValue(QStringLiteral("O_A_PNSTW_ID"), defaultEntry("pnstw", "panstwa"));
    ds.setValue(QStringLiteral("O_A_WOJ_ID"), defaultEntry("woj", "wojewodztwa"));
}

void TdmfOsoby::LocalityChanged(Dataset& ds)
{
    const QString name = ds.text(QStringLiteral("O_A_MIEJSCOWOSC"));
    const int id = name.isEmpty() ? 0 : LocalityIdByName(name);
    if (id != ds.intValue(QStringLiteral("O_A_MPRF_ID"))) {
        ds.setValue(QStringLiteral("O_A_UMP_ID"), QVariant());
        ds.setValue(QStringLiteral("O_A_ULICA"), QVariant());
    }
    ds.setValue(QStringLiteral("O_A_MPRF_ID"), id == 0 ? QVariant() : QVariant(id));
}

void TdmfOsoby::StreetChanged(Dataset& ds)
{
    const QString name = ds.text(QStringLiteral("O_A_ULICA"));
    const int id = name.isEmpty() ? 0 : StreetIdByName(name);
    ds.setValue(QStringLiteral("O_A_UMP_ID"), id == 0 ? QVariant() : QVariant(id));
}

void TdmfOsoby::qryOsobyCalcFields(Dataset& ds)
{
    ds.setValue(QStringLiteral("CLC_ZYJE"), PlusMinus(ds.value(QStringLiteral("O_ZYJE"))));
    ds.setValue(QStringLiteral("CLC_PARAFIANIN"), PlusMinus(ds.value(QStringLiteral("O_W_PARAFII"))));
    ds.setValue(QStringLiteral("CLC_A_MIEJSCOWOSC"), ds.isNull(QStringLiteral("O_A_MPRF_ID"))
                                                          ? ds.value(QStringLiteral("O_A_MIEJSCOWOSC"))
                                                          : ds.value(QStringLiteral("OSOBA_MPRF_NAZWA")));
    ds.setValue(QStringLiteral("CLC_A_ULICA"), ds.isNull(QStringLiteral("O_A_UMP_ID"))
                                                    ? ds.value(QStringLiteral("O_A_ULICA"))
                                                    : ds.value(QStringLiteral("OSOBA_UMP_NAZWA")));
}

void TdmfOsoby::qryOsobyBeforePost(Dataset& ds)
{
    // A parishioner belongs to the user's parish unless another is named; the key 0 (no
    // parish of the user recorded) is refused by FK_O_P_AKTUALNA and handled on failure.
    if (ds.intValue(QStringLiteral("O_W_PARAFII")) == 1 && ds.isNull(QStringLiteral("O_AKT_P_ID")))
        ds.setValue(QStringLiteral("O_AKT_P_ID"), OurParish().Id);
    if (ds.text(QStringLiteral("O_NAZWISKO_RODOWE")).isEmpty())
        ds.setValue(QStringLiteral("O_NAZWISKO_RODOWE"), ds.value(QStringLiteral("O_NAZWISKO")));
}

ErrorAction TdmfOsoby::qryOsobyPostError(Dataset& ds, const std::exception& error)
{
    const auto* dbError = dynamic_cast<const db::DbError*>(&error);
    if (dbError && dbError->sqlCode() == kForeignKey
        && dbError->message().contains(QStringLiteral("FK_O_P_AKTUALNA"), Qt::CaseInsensitive)) {
        ds.setValue(QStringLiteral("O_W_PARAFII"), 0);
        ds.setValue(QStringLiteral("O_AKT_P_ID"), QVariant());
        ShowErrorTitled(QStringLiteral("Nie można zapisać danych osoby z zaznaczonym polem Parafianin, ponieważ nie "
                                       "wprowadzono danych parafii użytkownika Olvex. Osoba zostanie zapisana bez "
                                       "zaznaczonego tego pola."),
                        QStringLiteral("Błąd zapisu do bazy danych"));
        return ErrorAction::Retry;
    }
    return HandlePostError(QStringLiteral("Osoba"), error);
}

void TdmfOsoby::configureFamilies(bool activeOnly)
{
    Dataset& q = *qryRodziny;
    QString sql = joinedSql({
        "SELECT r.*, szr.szr_nazwa, str.str_nazwa, usc.usc_nazwa, rsl.rsl_nazwa,",
        "  p.p_miejscowosc, p.p_wezwanie, mprf.mprf_nazwa, ump.ump_nazwa, woj.woj_nazwa",
        "FROM rodziny r",
        "  LEFT JOIN stopy_zyciowe_rodzin szr ON szr.szr_id = r.r_szr_id",
        "  LEFT JOIN statusy_rodzin str ON str.str_id = r.r_str_id",
        "  LEFT JOIN usc usc ON usc.usc_id = r.r_slub_usc_id",
        "  LEFT JOIN rodzaje_slubow rsl ON rsl.rsl_id = r.r_slub_rsl_id",
        "  LEFT JOIN parafie p ON p.p_id = r.r_slub_p_id",
        "  LEFT JOIN miejscowosci_parafii mprf ON mprf.mprf_id = r.r_a_mprf_id",
        "  LEFT JOIN ulice_miejscow_paraf ump ON ump.ump_id = r.r_a_ump_id",
        "  LEFT JOIN wojewodztwa woj ON woj.woj_id = r.r_a_woj_id",
    });
    if (activeOnly)
        sql += QStringLiteral("\nWHERE r.r_f_archiwum = 0");
    q.setSql(sql);
    q.setInsertSql(insertSql(QStringLiteral("rodziny"), FamilyColumns()));
    q.setModifySql(modifySql(QStringLiteral("rodziny"), FamilyColumns(), QStringLiteral("R_ID")));
    q.setDeleteSql(QStringLiteral("DELETE FROM rodziny WHERE r_id = :OLD_R_ID"));

    struct Caption {
        const char* field;
        const char* caption;
    };
    static const Caption captions[] = {
        {"R_ID", "Nr sys."},           {"R_NAZWISKO", "Nazwisko"},      {"R_KOLEDA", "Przyjmuje kolędę"},
        {"SZR_NAZWA", "Stopa życiowa"}, {"STR_NAZWA", "Status rodziny"}, {"USC_NAZWA", "USC ślubu"},
        {"R_SLUB_DATA", "Data ślubu"}, {"RSL_NAZWA", "Rodzaj ślubu"},   {"P_MIEJSCOWOSC", "Parafia ślubu"},
        {"MPRF_NAZWA", "Miejscowość"}, {"UMP_NAZWA", "Ulica"},          {"WOJ_NAZWA", "Wojewdztwo"},
        {"R_A_NR_DOMU", "Nr domu"},    {"R_A_NR_LOKALU", "Nr lokalu"},  {"R_A_KOD_POCZTOWY", "Kod poczt."},
        {"R_A_POCZTA", "Poczta"},      {"R_A_TEL", "Telefon"},          {"R_A_TEL_KOM", "Tel. kom."},
        {"R_A_EMAIL", "Email"},        {"R_UWAGI", "Notatka"},          {"R_A_MPRF_ID", "Miejscowość"},
    };
    for (const Caption& c : captions)
        q.fieldDef(QString::fromLatin1(c.field)).caption = QString::fromUtf8(c.caption);
    for (const char* f : {"R_NAZWISKO", "R_F_ARCHIWUM", "R_A_MPRF_ID", "R_A_NR_DOMU"})
        q.fieldDef(QString::fromLatin1(f)).required = true;
    q.addCalcField(QStringLiteral("CLC_F_ARCHIWUM"), FieldType::String, QStringLiteral("W parafii"), 1);

    q.afterInsert = [this](Dataset& ds) { qryRodzinyAfterInsert(ds); };
    q.calcFields = [this](Dataset& ds) { qryRodzinyCalcFields(ds); };
    q.beforePost = [this](Dataset& ds) { qryRodzinyBeforePost(ds); };
    SetEntityNames(&q, QStringLiteral("Rodziny"), QStringLiteral("Rodzina"));
}

void TdmfOsoby::qryRodzinyAfterInsert(Dataset& ds)
{
    ds.setValue(QStringLiteral("R_ID"), NewId(QStringLiteral("g_rodziny")));
    ds.setValue(QStringLiteral("R_F_ARCHIWUM"), 0);
    ds.setValue(QStringLiteral("R_A_PNSTW_ID"), defaultEntry("pnstw", "panstwa"));
    ds.setValue(QStringLiteral("R_A_WOJ_ID"), defaultEntry("woj", "wojewodztwa"));
    ds.setValue(QStringLiteral("R_SLUB_DATA"), QDate::currentDate());
    // The locality of the user's parish, when the parish has a locality of that name.
    const TrParafia ours = OurParish();
    const int locality = ours.Miejscowosc.isEmpty() ? 0 : LocalityIdByName(ours.Miejscowosc);
    ds.setValue(QStringLiteral("R_A_MPRF_ID"), locality == 0 ? QVariant() : QVariant(locality));
    ds.setValue(QStringLiteral("R_STR_ID"), defaultEntry("str", "statusy_rodzin"));
    ds.setValue(QStringLiteral("R_SZR_ID"), defaultEntry("szr", "stopy_zyciowe_rodzin"));
}

void TdmfOsoby::qryRodzinyCalcFields(Dataset& ds)
{
    ds.setValue(QStringLiteral("CLC_F_ARCHIWUM"), MinusPlus(ds.value(QStringLiteral("R_F_ARCHIWUM"))));
}

void TdmfOsoby::qryRodzinyBeforePost(Dataset& ds)
{
    if (ds.text(QStringLiteral("R_NAZWISKO")).trimmed().isEmpty()) {
        ShowError(QStringLiteral("Nazwisko rodziny nie może być puste."));
        throw AbortOperation();
    }
}

}  // namespace olvex
