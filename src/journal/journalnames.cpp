/*
 * Turns the names of tables and columns and the raw values of the journal into text a user can
 * read, and answers which columns, keys and references a table has. All of it rests on one Schema,
 * read from Firebird's system tables and the dictionary catalogue on first use and kept until
 * ForgetJournalSchema(). Its names are in lower case, so the public functions lower their
 * arguments before they look anything up. Captions and labels are sought from the most specific
 * source to the most general, ending with words made from the name itself.
 */
#include "journal/journalnames.h"

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <map>
#include <memory>

#include "core/db/connection.h"
#include "core/records/records.h"
#include "core/text/decimal.h"
#include "core/text/formats.h"
#include "dict/catalogue.h"
#include "journal/columnlabels.h"

namespace olvex {

namespace {

// The registers, card indexes and books by the names of their menus; the dictionaries by
// their windows' captions (from the catalogue).
const std::map<QString, QString>& namedTables()
{
    // The keys must be in lower case, as TableCaption() lowers the name it looks for. It asks this
    // map first, so an entry here wins over the database's description and the catalogue.
    static const std::map<QString, QString> names{
        {QStringLiteral("app_users"), QStringLiteral("Użytkownicy")},
        {QStringLiteral("ap_uf"), QStringLiteral("Uprawnienia użytkowników")},
        {QStringLiteral("upr_fun"), QStringLiteral("Uprawnienia")},
        {QStringLiteral("osoby"), QStringLiteral("Osoby")},
        {QStringLiteral("rodziny"), QStringLiteral("Rodziny")},
        {QStringLiteral("organizacje"), QStringLiteral("Organizacje")},
        {QStringLiteral("chrzty"), QStringLiteral("Księga Ochrzczonych")},
        {QStringLiteral("sluby"), QStringLiteral("Księga Zaślubionych")},
        {QStringLiteral("zgony"), QStringLiteral("Księga Zmarłych")},
        {QStringLiteral("bierzmowania"), QStringLiteral("Księga Bierzmowanych")},
        {QStringLiteral("pierwsze_komunie"), QStringLiteral("Księga Pierwszych Komunii")},
        {QStringLiteral("zapowiedzi"), QStringLiteral("Księga Zapowiedzi")},
        {QStringLiteral("intencje"), QStringLiteral("Księga Intencji")},
        {QStringLiteral("grupy_katechetyczne"), QStringLiteral("Grupy katechetyczne")},
        {QStringLiteral("uczestnictwa_osob_gk"), QStringLiteral("Uczestnicy grup katechetycznych")},
        {QStringLiteral("lekcje"), QStringLiteral("Lekcje katechezy")},
        {QStringLiteral("uczestnictwa_os_lek"), QStringLiteral("Obecności na lekcjach")},
        {QStringLiteral("oceny_uczestn_lekcji"), QStringLiteral("Oceny na lekcjach")},
        {QStringLiteral("katechezy_pslub"), QStringLiteral("Katecheza przedślubna")},
        {QStringLiteral("wydarzenia_parafii"), QStringLiteral("Kronika Parafii")},
        {QStringLiteral("trasy_koledowe"), QStringLiteral("Trasy kolędowe")},
        {QStringLiteral("odcinki_tras_koled"), QStringLiteral("Odcinki tras kolędowych")},
        {QStringLiteral("kategorie_wzorow_dok"), QStringLiteral("Kategorie wzorów dokumentów")},
        {QStringLiteral("wzory_dokumentow"), QStringLiteral("Wzory dokumentów")},
        {QStringLiteral("bilanse_otw_zam_ksiag"), QStringLiteral("Bilanse Księgi Przychodów i Rozchodów")},
        {QStringLiteral("przychody_rozchody"), QStringLiteral("Księga Przychodów i Rozchodów")},
        {QStringLiteral("grunty"), QStringLiteral("Grunty")},
        {QStringLiteral("obiekty_budowlane"), QStringLiteral("Obiekty budowlane")},
        {QStringLiteral("wyposazenie"), QStringLiteral("Wyposażenie")},
        {QStringLiteral("ofiary"), QStringLiteral("Księga Ofiarodawców")},
        {QStringLiteral("dziennik_zmian"), QStringLiteral("Dziennik zmian")},
    };
    return names;
}

struct ColumnInfo {
    int type = 0;  // RDB$FIELD_TYPE
    int scale = 0;
    QString description;
};

// What is missing from a map is simply unknown. The readers use find() or count() and fall back to
// something simpler, so a table or column that no longer exists can still be shown.
struct Schema {
    std::map<QString, std::map<QString, ColumnInfo>> columns;  // lower-case table → column
    // One entry for each column of a foreign key, so a key of two columns gives two entries.
    std::map<QString, std::vector<TReference>> references;
    // The columns stand in the order of the primary key.
    std::map<QString, QStringList> keys;
    std::map<QString, QString> captions;                       // tables described in the database
    std::map<QString, std::map<QString, QString>> dictTitles;  // the catalogue's column titles
    std::map<QString, QString> nameColumns;                    // a table's row is named by this column
};

// Handed out by reference to the pointer itself, so that schema() can fill it and
// ForgetJournalSchema() can empty it.
std::unique_ptr<Schema>& cached()
{
    static std::unique_ptr<Schema> schema;
    return schema;
}

const Schema& schema()
{
    std::unique_ptr<Schema>& schema = cached();
    // Later calls end here without a query. The reference they get is valid only until
    // ForgetJournalSchema().
    if (schema)
        return *schema;
    schema = std::make_unique<Schema>();
    db::Connection& c = cnMain();
    // The sort by field position matters: the first text column met becomes the name column, and
    // later ones find the place taken. Columns ending in "_plec" are passed over, so the next text
    // column gets its chance. System names come padded and in upper case, hence LOWER and TRIM.
    for (const QVariantList& row : c.selectRows(QStringLiteral(
             "SELECT LOWER(TRIM(rf.rdb$relation_name)), LOWER(TRIM(rf.rdb$field_name)), f.rdb$field_type, "
             "COALESCE(f.rdb$field_scale, 0), rf.rdb$description "
             "FROM rdb$relation_fields rf JOIN rdb$fields f ON f.rdb$field_name = rf.rdb$field_source "
             "JOIN rdb$relations r ON r.rdb$relation_name = rf.rdb$relation_name "
             "WHERE COALESCE(r.rdb$system_flag, 0) = 0 ORDER BY rf.rdb$relation_name, rf.rdb$field_position"))) {
        const QString table = row.at(0).toString();
        const QString column = row.at(1).toString();
        schema->columns[table][column] = {row.at(2).toInt(), row.at(3).toInt(), row.at(4).toString().trimmed()};
        // The first text column of a table names its rows (the name of a dictionary entry,
        // the surname of a person), unless the catalogue says otherwise.
        if ((row.at(2).toInt() == 37 || row.at(2).toInt() == 14) && !schema->nameColumns.count(table) &&
            !column.endsWith(QLatin1String("_plec")))
            schema->nameColumns[table] = column;
    }
    for (const QVariantList& row : c.selectRows(QStringLiteral(
             "SELECT LOWER(TRIM(rel.rdb$relation_name)), rel.rdb$description FROM rdb$relations rel "
             "WHERE COALESCE(rel.rdb$system_flag, 0) = 0 AND rel.rdb$description IS NOT NULL")))
        schema->captions[row.at(0).toString()] = row.at(1).toString().trimmed();
    // Follows each foreign key to the constraint it refers to and pairs the columns of both
    // indexes by position. Without the condition on the position a key of two columns would give
    // four pairs, two of them wrong.
    for (const QVariantList& row : c.selectRows(QStringLiteral(
             "SELECT LOWER(TRIM(fk.rdb$relation_name)), LOWER(TRIM(seg.rdb$field_name)), "
             "LOWER(TRIM(pk.rdb$relation_name)), LOWER(TRIM(pkseg.rdb$field_name)) "
             "FROM rdb$relation_constraints fk "
             "JOIN rdb$ref_constraints ref ON ref.rdb$constraint_name = fk.rdb$constraint_name "
             "JOIN rdb$relation_constraints pk ON pk.rdb$constraint_name = ref.rdb$const_name_uq "
             "JOIN rdb$index_segments seg ON seg.rdb$index_name = fk.rdb$index_name "
             "JOIN rdb$index_segments pkseg ON pkseg.rdb$index_name = pk.rdb$index_name "
             "AND pkseg.rdb$field_position = seg.rdb$field_position "
             "WHERE fk.rdb$constraint_type = 'FOREIGN KEY'")))
        schema->references[row.at(0).toString()].push_back(
            {row.at(1).toString(), row.at(2).toString(), row.at(3).toString()});
    // Sorted by position within the key, because each row is appended to the table's list.
    for (const QVariantList& row : c.selectRows(QStringLiteral(
             "SELECT LOWER(TRIM(rc.rdb$relation_name)), LOWER(TRIM(s.rdb$field_name)) FROM rdb$relation_constraints rc "
             "JOIN rdb$index_segments s ON s.rdb$index_name = rc.rdb$index_name "
             "WHERE rc.rdb$constraint_type = 'PRIMARY KEY' ORDER BY rc.rdb$relation_name, s.rdb$field_position")))
        schema->keys[row.at(0).toString()] << row.at(1).toString();
    // The catalogue comes last because it treats what was read before in two ways: a description
    // from the database keeps its place as the caption, while the catalogue's name field replaces
    // the first text column.
    for (const TDictEntry& entry : DictCatalogue()) {
        const QString table = entry.table.toLower();
        if (!schema->captions.count(table)) {
            // A copy, since remove() changes the string in place. The ampersand only marks the
            // menu's shortcut letter: "&Parafie" becomes "Parafie".
            QString item = entry.menuItem;  // as in the menu, where it is in one
            schema->captions[table] = item.isEmpty() ? entry.caption : item.remove(QLatin1Char('&'));
        }
        if (!entry.nameField().isEmpty())
            schema->nameColumns[table] = entry.nameField().toLower();
        // A title is filed under the full column name that entry.column() gives, as the journal's
        // columns are looked up by it.
        for (const TDictColumn& column : entry.storedColumns())
            if (!column.title.isEmpty())
                schema->dictTitles[table][entry.column(column.name).toLower()] = column.title;
    }
    return *schema;
}

// A label made from the column's name where nothing better is known: without the table's
// prefix and the "_id" of a key, words apart ("o_data_ur" → "Data ur").
QString labelFromName(const QString& column)
{
    // Each step checks that more than one word is left, so a name with any words keeps at least
    // one: "o_id" loses its prefix but keeps "id" and gives "Id".
    QStringList words = column.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    if (words.size() > 1)
        words.removeFirst();
    if (words.size() > 1 && words.last() == QLatin1String("id"))
        words.removeLast();
    // An "f" left in front after the prefix is gone is dropped as well: "x_f_czynny" gives
    // "Czynny". DisplayValue() shows 0 and 1 in such columns as yes and no.
    if (words.size() > 1 && words.first() == QLatin1String("f"))
        words.removeFirst();
    QString label = words.join(QLatin1Char(' '));
    if (!label.isEmpty())
        label[0] = label[0].toUpper();
    return label;
}

// Returns the first reference that uses the column, or null when it refers to nothing. The pointer
// leads into the cached schema and must not be kept beyond ForgetJournalSchema().
const TReference* referenceOf(const QString& table, const QString& column)
{
    const auto found = schema().references.find(table.toLower());
    if (found == schema().references.end())
        return nullptr;
    for (const TReference& reference : found->second)
        if (reference.column == column.toLower())
            return &reference;
    return nullptr;
}

}  // namespace

QString TableCaption(const QString& table)
{
    const QString name = table.toLower();
    if (const auto named = namedTables().find(name); named != namedTables().end())
        return named->second;
    if (const auto described = schema().captions.find(name); described != schema().captions.end())
        return described->second;
    // The last resort keeps the name recognisable: "stare_wpisy" becomes "Stare wpisy".
    QString caption = name;
    caption.replace(QLatin1Char('_'), QLatin1Char(' '));
    if (!caption.isEmpty())
        caption[0] = caption[0].toUpper();
    return caption;
}

// The order of the sources is the rule here: the column's description in the database, the
// catalogue's title, the known labels, then the role as a key or a reference, and at last the
// words of the name. The first that has something to say wins.
QString ColumnLabel(const QString& table, const QString& column)
{
    const QString t = table.toLower(), c = column.toLower();
    if (const auto columns = schema().columns.find(t); columns != schema().columns.end())
        if (const auto info = columns->second.find(c); info != columns->second.end() && !info->second.description.isEmpty())
            return info->second.description;
    if (const auto titles = schema().dictTitles.find(t); titles != schema().dictTitles.end())
        if (const auto title = titles->second.find(c); title != titles->second.end())
            return title->second;
    // Known labels go by the column alone, whatever its table, so they come after the two sources
    // that know the table.
    if (const QString known = KnownColumnLabel(c); !known.isEmpty())
        return known;
    // Only a key of a single column is called "Klucz". The columns of a composite key go on to the
    // steps below, where each can get a label of its own.
    if (c.endsWith(QLatin1String("_id")) && schema().keys.count(t) && schema().keys.at(t) == QStringList{c})
        return QStringLiteral("Klucz");
    if (const TReference* reference = referenceOf(t, c)) {
        // A key of another table: by the words of its name before the other table's prefix.
        QStringList words = c.split(QLatin1Char('_'), Qt::SkipEmptyParts);
        const QString otherPrefix = reference->keyColumn.section(QLatin1Char('_'), 0, 0);
        // For "x_ojciec_o_id" referring to o_id of osoby the words are x, ojciec, o, id. The last
        // two match the other key, mid(1, 1) leaves "ojciec", and the label is "Ojciec (osoby)".
        // With "x_o_id" nothing is left and the table's caption serves alone. More than two words
        // are required because a negative length would make mid() return the whole rest.
        if (words.size() > 2 && words.last() == QLatin1String("id") && words.at(words.size() - 2) == otherPrefix) {
            words = words.mid(1, words.size() - 3);
            if (!words.isEmpty()) {
                QString label = words.join(QLatin1Char(' '));
                label[0] = label[0].toUpper();
                return label + QStringLiteral(" (") + TableCaption(reference->table).toLower() + QLatin1Char(')');
            }
        }
        return TableCaption(reference->table);
    }
    return labelFromName(c);
}

// Makes a journal value readable, and falls back to the text as recorded wherever it cannot be
// interpreted. References are settled before the types, so that a key is never formatted as a
// plain number.
QString DisplayValue(const QString& table, const QString& column, const QVariant& value)
{
    if (value.isNull())
        return QString();
    const QString text = value.toString();
    const QString t = table.toLower(), c = column.toLower();
    if (const TReference* reference = referenceOf(t, c)) {
        const auto name = schema().nameColumns.find(reference->table);
        if (name != schema().nameColumns.end()) {
            // The name is looked up now, so an old change shows what the row is called today. If
            // the query fails, the exception is swallowed and the bare key is returned below, so
            // one value cannot spoil the whole panel.
            try {
                // Names from the program's own system tables; the value travels as a parameter.
                QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k").arg(name->second, reference->table,
                                                                                  reference->keyColumn);
                // People are shown by surname and first name. COALESCE is needed because joining
                // with NULL gives NULL, and TRIM removes the blank left when there is no first
                // name.
                if (reference->table == QLatin1String("osoby"))
                    sql = QStringLiteral("SELECT TRIM(o_nazwisko || ' ' || COALESCE(o_imie1, '')) FROM osoby WHERE o_id = :k");
                const QVariant shown = cnMain().selectValue(sql, {{QStringLiteral("k"), text}});
                // The key stays visible beside the name, as in "Wdowa (3)", because names may
                // repeat.
                if (!shown.isNull())
                    return QStringLiteral("%1 (%2)").arg(shown.toString(), text);
                return QStringLiteral("(nie istnieje) (%1)").arg(text);
            } catch (const std::exception&) {
            }
        }
        return text;
    }
    // Stays 0 for a column the schema does not know, which matches none of the types below.
    int type = 0;
    if (const auto columns = schema().columns.find(t); columns != schema().columns.end())
        if (const auto info = columns->second.find(c); info != columns->second.end())
            type = info->second.type;
    if (type == 12) {  // DATE
        // "2024-03-05" becomes "05.03.2024"; text that is no ISO date is shown as it stands.
        const QDate date = QDate::fromString(text, Qt::ISODate);
        return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : text;
    }
    if (type == 35) {  // TIMESTAMP
        // The first 19 characters end with the seconds, so a fraction is cut off before parsing:
        // "2024-03-05 14:30:15.1230" is shown as "05.03.2024 14:30".
        const QDateTime time = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return time.isValid() ? time.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : text;
    }
    // Recognised by the column's name, not its type. Values other than 0 and 1 go on to the steps
    // below.
    if (c.contains(QLatin1String("_f_")) && (text == QLatin1String("0") || text == QLatin1String("1")))
        return text == QLatin1String("1") ? QStringLiteral("tak") : QStringLiteral("nie");
    if (text.contains(QLatin1Char('.')) && (type == 16 || type == 8 || type == 7)) {  // NUMERIC: 1 000,50
        // The number keeps as many decimals as were recorded: "1000.50" has 7 characters with the
        // point at index 4, so 7 - 4 - 1 = 2 and the format is ",0.00". Text without a point does
        // not come here and stays ungrouped.
        const qsizetype decimals = text.size() - text.indexOf(QLatin1Char('.')) - 1;
        if (const std::optional<Decimal> number = Decimal::fromPlainText(text))  // exactly, all 18 digits
            return formatDecimal(*number, QStringLiteral(",0.") + QString(decimals, QLatin1Char('0')));
    }
    return text;
}

// Pairs of a table's name and its caption, in the order of the captions. The journal's own tables
// and db_ver are left out.
std::vector<std::pair<QString, QString>> JournaledTables()
{
    std::vector<std::pair<QString, QString>> tables;
    for (const auto& [table, columns] : schema().columns)
        if (!table.startsWith(QLatin1String("dziennik_")) && table != QLatin1String("db_ver"))
            tables.emplace_back(table, TableCaption(table));
    // Polish collation puts "Ł" right after "L"; a plain comparison of strings would put it after
    // "Z".
    QCollator collator{QLocale(QLocale::Polish)};
    std::sort(tables.begin(), tables.end(),
              [&](const auto& a, const auto& b) { return collator.compare(a.second, b.second) < 0; });
    return tables;
}

// Returns a copy, which outlives ForgetJournalSchema(), and an empty list for a table without
// references or an unknown one.
std::vector<TReference> ReferencesOf(const QString& table)
{
    const auto found = schema().references.find(table.toLower());
    return found == schema().references.end() ? std::vector<TReference>{} : found->second;
}

bool HasColumn(const QString& table, const QString& column)
{
    // An unknown table gives false, just like an unknown column.
    const auto columns = schema().columns.find(table.toLower());
    return columns != schema().columns.end() && columns->second.count(column.toLower()) > 0;
}

QStringList KeyColumnsOf(const QString& table)
{
    // An empty list means that the table has no primary key or is not known; callers must be ready
    // for a key of several columns.
    const auto found = schema().keys.find(table.toLower());
    return found == schema().keys.end() ? QStringList{} : found->second;
}

void ForgetJournalSchema()
{
    // The next question reads the schema anew. To be called after the structure of the database or
    // its descriptions change, but not while a reference from schema() or a pointer from
    // referenceOf() is still in use.
    cached().reset();
}

}  // namespace olvex
