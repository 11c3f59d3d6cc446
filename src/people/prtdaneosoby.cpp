/*
 * Gathers what the database holds about one person and prints it as lines of group, label and
 * value. PersonDataLines reads the person's record, the family, the entries that name the person
 * and the margin notes, in that order, and takes the columns from the database's system tables.
 * The report keeps these lines in memory and runs a query that yields only row numbers; calculated
 * fields turn each number into its line. PrepareData must therefore fill m_lines before the base
 * class prepares the data, because SetParameters passes the number of lines to that query.
 */
#include "people/prtdaneosoby.h"

#include <QHash>
#include <QSet>

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/records/currentuser.h"
#include "core/records/records.h"
#include "core/records/references.h"
#include "core/text/persontext.h"
#include "people/dmosoby.h"
#include "people/privacy.h"

namespace olvex {

namespace privacy {

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

// The person record's fields by their labels in the person window.
const QHash<QString, QString>& personLabels()
{
    // Built once, on the first call, and shared from then on. A column missing from the table is
    // still printed: PersonDataLines falls back to RoleLabel for its label.
    static const QHash<QString, QString> labels = [] {
        const char* const pairs[][2] = {
            {"O_ZYJE", "Żyje"}, {"O_W_PARAFII", "Parafianin"}, {"O_PLEC", "Płeć"}, {"O_NAZWISKO", "Nazwisko"},
            {"O_IMIE1", "Imię pierwsze"}, {"O_IMIE2", "Imię drugie"}, {"O_IMIE3", "Imię z bierzmowania"},
            {"O_NAZWISKO_RODOWE", "Nazwisko rodowe"}, {"O_DATA_UR", "Data urodzenia"}, {"O_MIEJSCE_UR", "Miejsce urodzenia"},
            {"O_OBW_ID", "Obywatelstwo"}, {"O_PESEL", "PESEL"}, {"O_DOKTOZ_TDT_ID", "Dokument tożsamości"},
            {"O_DOKTOZ_NR", "Numer dokumentu"}, {"O_DOKTOZ_DATA", "Data wydania dokumentu"},
            {"O_DOKTOZ_MIEJSCE", "Miejsce wydania dokumentu"}, {"O_TYTUL", "Tytuł"}, {"O_STO_ID", "Status"},
            {"O_WYZ_ID", "Wyznanie"}, {"O_PRK_ID", "Praktykowanie"}, {"O_ZWP_ID", "Zaangażowanie w parafii"},
            {"O_STC_ID", "Stan cywilny"}, {"O_WYK_ID", "Wykształcenie"}, {"O_ZAW_ID", "Zawód"},
            {"O_MPR_ID", "Miejsce pracy"}, {"O_ROWR_ID", "Rola w rodzinie"}, {"O_AKT_P_ID", "Parafia aktualna"},
            {"O_PRZYBYL_P_ID", "Przybył z parafii"}, {"O_AKTURO_NR", "Numer aktu urodzenia"},
            {"O_AKTURO_DATA", "Data aktu urodzenia"}, {"O_AKTURO_USC_ID", "USC aktu urodzenia"},
            {"O_CHRZEST_JEST", "Ochrzczony"}, {"O_CHRZEST_DATA", "Data chrztu"}, {"O_CHRZEST_NR", "Numer aktu chrztu"},
            {"O_CHRZEST_P_ID", "Parafia chrztu"}, {"O_1K_JEST", "Przystąpił do I Komunii"}, {"O_1K_DATA", "Data I Komunii"},
            {"O_1K_NR", "Numer aktu I Komunii"}, {"O_1K_P_ID", "Parafia I Komunii"}, {"O_SLUB_DATA", "Data ślubu"},
            {"O_SLUB_RSL_ID", "Rodzaj ślubu"}, {"O_SLUB_P_ID", "Parafia ślubu"}, {"O_SLUB_USC_ID", "USC ślubu"},
            {"O_ZM_DATA", "Data zgonu"}, {"O_ZM_NR", "Numer aktu zgonu"}, {"O_ZM_PZGN_ID", "Przyczyna zgonu"},
            {"O_ZM_MPZ_ID", "Miejsce pochówku"}, {"O_ZM_AKTZGUSC_NR", "Numer aktu zgonu w USC"},
            {"O_ZM_AKTZGUSC_DATA", "Data aktu zgonu w USC"}, {"O_ZM_AKTZGUSC_USC_ID", "USC aktu zgonu"},
            {"O_RODZICE_RSL_ID", "Ślub rodziców"}, {"O_RODZICE_SLUB_DATA", "Data ślubu rodziców"},
            {"O_RODZICE_SLUB_P_ID", "Parafia ślubu rodziców"}, {"O_RODZICE_SLUB_USC_ID", "USC ślubu rodziców"},
            {"O_OJCIEC_ZYJE", "Ojciec żyje"}, {"O_OJCIEC_NAZWISKO", "Nazwisko ojca"}, {"O_OJCIEC_IMIE", "Imię ojca"},
            {"O_OJCIEC_DATA_UR", "Data urodzenia ojca"}, {"O_OJCIEC_MIEJSCE_UR", "Miejsce urodzenia ojca"},
            {"O_OJCIEC_WYZNANIE", "Wyznanie ojca"}, {"O_MATKA_NAZWISKO", "Nazwisko matki"},
            {"O_MATKA_NAZW_ROD", "Nazwisko rodowe matki"}, {"O_MATKA_IMIE1", "Imię pierwsze matki"},
            {"O_MATKA_IMIE2", "Imię drugie matki"}, {"O_MATKA_DATA_UR", "Data urodzenia matki"},
            {"O_MATKA_MIEJSCE_UR", "Miejsce urodzenia matki"}, {"O_MATKA_WYZNANIE", "Wyznanie matki"},
            {"O_MATKA_ZYJE", "Matka żyje"}, {"O_A_PNSTW_ID", "Państwo"}, {"O_A_WOJ_ID", "Województwo"},
            {"O_A_MIEJSCOWOSC", "Miejscowość"}, {"O_A_MPRF_ID", "Miejscowość parafii"}, {"O_A_ULICA", "Ulica"},
            {"O_A_UMP_ID", "Ulica w parafii"}, {"O_A_NR_DOMU", "Nr domu"}, {"O_A_NR_LOKALU", "Nr lokalu"},
            {"O_A_KOD_POCZTOWY", "Kod pocztowy"}, {"O_A_POCZTA", "Poczta"}, {"O_A_TEL", "Telefon"},
            {"O_A_TEL_KOM", "Telefon komórkowy"}, {"O_A_EMAIL", "Adres poczty elektronicznej"}, {"O_UWAGI", "Uwagi"},
            {"O_OGR_DATA", "Ograniczenie przetwarzania od"}, {"O_OGR_WOD_ID", "Ograniczenie na wniosek nr"},
            {"O_ZGODA_KONTAKT", "Zgoda na przechowywanie danych kontaktowych"},
            {"O_ZGODA_KONTAKT_DATA", "Data zgody na dane kontaktowe"},
            {"O_PRZEGLAD_ZACHOWANA", "Zachowana przy przeglądzie kartoteki"},
        };
        QHash<QString, QString> h;
        for (const auto& p : pairs)
            h.insert(QLatin1String(p[0]), QString::fromUtf8(p[1]));
        return h;
    }();
    return labels;
}

// Flags print as tak/nie.
bool isFlag(const QString& column)
{
    // Suffixes cover whole families of columns, such as O_CHRZEST_JEST or O_MATKA_ZYJE, so a new
    // flag named in the same way needs no change here. Any column matched prints as "tak" only for
    // the value 1.
    return column == QLatin1String("O_ZYJE") || column == QLatin1String("O_W_PARAFII") || column.endsWith(QLatin1String("_JEST")) ||
           column.endsWith(QLatin1String("_ZYJE")) || column == QLatin1String("O_ZGODA_KONTAKT");
}

QString valueText(const QVariant& v)
{
    // Dates print day first, so 3 May 2001 becomes 03.05.2001. All other types print as trimmed
    // text, which makes a value of blanks empty and lets the caller leave it out.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    return v.toString().trimmed();
}

// The name a dictionary key of the person stands for: the first *_NAZWA column of the
// table referred to (found from the foreign key), a parish by its place and title, else the key.
QString referencedName(db::Connection& connection, const QString& table, const QString& keyColumn, const QVariant& key)
{
    // Parishes are told apart by two columns, so they are read separately. The title is selected
    // first but printed second: the place comes before it.
    if (table == QLatin1String("PARAFIE")) {
        const QVariantList p = connection
                                   .selectRows(QStringLiteral("SELECT p_wezwanie, p_miejscowosc FROM parafie WHERE p_id = :k"),
                                               {{QStringLiteral("k"), key}})
                                   .value(0);
        // A key without a matching row is printed as it is, so the line still shows what is
        // stored.
        return p.isEmpty() ? key.toString() : QStringLiteral("%1, %2").arg(p[1].toString(), p[0].toString());
    }
    // The name column is looked up by its ending, so dictionaries need no table of their own here.
    // Where there is none, the key itself is printed.
    const QString nameColumn = ColumnEndingWith(connection, table, QStringLiteral("_NAZWA"));
    if (nameColumn.isEmpty())
        return key.toString();
    // Identifiers cannot be bound as parameters and are put into the text; the caller takes table
    // and key column from the database's foreign keys. The key value is bound.
    const QVariant name =
        connection.selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k").arg(nameColumn, table, keyColumn),
                               {{QStringLiteral("k"), key}});
    return name.isNull() ? key.toString() : name.toString();
}

}  // namespace

std::vector<DataLine> PersonDataLines(db::Connection& connection, int personId)
{
    // Lines are appended in the order in which they are printed, with the lines of a group next to
    // each other.
    std::vector<DataLine> lines;
    const QVariantMap person{{QStringLiteral("id"), personId}};
    // Reading the columns from the system tables means that a column added to OSOBY appears in the
    // report without a change here. System names are padded with blanks, hence the TRIM.
    const QList<QVariantList> columns = connection.selectRows(QStringLiteral(
        "SELECT TRIM(rdb$field_name) FROM rdb$relation_fields WHERE rdb$relation_name = 'OSOBY' ORDER BY rdb$field_position"));
    QStringList names;
    for (const QVariantList& c : columns)
        names << c[0].toString();
    // The person's own keys to dictionaries: column -> (table, its key column).
    QHash<QString, std::pair<QString, QString>> lookups;
    // Follows each foreign key of OSOBY to the key it refers to; the index segments on both sides
    // give the column names. The result lets the loop below replace a dictionary key with a
    // readable name.
    for (const QVariantList& r : connection.selectRows(QStringLiteral(
             "SELECT TRIM(seg.rdb$field_name), TRIM(pk.rdb$relation_name), TRIM(pkseg.rdb$field_name) "
             "FROM rdb$relation_constraints rc "
             "JOIN rdb$ref_constraints ref ON ref.rdb$constraint_name = rc.rdb$constraint_name "
             "JOIN rdb$relation_constraints pk ON pk.rdb$constraint_name = ref.rdb$const_name_uq "
             "JOIN rdb$index_segments seg ON seg.rdb$index_name = rc.rdb$index_name "
             "JOIN rdb$index_segments pkseg ON pkseg.rdb$index_name = pk.rdb$index_name "
             "WHERE rc.rdb$constraint_type = 'FOREIGN KEY' AND rc.rdb$relation_name = 'OSOBY'")))
        lookups.insert(r[0].toString(), {r[1].toString(), r[2].toString()});
    // Column names from the system tables only.
    const QVariantList row =
        connection.selectRows(QStringLiteral("SELECT %1 FROM osoby WHERE o_id = :id").arg(names.join(QStringLiteral(", "))), person)
            .value(0);
    // No such person: the result is empty, and the report gets no rows.
    if (row.isEmpty())
        return lines;
    const QString recordGroup = u("Kartoteka osób");
    // The number is written here from the argument, which is why the loop below skips O_ID.
    lines.push_back({recordGroup, u("Numer systemowy"), QString::number(personId)});
    // Set when the loop meets O_R_ID, and used after it to print the family as a group of its own.
    QVariant family;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& column = names[i];
        // The SELECT was built by joining names, so value i of the row belongs to name i.
        const QVariant& value = row.value(i);
        // Null and blank values print no line. A flag of 0 is not blank, since its text is "0", so
        // it goes on and prints as "nie".
        if (column == QLatin1String("O_ID") || value.isNull() || valueText(value).isEmpty())
            continue;
        if (column == QLatin1String("O_R_ID")) {
            family = value;
            continue;
        }
        QString text = valueText(value);
        // Flags are tested first, then sex, then dictionary keys. A sex code other than M or K
        // prints unchanged. O_OGR_WOD_ID is kept out of the lookup because its label announces the
        // number of a request, so the key itself is the right text.
        if (isFlag(column))
            text = value.toInt() == 1 ? u("tak") : u("nie");
        else if (column == QLatin1String("O_PLEC"))
            text = text == QLatin1String("M") ? u("mężczyzna") : text == QLatin1String("K") ? u("kobieta") : text;
        else if (lookups.contains(column) && column != QLatin1String("O_OGR_WOD_ID"))
            text = referencedName(connection, lookups[column].first, lookups[column].second, value);
        lines.push_back({recordGroup, personLabels().value(column, RoleLabel(connection, QStringLiteral("OSOBY"), column)), text});
    }
    // A person without a family gets no family group at all.
    if (!family.isNull()) {
        const QString familyGroup = u("Rodzina");
        const QVariantList f = connection
                                   .selectRows(QStringLiteral("SELECT r_nazwisko FROM rodziny WHERE r_id = :r"),
                                               {{QStringLiteral("r"), family}})
                                   .value(0);
        // value(0) yields an empty text if the family row was not found, so the line still appears
        // with the system number.
        lines.push_back({familyGroup, u("Rodzina"), QStringLiteral("%1 (nr sys. %2)").arg(f.value(0).toString(), family.toString())});
        // The person is excluded by id, so only the other members are listed, in order of birth,
        // with the id deciding between equal dates.
        for (const QVariantList& m : connection.selectRows(
                 QStringLiteral("SELECT o_nazwisko, o_imie1, o_imie2 FROM osoby WHERE o_r_id = :r AND o_id <> :id ORDER BY o_data_ur, o_id"),
                 {{QStringLiteral("r"), family}, {QStringLiteral("id"), personId}}))
            lines.push_back({familyGroup, u("Członek rodziny"),
                             text::NamesSurnameText(m[0].toString(), m[1].toString(), m[2].toString())});
    }
    for (const PersonRow& r : RowsNamingPerson(connection, personId)) {
        // An entry is named by year and number when it has both, for example 1998/12. If either is
        // null, the row's system number is used instead.
        const QString entry = !r.year.isNull() && !r.number.isNull()
                                  ? QStringLiteral("%1/%2").arg(r.year.toString(), r.number.toString())
                                  : u("wpis nr sys. %1").arg(r.key.toString());
        lines.push_back({TableLabel(connection, r.table), entry, RoleLabel(connection, r.table, r.column)});
    }
    // The margin notes of the person's entries; a sensitive one's text only for a user allowed it.
    const QString notesGroup = u("Adnotacje w księgach");
    // The columns are taken by position: 1 is the date, 2 and 3 form the text, 4 the number of the
    // baptism entry and 5 the mark for a corrected note. A change to the column order in
    // PersonNotesSelect has to be followed here.
    for (const QVariantList& note : connection.selectRows(
             TdmfOsoby::PersonNotesSelect(), {{QStringLiteral("id"), personId}, {QStringLiteral("poufne"), SensitiveNotesParam()}})) {
        const QString date = note[1].isNull() ? QStringLiteral("—") : note[1].toDate().toString(QStringLiteral("dd.MM.yyyy"));
        lines.push_back({notesGroup, u("%1, akt chrztu %2").arg(date, note[4].toString()),
                         QStringLiteral("%1: %2%3").arg(note[2].toString(), note[3].toString(),
                                                        note[5].toInt() == 1 ? u(" [sprostowana]") : QString())});
    }
    return lines;
}

}  // namespace privacy

namespace {

// One row per line: the lines are gathered by the program, the rows numbered by the database.
const char* kLineRows =
    "WITH RECURSIVE pozycje (lp) AS (\n"
    "  SELECT 1 FROM rdb$database WHERE :n > 0\n"
    "  UNION ALL SELECT lp + 1 FROM pozycje WHERE lp < :n)\n"
    "SELECT lp FROM pozycje";

}  // namespace

TprtDaneOsoby::TprtDaneOsoby()
{
    setWindowTitle(QStringLiteral("Informacja o danych osobowych"));
    UseKeyStyle(QStringLiteral("id"));
    // The query counts from 1 to :n and returns nothing else: with 3 lines it gives 1, 2 and 3,
    // and with 0 its first part selects no row, so the report body is empty.
    qryMain->setSql(QString::fromLatin1(kLineRows));
    // Makes the function for one calculated field from a pointer to the DataLine member it shows.
    // It captures this, not the lines, so it reads whatever PrepareData stored last.
    const auto part = [this](QString privacy::DataLine::*member) {
        return [this, member](const Dataset& d) -> QVariant {
            const int lp = d.value(QStringLiteral("LP")).toInt();
            // Row numbers start at 1 and the vector at 0, so row 1 shows m_lines[0]. A number
            // outside the lines, including the 0 that a null converts to, gives an empty text
            // instead of reading past the vector.
            if (lp < 1 || lp > static_cast<int>(m_lines.size()))
                return QString();
            return m_lines[static_cast<size_t>(lp - 1)].*member;
        };
    };
    qryMain->addCalcField(QStringLiteral("CLC_GRUPA"), FieldType::String, {}, 128, part(&privacy::DataLine::group));
    qryMain->addCalcField(QStringLiteral("CLC_ETYKIETA"), FieldType::String, {}, 128, part(&privacy::DataLine::label));
    qryMain->addCalcField(QStringLiteral("CLC_WARTOSC"), FieldType::String, {}, 4000, part(&privacy::DataLine::value));
    LoadTemplate(QStringLiteral(":/people/reports/dane_osoby.xml"));
}

void TprtDaneOsoby::PrepareData()
{
    const int id = Key().toInt();
    // A missing or non-numeric key converts to 0 and leaves no lines, without a query for the
    // person. The assignment also replaces the lines of an earlier run.
    m_lines = id > 0 ? privacy::PersonDataLines(cnMain(), id) : std::vector<privacy::DataLine>{};
    // If the settings row is absent, value(0) gives an empty list, which frxMainGetValue treats
    // like blank settings.
    m_settings = cnMain()
                     .selectRows(QStringLiteral("SELECT uod_administrator, uod_inspektor FROM ustawienia_ochrony_danych WHERE uod_id = 1"))
                     .value(0);
    // The report is journaled as every print is, when it leaves the program (paper or PDF).
    TbcPrintDlg::PrepareData();
}

bool TprtDaneOsoby::frxMainGetValue(const QString& name, QVariant& value)
{
    // Column 0 is the administrator and 1 the inspector, in the order of the SELECT in
    // PrepareData. A blank or absent value prints a notice that it was not given, so the gap is
    // visible on paper; the result true means that the name was answered here.
    const auto setting = [&](int column) {
        const QString text = m_settings.value(column).toString().trimmed();
        value = text.isEmpty() ? QStringLiteral("(nie podano w ustawieniach)") : text;
        return true;
    };
    if (name == QLatin1String("Administrator"))
        return setting(0);
    if (name == QLatin1String("Inspektor"))
        return setting(1);
    // Names other than the two above are left to the base class.
    return TbcPrintDlg::frxMainGetValue(name, value);
}

void TprtDaneOsoby::SetParameters(Dataset& query)
{
    // The count must be that of the lines the calculated fields will read: a smaller one would
    // drop lines from the end, and a larger one would add empty rows.
    query.setParam(QStringLiteral("n"), static_cast<int>(m_lines.size()));
}

}  // namespace olvex
