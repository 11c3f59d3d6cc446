/*
 * Builds and configures two editable datasets, persons from osoby and families from rodziny.
 * Persons are listed by a narrow select whose dictionary names come through lookup fields, while a
 * single person is read by a wide joined select with the same display names, so calculated columns
 * work on either. Handlers on the datasets' events fill new rows, keep typed place names and
 * dictionary keys in step, ask about similar persons before an insert and repair one foreign key
 * refusal so that the post can be retried. The remaining functions withhold contact data without
 * consent and put a person's notes into text.
 */
#include "people/dmosoby.h"

#include "core/dataset/lookuptable.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/msg/messages.h"
#include "core/records/currentuser.h"
#include "core/records/records.h"
#include "dict/places.h"
#include "people/duplicates.h"

#include <QDate>
#include <algorithm>
#include <iterator>
#include <map>
#include <memory>

namespace olvex {

namespace {

// The SQL code of a refused foreign key. It does not tell which constraint refused, so
// qryOsobyPostError also looks for the constraint's name in the message.
constexpr int kForeignKey = -530;

// A dictionary's default entry as a key: none (null) when the dictionary has no active entry.
QVariant defaultEntry(const char* prefix, const char* table)
{
    // The column names are built from the prefix: "obw" gives obw_id, obw_lp and obw_f_aktualny. A
    // dictionary whose columns are named otherwise cannot be used here.
    const QString p = QString::fromLatin1(prefix);
    const int id = DefaultEntryId(p + QStringLiteral("_id"), p + QStringLiteral("_lp"),
                                  p + QStringLiteral("_f_aktualny"), QString::fromLatin1(table));
    // The key 0 stands for no entry and must not reach a field, where it would be stored as a
    // reference.
    return id == 0 ? QVariant() : QVariant(id);
}

}  // namespace

// The columns handed to setUpdateTable for osoby. A field missing here can still be shown:
// O_OGR_DATA, for one, is read by the list but is not in this list.
const QStringList& TdmfOsoby::PersonColumns()
{
    // The pieces are joined by the compiler and split at single spaces, so each piece but the last
    // must end with one space. Without it two names would run together, and two spaces would give
    // an empty name.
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
        "O_A_NR_DOMU O_A_NR_LOKALU O_A_KOD_POCZTOWY O_A_POCZTA O_A_TEL O_A_TEL_KOM O_A_EMAIL O_UWAGI "
        "O_ZGODA_KONTAKT O_ZGODA_KONTAKT_DATA")
                                          .split(QLatin1Char(' '));
    return columns;
}

// The counterpart of PersonColumns for rodziny, under the same rule about spaces. The names joined
// in by configureFamilies are display only and do not belong here.
const QStringList& TdmfOsoby::FamilyColumns()
{
    static const QStringList columns =
        QStringLiteral("R_ID R_NAZWISKO R_KOLEDA R_SZR_ID R_STR_ID R_SLUB_USC_ID R_SLUB_DATA R_SLUB_RSL_ID "
                       "R_SLUB_P_ID R_F_ARCHIWUM R_A_MPRF_ID R_A_UMP_ID R_A_PNSTW_ID R_A_WOJ_ID R_A_NR_DOMU "
                       "R_A_NR_LOKALU R_A_KOD_POCZTOWY R_A_POCZTA R_A_TEL R_A_TEL_KOM R_A_EMAIL R_UWAGI")
            .split(QLatin1Char(' '));
    return columns;
}

namespace {

// The display columns of a person that come from small tables by one key of the person.
struct DisplayColumn {
    // Without an alias in kPersonLookups, where PersonSelect puts the entry's alias before it;
    // with the alias already written in kFamilyShown.
    const char* column;  // of the table
    const char* as;      // the person's field
};
struct PersonLookup {
    const char* table;
    // Must differ from the other aliases and from o, r, r_mprf and r_ump, since parafie and usc
    // are joined several times in one statement. It also identifies the entry in
    // kPersonListLookups.
    const char* alias;
    const char* key;        // of the table
    const char* personKey;  // the person's column holding it
    // An initializer_list does not own its elements. They live as long as the table because it is
    // initialized in place with braces; an entry filled from a local list would be left pointing
    // at dead data.
    std::initializer_list<DisplayColumn> shown;
};

// Serves both ways of reading a person: PersonSelect makes a join of each entry, addPersonLookups
// a lookup of the few the list shows. The chr entry becomes LEFT JOIN parafie chr ON chr.p_id =
// o.o_chrzest_p_id with chr.p_wezwanie AS chr_p_wezwanie. Names in the second place of a pair must
// be unique in the whole table, as they become fields of one row.
const PersonLookup kPersonLookups[] = {
    {"obywatelstwa", "obw", "obw_id", "o_obw_id", {{"obw_nazwa", "obw_nazwa"}}},
    {"statusy_osob", "sto", "sto_id", "o_sto_id", {{"sto_nazwa", "sto_nazwa"}}},
    {"wyznania", "wyz", "wyz_id", "o_wyz_id", {{"wyz_nazwa", "wyz_nazwa"}}},
    {"praktykowania", "prk", "prk_id", "o_prk_id", {{"prk_okreslenie", "prk_okreslenie"}}},
    {"zaangazowania", "zwp", "zwp_id", "o_zwp_id", {{"zwp_okreslenie", "zwp_okreslenie"}}},
    {"stany_cywilne", "stc", "stc_id", "o_stc_id", {{"stc_nazwa", "stc_nazwa"}}},
    {"wyksztalcenia", "wyk", "wyk_id", "o_wyk_id", {{"wyk_okreslenie", "wyk_okreslenie"}}},
    {"zawody", "zaw", "zaw_id", "o_zaw_id", {{"zaw_nazwa", "zaw_nazwa"}}},
    {"miejsca_pracy", "mpr", "mpr_id", "o_mpr_id", {{"mpr_nazwa", "mpr_nazwa"}}},
    {"usc", "usc", "usc_id", "o_akturo_usc_id", {{"usc_nazwa", "usc_nazwa"}}},
    {"parafie", "chr", "p_id", "o_chrzest_p_id",
     {{"p_wezwanie", "chr_p_wezwanie"}, {"p_miejscowosc", "chr_p_miejscowosc"}}},
    {"parafie", "o1k", "p_id", "o_1k_p_id", {{"p_wezwanie", "o1k_p_wezwanie"}, {"p_miejscowosc", "o1k_p_miejscowosc"}}},
    {"rodzaje_slubow", "slub_rsl", "rsl_id", "o_slub_rsl_id", {{"rsl_nazwa", "slub_rsl_nazwa"}}},
    {"parafie", "slub_p", "p_id", "o_slub_p_id",
     {{"p_wezwanie", "slub_p_wezwanie"}, {"p_miejscowosc", "slub_p_miejscowosc"}}},
    {"usc", "slub_usc", "usc_id", "o_slub_usc_id", {{"usc_nazwa", "slub_usc_nazwa"}}},
    {"przyczyny_zgonu", "pzgn", "pzgn_id", "o_zm_pzgn_id", {{"pzgn_okreslenie", "pzgn_okreslenie"}}},
    {"miejsca_spocz_zm", "mpz", "mpz_id", "o_zm_mpz_id", {{"mpz_okreslenie", "mpz_okreslenie"}}},
    {"usc", "zgon_usc", "usc_id", "o_zm_aktzgusc_usc_id", {{"usc_nazwa", "zgon_usc_nazwa"}}},
    {"rodzaje_slubow", "rodz_rsl", "rsl_id", "o_rodzice_rsl_id", {{"rsl_nazwa", "rodz_rsl_nazwa"}}},
    {"parafie", "rodzslub_p", "p_id", "o_rodzice_slub_p_id",
     {{"p_wezwanie", "rodzslub_p_wezwanie"}, {"p_miejscowosc", "rodzslub_p_miejscowosc"}}},
    {"usc", "rodzslub_usc", "usc_id", "o_rodzice_slub_usc_id", {{"usc_nazwa", "rodzslub_usc_nazwa"}}},
    {"parafie", "akt_p", "p_id", "o_akt_p_id", {{"p_wezwanie", "akt_p_wezwanie"}, {"p_miejscowosc", "akt_p_miejscowosc"}}},
    {"parafie", "przybyl_p", "p_id", "o_przybyl_p_id",
     {{"p_wezwanie", "przybyl_p_wezwanie"}, {"p_miejscowosc", "przybyl_p_miejscowosc"}}},
    {"wojewodztwa", "woj", "woj_id", "o_a_woj_id", {{"woj_nazwa", "woj_nazwa"}}},
    {"miejscowosci_parafii", "o_mprf", "mprf_id", "o_a_mprf_id", {{"mprf_nazwa", "osoba_mprf_nazwa"}}},
    {"ulice_miejscow_paraf", "o_ump", "ump_id", "o_a_ump_id", {{"ump_nazwa", "osoba_ump_nazwa"}}},
    {"role_osob_w_rodzinie", "rowr", "rowr_id", "o_rowr_id", {{"rowr_nazwa", "rowr_nazwa"}}},
};

// The person's family and the names of its locality and street.
const char* const kFamilyPlaces =
    "LEFT JOIN miejscowosci_parafii r_mprf ON r_mprf.mprf_id = r.r_a_mprf_id "
    "LEFT JOIN ulice_miejscow_paraf r_ump ON r_ump.ump_id = r.r_a_ump_id";
// These come from three aliases, r, r_mprf and r_ump, so each carries its own and PersonSelect
// adds none.
const DisplayColumn kFamilyShown[] = {{"r.r_nazwisko", "r_nazwisko"},
                                      {"r.r_a_nr_domu", "r_a_nr_domu"},
                                      {"r.r_a_nr_lokalu", "r_a_nr_lokalu"},
                                      {"r_mprf.mprf_nazwa", "rodzina_mprf_nazwa"},
                                      {"r_ump.ump_nazwa", "rodzina_ump_nazwa"}};

}  // namespace

// Puts the statement together from a column list and a join list filled side by side. extraColumns
// is appended as it stands, so it must begin with its own comma; where comes without the word
// WHERE. Without joinLookups only o.* is read, and the extra parts may then use no alias but o and
// those they join themselves.
QString TdmfOsoby::PersonSelect(const QString& where, const QString& extraColumns, const QString& extraJoins,
                                bool joinLookups)
{
    QStringList columns{QStringLiteral("o.*")};
    QStringList joins;
    if (joinLookups) {
        for (const DisplayColumn& d : kFamilyShown)
            columns << QString::fromLatin1(d.column) + QStringLiteral(" AS ") + QString::fromLatin1(d.as);
        // The family goes first because its locality and street are joined through r. Left joins
        // keep a person who has no family or whose dictionary keys are empty.
        joins << QStringLiteral("  LEFT JOIN rodziny r ON r.r_id = o.o_r_id ") + QString::fromLatin1(kFamilyPlaces);
        for (const PersonLookup& l : kPersonLookups) {
            const QString alias = QString::fromLatin1(l.alias);
            for (const DisplayColumn& d : l.shown)
                columns << alias + u'.' + QString::fromLatin1(d.column) + QStringLiteral(" AS ") + QString::fromLatin1(d.as);
            joins << QStringLiteral("  LEFT JOIN %1 %2 ON %2.%3 = o.%4")
                         .arg(QString::fromLatin1(l.table), alias, QString::fromLatin1(l.key), QString::fromLatin1(l.personKey));
        }
    }
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(",\n  ")) + extraColumns
                  + QStringLiteral("\nFROM osoby o\n") + joins.join(u'\n');
    // Placed after the built-in joins so that it can refer to their aliases.
    if (!extraJoins.isEmpty())
        sql += QLatin1Char('\n') + extraJoins;
    if (!where.isEmpty())
        sql += QStringLiteral("\nWHERE ") + where;
    return sql;
}

namespace {

// The columns of a person that the list shows or calculates its columns from.
const char* const kPersonListColumns =
    "o.o_id, o.o_nazwisko, o.o_imie1, o.o_nazwisko_rodowe, o.o_data_ur, o.o_miejsce_ur, o.o_a_miejscowosc, "
    "o.o_a_mprf_id, o.o_a_ulica, o.o_a_ump_id, o.o_a_woj_id, o.o_pesel, o.o_wyz_id, o.o_w_parafii, o.o_zyje, o.o_ogr_data, "
    "o.o_a_tel, o.o_a_tel_kom, o.o_a_email, o.o_zgoda_kontakt";
// The names from other tables that the list shows (by the alias of kPersonLookups).
const char* const kPersonListLookups[] = {"woj", "wyz", "o_mprf", "o_ump"};

}  // namespace

// Has no ORDER BY and no joins: configurePersons states the order separately and the names come
// from addPersonLookups. A column that a calculated or lookup field of the list reads must
// therefore be in kPersonListColumns, or the list has nothing to work it out from.
QString TdmfOsoby::PersonListSelect()
{
    return QStringLiteral("SELECT ") + QString::fromLatin1(kPersonListColumns) + QStringLiteral("\nFROM osoby o");
}

// The list reads only what it shows (a sixth of a person's columns), and shows the names
// from other tables through lookup fields: joining them to every row of a parish of 100,000
// persons costs the server well over a second. The whole person, with the names of all it
// refers to, is read by key when it is edited or handed over by the picker.
void TdmfOsoby::addPersonLookups()
{
    // Each field gets the name PersonSelect gives the joined column, so captions and calculated
    // columns need not know which select filled the row. For woj, the person's o_a_woj_id is
    // looked up in wojewodztwa and shown as woj_nazwa.
    for (const PersonLookup& l : kPersonLookups) {
        // Chosen by alias and not by table, because a table such as parafie stands in several
        // entries with different keys of the person.
        if (std::find_if(std::begin(kPersonListLookups), std::end(kPersonListLookups),
                         [&](const char* alias) { return qstrcmp(alias, l.alias) == 0; })
            == std::end(kPersonListLookups))
            continue;
        QStringList shown;
        for (const DisplayColumn& d : l.shown)
            shown << QString::fromLatin1(d.column);
        // One table object is shared by all the fields of an entry, however many columns it shows.
        const auto table = std::make_shared<LookupTable>(QString::fromLatin1(l.table), QString::fromLatin1(l.key), shown);
        for (const DisplayColumn& d : l.shown)
            qryOsoby->addLookupField(QString::fromLatin1(d.as), QString::fromLatin1(l.personKey), table,
                                     QString::fromLatin1(d.column));
    }
}

// A null connection means the program's own. Both datasets are created before either is
// configured, with this object as their parent; their handlers capture this, so they must not be
// used after it is gone.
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

// Sets up reading first, then the fields, then the event handlers. The calculated columns depend
// on fields of the list select and on the lookup fields, so a change to either of those must be
// checked against the rules below.
void TdmfOsoby::configurePersons()
{
    Dataset& q = *qryOsoby;
    q.setSql(PersonListSelect());
    // The parameter :O_ID bears the name of the key field given as the second argument, which is
    // how one person is picked out.
    q.setRecordSql(PersonSelect(QStringLiteral("o.o_id = :O_ID")), QStringLiteral("O_ID"));
    // Every persons window and person picker of the run shows the same rows.
    q.setSharedRows(QStringLiteral("osoby"), QStringLiteral("O_ID"));
    // The list's order, by surname, read from the start of the database's index over it.
    q.setOrderedInDatabase(QStringLiteral("O_NAZWISKO"), QStringLiteral("o.o_nazwisko"));
    addPersonLookups();
    // Only columns of osoby are named for saving; the dictionary names in the same row belong to
    // other tables.
    q.setUpdateTable(QStringLiteral("osoby"), PersonColumns(), QStringLiteral("O_ID"));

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
        // named by a refusal of what was typed into them
        {"O_ZAW_ID", "Zawód"},            {"O_UWAGI", "Notatka"},
    };
    // Field names are plain ASCII, but the captions hold Polish letters and must be read as UTF-8.
    for (const Caption& c : captions)
        q.fieldDef(QString::fromLatin1(c.field)).caption = QString::fromUtf8(c.caption);
    q.fieldDef(QStringLiteral("O_NAZWISKO")).required = true;
    q.fieldDef(QStringLiteral("O_NAZWISKO")).size = 32;
    q.fieldDef(QStringLiteral("O_W_PARAFII")).required = true;
    q.fieldDef(QStringLiteral("O_DATA_UR")).type = FieldType::Date;
    // Each calculated column has its own rule, so that sorting or searching the list by one
    // of them calculates only that one.
    q.addCalcField(QStringLiteral("CLC_ZYJE"), FieldType::String, QStringLiteral("Żyje"), 1,
                   [](const Dataset& ds) -> QVariant { return PlusMinus(ds.value(QStringLiteral("O_ZYJE"))); });
    q.addCalcField(QStringLiteral("CLC_PARAFIANIN"), FieldType::String, QStringLiteral("Parafianin"), 1,
                   [](const Dataset& ds) -> QVariant { return PlusMinus(ds.value(QStringLiteral("O_W_PARAFII"))); });
    // A restricted person is marked wherever it is listed.
    q.addCalcField(QStringLiteral("CLC_OGRANICZENIE"), FieldType::String, QStringLiteral("Ograniczenie"), 12,
                   [](const Dataset& ds) -> QVariant {
                       // An unrestricted person gets an empty string, not null.
                       return ds.isNull(QStringLiteral("O_OGR_DATA")) ? QString() : QStringLiteral("OGRANICZONE");
                   });
    // Contact data only with the person's consent, or when the user asked for them.
    const char* const contacts[][3] = {
        {"CLC_A_TEL", "O_A_TEL", "Telefon"}, {"CLC_A_TEL_KOM", "O_A_TEL_KOM", "Tel. kom."}, {"CLC_A_EMAIL", "O_A_EMAIL", "E-mail"}};
    // Each entry is the calculated field, the field it reads and the caption.
    for (const auto& c : contacts) {
        // Copied into the rule below, since the loop variable is gone when the rule runs.
        // ContactsWithoutConsent is instead read through this at each calculation, so a changed
        // setting counts from the next one on.
        const QString field = QString::fromLatin1(c[1]);
        q.addCalcField(QString::fromLatin1(c[0]), FieldType::String, QString::fromUtf8(c[2]), 128,
                       [this, field](const Dataset& ds) { return ContactShown(ds, field, ContactsWithoutConsent); });
    }
    q.addCalcField(QStringLiteral("CLC_A_MIEJSCOWOSC"), FieldType::String, QStringLiteral("Miejscowość"), 64,
                   [](const Dataset& ds) {
                       // With a dictionary key the dictionary's name is shown, so an entry renamed
                       // there reads correctly even if the person still holds the old text. The
                       // typed text counts only when no key is set.
                       return ds.isNull(QStringLiteral("O_A_MPRF_ID")) ? ds.value(QStringLiteral("O_A_MIEJSCOWOSC"))
                                                                      : ds.value(QStringLiteral("OSOBA_MPRF_NAZWA"));
                   });
    q.addCalcField(QStringLiteral("CLC_A_ULICA"), FieldType::String, QStringLiteral("Ulica"), 64,
                   [](const Dataset& ds) {
                       // The same choice as for the locality: the dictionary's street when there
                       // is a key, otherwise the typed one.
                       return ds.isNull(QStringLiteral("O_A_UMP_ID")) ? ds.value(QStringLiteral("O_A_ULICA"))
                                                                     : ds.value(QStringLiteral("OSOBA_UMP_NAZWA"));
                   });

    q.afterInsert = [this](Dataset& ds) { qryOsobyAfterInsert(ds); };
    // Hung on the typed names, not on the keys: code that sets O_A_MPRF_ID directly does not make
    // LocalityChanged clear the street.
    q.fieldChanged[QStringLiteral("O_A_MIEJSCOWOSC")] = [this](Dataset& ds) { LocalityChanged(ds); };
    q.fieldChanged[QStringLiteral("O_A_ULICA")] = [this](Dataset& ds) { StreetChanged(ds); };
    q.beforePost = [this](Dataset& ds) { qryOsobyBeforePost(ds); };
    q.postError = [this](Dataset& ds, const std::exception& e) { return qryOsobyPostError(ds, e); };
    q.deleteError = [](Dataset&, const std::exception&) { return DeleteErrorMessage(QStringLiteral("Osoby")); };
}

// Fills a new person before the user sees it. The defaults are ordinary values that can be
// changed, and a dictionary without a default entry leaves its field empty.
void TdmfOsoby::qryOsobyAfterInsert(Dataset& ds)
{
    // The key is taken now and not at saving, so it is known while the person is still being
    // edited.
    ds.setValue(QStringLiteral("O_ID"), NewId(QStringLiteral("g_osoby")));
    ds.setValue(QStringLiteral("O_ZYJE"), 1);
    ds.setValue(QStringLiteral("O_W_PARAFII"), 1);
    ds.setValue(QStringLiteral("O_OBW_ID"), defaultEntry("obw", "obywatelstwa"));
    ds.setValue(QStringLiteral("O_WYZ_ID"), defaultEntry("wyz", "wyznania"));
    ds.setValue(QStringLiteral("O_A_PNSTW_ID"), defaultEntry("pnstw", "panstwa"));
    ds.setValue(QStringLiteral("O_A_WOJ_ID"), defaultEntry("woj", "wojewodztwa"));
}

// Derives the locality's key from the typed name. A name the dictionary does not know is allowed:
// the text stays and the key becomes null.
void TdmfOsoby::LocalityChanged(Dataset& ds)
{
    const QString name = ds.text(QStringLiteral("O_A_MIEJSCOWOSC"));
    const int id = name.isEmpty() ? 0 : LocalityIdByName(name);
    // A street belongs to its locality, so it goes when the key changes. If the key was 7 and the
    // new name gives 9, street and street key are cleared; if the name gives 7 again, both stay.
    if (id != ds.intValue(QStringLiteral("O_A_MPRF_ID"))) {
        ds.setValue(QStringLiteral("O_A_UMP_ID"), QVariant());
        ds.setValue(QStringLiteral("O_A_ULICA"), QVariant());
    }
    // Written last, because the comparison above needs the previous key.
    ds.setValue(QStringLiteral("O_A_MPRF_ID"), id == 0 ? QVariant() : QVariant(id));
}

// Works as LocalityChanged does, but nothing depends on the street, so there is nothing to clear.
// An unknown street is kept as text with a null key.
void TdmfOsoby::StreetChanged(Dataset& ds)
{
    const QString name = ds.text(QStringLiteral("O_A_ULICA"));
    const int id = name.isEmpty() ? 0 : StreetIdByName(name);
    ds.setValue(QStringLiteral("O_A_UMP_ID"), id == 0 ? QVariant() : QVariant(id));
}

void TdmfOsoby::qryOsobyBeforePost(Dataset& ds)
{
    // A parishioner belongs to the user's parish unless another is named; the key 0 (no
    // parish of the user recorded) is refused by FK_O_P_AKTUALNA and handled on failure.
    if (ds.intValue(QStringLiteral("O_W_PARAFII")) == 1 && ds.isNull(QStringLiteral("O_AKT_P_ID")))
        ds.setValue(QStringLiteral("O_AKT_P_ID"), OurParish().Id);
    // An empty family name at birth is taken to be the present surname, so the field is stored
    // filled whenever the surname is.
    if (ds.text(QStringLiteral("O_NAZWISKO_RODOWE")).isEmpty())
        ds.setValue(QStringLiteral("O_NAZWISKO_RODOWE"), ds.value(QStringLiteral("O_NAZWISKO")));
    // Asked for new persons only: the search is given no key to leave out, so an edited person
    // could be matched with its own row. It comes last because it may stop the post by an
    // exception.
    if (ds.state() == DatasetState::Insert)
        AskAboutSimilarPersons(ds);
}

// Ends in one of three ways. The user takes the existing person: its key is left in
// ExistingPersonChosen and the post is aborted. The user declines both questions: the post is
// aborted with 0 there. The user saves anyway, or nothing similar is found: it returns and the
// post goes on. After an abort the caller can tell the first two apart only by that member.
void TdmfOsoby::AskAboutSimilarPersons(Dataset& ds)
{
    // Cleared at each attempt, so that an answer from an earlier post is not taken for this one.
    ExistingPersonChosen = 0;
    duplicates::PersonKey typed;
    typed.surname = ds.text(QStringLiteral("O_NAZWISKO"));
    typed.firstName = ds.text(QStringLiteral("O_IMIE1"));
    // An empty date of birth becomes an invalid QDate here, not some default day.
    typed.birthDate = ds.value(QStringLiteral("O_DATA_UR")).toDate();
    typed.pesel = ds.text(QStringLiteral("O_PESEL"));
    const std::vector<int> similar = duplicates::StrongMatches(*ds.connection(), typed);
    if (similar.empty())
        return;
    // Only the first match is described and offered: with matches 12 and 40 the question is about
    // 12.
    const QList<QVariantList> rows = ds.connection()->selectRows(
        QStringLiteral("SELECT o_nazwisko, o_imie1, o_data_ur, o_pesel FROM osoby WHERE o_id = :id"),
        {{QStringLiteral("id"), similar.front()}});
    // Stands if the row cannot be read any more; otherwise it is replaced by name, date and
    // number, such as "..., ur. 15.03.1990, PESEL ... (nr sys. 12)", with the parts that are empty
    // left out.
    QString who = QStringLiteral("nr sys. %1").arg(similar.front());
    if (!rows.isEmpty()) {
        const QVariantList& r = rows.front();
        // The select gives the surname first, the text the first name first. Trimming removes the
        // space left by a missing one.
        who = (r[1].toString() + u' ' + r[0].toString()).trimmed();
        if (r[2].isValid() && !r[2].isNull())
            who += QStringLiteral(", ur. ") + r[2].toDate().toString(QStringLiteral("dd.MM.yyyy"));
        if (!r[3].toString().isEmpty())
            who += QStringLiteral(", PESEL ") + r[3].toString();
        who += QStringLiteral(" (nr sys. %1)").arg(similar.front());
    }
    if (AskYesNo(QStringLiteral("Podobna osoba już jest w kartotece: %1. Czy to ta sama osoba?\n\n"
                                "Tak: zostanie użyta osoba z kartoteki, a nowa nie zostanie zapisana.")
                     .arg(who))) {
        // Must be set before the throw, which leaves the function at once.
        ExistingPersonChosen = similar.front();
        throw AbortOperation();
    }
    // Declining the first question only says that it is another person; saving a possible
    // duplicate needs this second consent.
    if (!AskYesNo(QStringLiteral("Zapisać nową osobę mimo to?\n\nNie: powrót do edycji danych.")))
        throw AbortOperation();
}

// Repairs the one refusal expected when the user's parish is not recorded, and leaves all others
// to HandlePostError. Returning Retry is sound only because the row has been changed first: a null
// parish key cannot break the same constraint, so this branch is not entered again for it.
ErrorAction TdmfOsoby::qryOsobyPostError(Dataset& ds, const std::exception& error)
{
    // Null when the error did not come from the database; such an error goes straight to
    // HandlePostError.
    const auto* dbError = dynamic_cast<const db::DbError*>(&error);
    if (dbError && dbError->sqlCode() == kForeignKey
        && dbError->message().contains(QStringLiteral("FK_O_P_AKTUALNA"), Qt::CaseInsensitive)) {
        // Both fields must change. With O_W_PARAFII left at 1 and the key null, qryOsobyBeforePost
        // would fill in the same refused key again.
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

// Unlike persons, families have a single joined select for the list and the record alike. Its left
// joins keep a family whose dictionary keys are empty.
void TdmfOsoby::configureFamilies(bool activeOnly)
{
    Dataset& q = *qryRodziny;
    QStringList sql{
        QStringLiteral("SELECT r.*, szr.szr_nazwa, str.str_nazwa, usc.usc_nazwa, rsl.rsl_nazwa,"),
        QStringLiteral("  p.p_miejscowosc, p.p_wezwanie, mprf.mprf_nazwa, ump.ump_nazwa, woj.woj_nazwa"),
        QStringLiteral("FROM rodziny r"),
        QStringLiteral("  LEFT JOIN stopy_zyciowe_rodzin szr ON szr.szr_id = r.r_szr_id"),
        QStringLiteral("  LEFT JOIN statusy_rodzin str ON str.str_id = r.r_str_id"),
        QStringLiteral("  LEFT JOIN usc usc ON usc.usc_id = r.r_slub_usc_id"),
        QStringLiteral("  LEFT JOIN rodzaje_slubow rsl ON rsl.rsl_id = r.r_slub_rsl_id"),
        QStringLiteral("  LEFT JOIN parafie p ON p.p_id = r.r_slub_p_id"),
        QStringLiteral("  LEFT JOIN miejscowosci_parafii mprf ON mprf.mprf_id = r.r_a_mprf_id"),
        QStringLiteral("  LEFT JOIN ulice_miejscow_paraf ump ON ump.ump_id = r.r_a_ump_id"),
        QStringLiteral("  LEFT JOIN wojewodztwa woj ON woj.woj_id = r.r_a_woj_id"),
    };
    // Must stay the last line of the statement. A null flag does not equal 0, so such a family
    // would be left out as well.
    if (activeOnly)
        sql << QStringLiteral("WHERE r.r_f_archiwum = 0");
    q.setSql(sql);
    q.setUpdateTable(QStringLiteral("rodziny"), FamilyColumns(), QStringLiteral("R_ID"));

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
    // A family's locality is required as a dictionary key; there is no typed locality to fall back
    // on as with a person. R_F_ARCHIWUM is filled at insertion, so the user normally supplies the
    // others.
    for (const char* f : {"R_NAZWISKO", "R_F_ARCHIWUM", "R_A_MPRF_ID", "R_A_NR_DOMU"})
        q.fieldDef(QString::fromLatin1(f)).required = true;
    // The sign is reversed on purpose of the caption: the flag says the family is archived, the
    // column says it is in the parish.
    q.addCalcField(QStringLiteral("CLC_F_ARCHIWUM"), FieldType::String, QStringLiteral("W parafii"), 1,
                   [](const Dataset& ds) -> QVariant { return MinusPlus(ds.value(QStringLiteral("R_F_ARCHIWUM"))); });

    q.afterInsert = [this](Dataset& ds) { qryRodzinyAfterInsert(ds); };
    q.beforePost = [this](Dataset& ds) { qryRodzinyBeforePost(ds); };
    // Hung on the key itself, since a family's locality is chosen and not typed.
    q.fieldChanged[QStringLiteral("R_A_MPRF_ID")] = [this](Dataset& ds) { FamilyLocalityChanged(ds); };
    SetEntityNames(&q, QStringLiteral("Rodziny"), QStringLiteral("Rodzina"));
}

void TdmfOsoby::qryRodzinyAfterInsert(Dataset& ds)
{
    ds.setValue(QStringLiteral("R_ID"), NewId(QStringLiteral("g_rodziny")));
    ds.setValue(QStringLiteral("R_F_ARCHIWUM"), 0);
    ds.setValue(QStringLiteral("R_A_PNSTW_ID"), defaultEntry("pnstw", "panstwa"));
    ds.setValue(QStringLiteral("R_A_WOJ_ID"), defaultEntry("woj", "wojewodztwa"));
    // No marriage date until one is entered: today's date would be stored unseen while the
    // date field is disabled (no kind of marriage chosen).
    // The locality of the user's parish, when the parish has a locality of that name.
    const TrParafia ours = OurParish();
    // No search is made for an empty name. A parish without a recorded locality, or with one the
    // dictionary lacks, leaves the field null, and as it is required the user has to choose.
    const int locality = ours.Miejscowosc.isEmpty() ? 0 : LocalityIdByName(ours.Miejscowosc);
    // A new family has no street yet, so FamilyLocalityChanged returns here without a query.
    ds.setValue(QStringLiteral("R_A_MPRF_ID"), locality == 0 ? QVariant() : QVariant(locality));
    ds.setValue(QStringLiteral("R_STR_ID"), defaultEntry("str", "statusy_rodzin"));
    ds.setValue(QStringLiteral("R_SZR_ID"), defaultEntry("szr", "stopy_zyciowe_rodzin"));
}

// Clears the street unless it lies in the chosen locality. It asks the database where the street
// belongs instead of comparing with the previous locality, so choosing the same one again keeps
// the street: for a street of locality 3, a change to 4 clears it and 3 leaves it.
void TdmfOsoby::FamilyLocalityChanged(Dataset& ds)
{
    const QVariant street = ds.value(QStringLiteral("R_A_UMP_ID"));
    if (street.isNull())
        return;
    const QVariant locality = ds.value(QStringLiteral("R_A_MPRF_ID"));
    const QVariant streetLocality = ds.connection()->selectValue(
        QStringLiteral("SELECT ump_mprf_id FROM ulice_miejscow_paraf WHERE ump_id = :id"), {{QStringLiteral("id"), street}});
    // An emptied locality, or a street whose row or locality cannot be found, also counts as a
    // mismatch.
    if (locality.isNull() || streetLocality.isNull() || streetLocality.toInt() != locality.toInt())
        ds.setValue(QStringLiteral("R_A_UMP_ID"), QVariant());
}

// Catches a surname made only of spaces, which is not empty as a value. The message is shown
// first, as the exception is thrown without one.
void TdmfOsoby::qryRodzinyBeforePost(Dataset& ds)
{
    if (ds.text(QStringLiteral("R_NAZWISKO")).trimmed().isEmpty()) {
        ShowError(QStringLiteral("Nazwisko rodziny nie może być puste."));
        throw AbortOperation();
    }
}

// Lists the notes of all baptism entries of one person, with a correcting note right after the
// note it corrects. The sort takes date and key from the corrected note where there is one: note 5
// of 2001, its correction 9 of 2010 and note 7 of 2005 come out as 5, 9, 7. Notes without a date
// go last.
QString TdmfOsoby::PersonNotesSelect()
{
    // PersonNotesText reads these columns by position, so a new one belongs at the end. Both
    // fragments are put in by one arg call, which does not search inserted text for further
    // placeholders. Besides :id, the caller binds :poufne, which is not written in the text here.
    return QStringLiteral(
               "SELECT a.adn_id, a.adn_data, %2 rad_nazwa, %1 adn_tresc, ch.ch_rok || '/' || ch.ch_lp adn_akt, "
               "IIF(EXISTS (SELECT 1 FROM adnotacje s WHERE s.adn_prostuje_adn_id = a.adn_id), 1, 0) adn_sprostowana, "
               "IIF(EXISTS (SELECT 1 FROM adnotacje s WHERE s.adn_prostuje_adn_id = a.adn_id), 'sprostowana', '') adn_stan "
               "FROM adnotacje a JOIN chrzty ch ON ch.ch_id = a.adn_ch_id "
               "JOIN rodzaje_adnotacji r ON r.rad_id = a.adn_rad_id "
               "LEFT JOIN adnotacje ka ON ka.adn_id = a.adn_prostuje_adn_id "
               "LEFT JOIN rodzaje_adnotacji k ON k.rad_id = ka.adn_rad_id "
               "WHERE ch.ch_o_id = :id "
               "ORDER BY COALESCE(ka.adn_data, a.adn_data) NULLS LAST, COALESCE(ka.adn_id, a.adn_id), a.adn_id")
        .arg(VisibleNoteTextSql(QStringLiteral("a"), QStringLiteral("r"), QStringLiteral("k")),
             VisibleKindSql(QStringLiteral("r"), QStringLiteral("k")));
}

// Gives null unless the consent is exactly 1 or the caller waives it. The condition of the
// conditional expression is the whole "or", so the waiver alone is enough.
QVariant TdmfOsoby::ContactShown(const Dataset& ds, const QString& field, bool withoutConsent)
{
    return withoutConsent || ds.intValue(QStringLiteral("O_ZGODA_KONTAKT")) == 1 ? ds.value(field) : QVariant();
}

// Makes one line of each note, such as "15.03.1990 kind (akt 1990/12): text", with a mark at the
// end of a corrected one and a dash in place of a missing date.
QString TdmfOsoby::PersonNotesText(const QVariant& person)
{
    QStringList lines;
    for (const QVariantList& note :
         cnMain().selectRows(PersonNotesSelect(), {{QStringLiteral("id"), person},
                                                   {QStringLiteral("poufne"), SensitiveNotesParam()}}))
        lines << QStringLiteral("%1 %2 (akt %3): %4%5")
                     .arg(note[1].isNull() ? QStringLiteral("—") : note[1].toDate().toString(QStringLiteral("dd.MM.yyyy")),
                          note[2].toString(), note[4].toString(), note[3].toString(),
                          note[5].toInt() == 1 ? QStringLiteral(" [sprostowana]") : QString());
    // No newline follows the last note, and a person without notes gives an empty string.
    return lines.join(u'\n');
}

}  // namespace olvex
