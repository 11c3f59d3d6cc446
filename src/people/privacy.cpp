/*
 * Works out what the database holds about a person and whether that record can be deleted, emptied
 * or just restricted. RowsNamingPerson follows the foreign keys to OSOBY, PlanErasure turns the
 * rows found into a plan with its message, and ErasePerson carries out the plan in one
 * transaction. The restriction it sets, O_OGR_DATA, is what ConsentToUseRestricted looks up before
 * asking its question and journaling the answer. The review functions build and run a query for
 * persons due for review, and the stamp set by KeepOnReview takes a person off those lists for a
 * time.
 */
#include "people/privacy.h"

#include "core/records/journal.h"

#include <QHash>
#include <map>

#include "core/db/connection.h"
#include "core/msg/messages.h"
#include "core/records/references.h"
#include "core/text/persontext.h"

namespace olvex::privacy {

namespace {

// Labels are kept as const char* so that the table of them can be constexpr; this decodes their
// UTF-8 when a text is needed.
QString u(const char* text) { return QString::fromUtf8(text); }

// Table and column names are in upper case, as Firebird stores unquoted names, because they are
// compared with case. A new register needs one row with a null column for its own label and one
// row for each role.
struct Known {
    const char* table;
    const char* column;  // null: the table's own label
    const char* label;
};
// The registers and the roles the program knows; a table added later is named by the
// database's description of it (COMMENT ON) or by its own name.
constexpr Known kKnown[] = {
    {"CHRZTY", nullptr, "Księga Ochrzczonych"},
    {"CHRZTY", "CH_O_ID", "ochrzczony"},
    {"CHRZTY", "CH_OJCIEC_O_ID", "ojciec"},
    {"CHRZTY", "CH_MATKA_O_ID", "matka"},
    {"CHRZTY", "CH_OCH_O_ID", "ojciec chrzestny"},
    {"CHRZTY", "CH_MCH_O_ID", "matka chrzestna"},
    {"SLUBY", nullptr, "Księga Małżeństw"},
    {"SLUBY", "SLB_MAZ_O_ID", "mąż"},
    {"SLUBY", "SLB_ZONA_O_ID", "żona"},
    {"SLUBY", "SLB_SWIADEK1_O_ID", "świadek"},
    {"SLUBY", "SLB_SWIADEK2_O_ID", "świadek"},
    {"ZGONY", nullptr, "Księga Zmarłych"},
    {"ZGONY", "ZGN_O_ID", "zmarły"},
    {"BIERZMOWANIA", nullptr, "Księga Bierzmowanych"},
    {"BIERZMOWANIA", "BIE_O_ID", "bierzmowany"},
    {"BIERZMOWANIA", "BIE_SWIADEK_O_ID", "świadek bierzmowania"},
    {"ZAPOWIEDZI", nullptr, "Księga Zapowiedzi"},
    {"ZAPOWIEDZI", "ZAP_ON_O_ID", "narzeczony"},
    {"ZAPOWIEDZI", "ZAP_ONA_O_ID", "narzeczona"},
    {"PIERWSZE_KOMUNIE", nullptr, "Księga Pierwszych Komunii"},
    {"PIERWSZE_KOMUNIE", "PKM_O_ID", "przystępujący do Pierwszej Komunii"},
    {"INTENCJE", nullptr, "Intencje mszalne"},
    {"INTENCJE", "INT_ZAM_O_ID", "zamawiający intencję"},
    {"OFIARY", nullptr, "Ofiary"},
    {"OFIARY", "OFR_O_ID", "ofiarodawca"},
    {"PRZYCHODY_ROZCHODY", nullptr, "Przychody i rozchody"},
    {"PRZYCHODY_ROZCHODY", "PLR_O_ID", "kontrahent"},
    {"UCZESTNICTWA_OSOB_GK", nullptr, "Grupy katechetyczne"},
    {"UCZESTNICTWA_OSOB_GK", "UOGK_O_ID", "uczestnik katechezy"},
    {"KATECHEZY_PSLUB", nullptr, "Katechezy przedmałżeńskie"},
    {"KATECHEZY_PSLUB", "KTPS_ONY_O_ID", "narzeczony"},
    {"KATECHEZY_PSLUB", "KTPS_ONA_O_ID", "narzeczona"},
    {"GROBY", nullptr, "Groby"},
    {"GROBY", "GRB_DYSP_O_ID", "dysponent grobu"},
    {"GROBY", "GRB_DYSP2_O_ID", "drugi dysponent grobu"},
    {"OPLATY_ZA_GROBY", nullptr, "Opłaty za groby"},
    {"OPLATY_ZA_GROBY", "OZG_WPLACAJACY_O_ID", "wpłacający"},
    {"OSOBY_ROZNE", nullptr, "Duplikaty osób"},
    {"OSOBY_ROZNE", "ORO_O_ID1", "oznaczona jako inna osoba"},
    {"OSOBY_ROZNE", "ORO_O_ID2", "oznaczona jako inna osoba"},
    {"WNIOSKI_OCHRONY_DANYCH", nullptr, "Wnioski o dane osobowe"},
    {"WNIOSKI_OCHRONY_DANYCH", "WOD_O_ID", "wnioskodawca"},
};

// An empty column asks for the table's own label: CHRZTY alone gives "Księga Ochrzczonych", CHRZTY
// with CH_O_ID gives "ochrzczony". Null means the pair is not listed, and the callers then turn to
// the database's description.
const char* knownLabel(const QString& table, const QString& column)
{
    for (const Known& k : kKnown)
        if (table == QLatin1String(k.table) &&
            (column.isEmpty() ? k.column == nullptr : (k.column && column == QLatin1String(k.column))))
            return k.label;
    return nullptr;
}

// Sacraments and canonical status: what is not erased (the margin notes are notes of these).
constexpr const char* kSacramentalTables[] = {"CHRZTY", "SLUBY", "BIERZMOWANIA", "ZGONY", "PIERWSZE_KOMUNIE", "ZAPOWIEDZI"};

// Gives an empty text when no person has the key, and leaves out the bracketed birth date when it
// is null.
QString personText(db::Connection& connection, int personId)
{
    const QList<QVariantList> rows = connection.selectRows(
        QStringLiteral("SELECT o_nazwisko, o_imie1, o_imie2, o_data_ur FROM osoby WHERE o_id = :id"),
        {{QStringLiteral("id"), personId}});
    if (rows.isEmpty())
        return {};
    QString text = text::SurnameNamesText(rows[0][0].toString(), rows[0][1].toString(), rows[0][2].toString());
    if (!rows[0][3].isNull())
        text += QStringLiteral(" (ur. %1)").arg(rows[0][3].toDate().toString(QStringLiteral("dd.MM.yyyy")));
    return text;
}

QString entryText(db::Connection& connection, const PersonRow& row)
{
    QString text = TableLabel(connection, row.table);
    // The number is added only when both parts are there; an entry without a year reads "Księga
    // Zmarłych (zmarły)", not with half a number.
    if (!row.year.isNull() && !row.number.isNull())
        text += QStringLiteral(" %1/%2").arg(row.year.toString(), row.number.toString());
    return text + QStringLiteral(" (%1)").arg(RoleLabel(connection, row.table, row.column));
}

}  // namespace

// The header's extern declaration gives this const external linkage. ErasePerson writes the text
// as the surname and the plan's message quotes it, so the two agree.
const QString kErasedName = QStringLiteral("Dane usunięte");

// The list counts from 0 and the kinds from 1, so a kind's name is at its value less one:
// Usuniecie is 3 and its name is names[2]. A new kind has to be added at the same place in both.
const QStringList& RequestKindNames()
{
    static const QStringList names{u("dostęp"), u("sprostowanie"), u("usunięcie"), u("ograniczenie"), u("sprzeciw")};
    return names;
}

// addMonths keeps within the shorter month: a request received on 31 January is due on the last
// day of February.
QDate AnswerDue(const QDate& received)
{
    return received.addMonths(1);
}

// Decides between refusal and erasure: one row from a table listed here is enough for PlanErasure
// to choose Restrict. The comparison heeds case, so the name must come as the system tables give
// it.
bool IsSacramentalTable(const QString& table)
{
    for (const char* t : kSacramentalTables)
        if (table == QLatin1String(t))
            return true;
    return false;
}

// Tries the built-in label, then the database's description, then the bare name, so the result is
// readable for a new table too: NOWA_KSIEGA without a description becomes "Tabela nowa_ksiega".
QString TableLabel(db::Connection& connection, const QString& table)
{
    if (const char* label = knownLabel(table, {}))
        return u(label);
    const QString described = connection
                                  .selectValue(QStringLiteral("SELECT rdb$description FROM rdb$relations "
                                                              "WHERE rdb$relation_name = :tbl"),
                                               {{QStringLiteral("tbl"), table}})
                                  .toString()
                                  .trimmed();
    return described.isEmpty() ? QStringLiteral("Tabela %1").arg(table.toLower()) : described;
}

// Takes the same three steps as TableLabel, but the last resort is the column name alone in lower
// case, as the text ends up in brackets after the table's label.
QString RoleLabel(db::Connection& connection, const QString& table, const QString& column)
{
    if (const char* label = knownLabel(table, column))
        return u(label);
    const QString described = connection
                                  .selectValue(QStringLiteral("SELECT rdb$description FROM rdb$relation_fields "
                                                              "WHERE rdb$relation_name = :tbl AND rdb$field_name = :col"),
                                               {{QStringLiteral("tbl"), table}, {QStringLiteral("col"), column}})
                                  .toString()
                                  .trimmed();
    return described.isEmpty() ? column.toLower() : described;
}

// Gives one item per row and per referring column, so a row that names the person in two columns
// appears twice, once for each role. The items come grouped by foreign key, and within each in the
// order of year, number and key.
std::vector<PersonRow> RowsNamingPerson(db::Connection& connection, int personId)
{
    std::vector<PersonRow> rows;
    // Kept per table because one table can refer to persons through several columns, as CHRZTY
    // does for the child, parents and godparents; the column search then runs once for it.
    std::map<QString, std::pair<QString, QString>> yearAndNumber;
    for (const TableReference& ref : ReferencesTo(connection, QStringLiteral("OSOBY"))) {
        if (!yearAndNumber.count(ref.table))
            yearAndNumber[ref.table] = {ColumnEndingWith(connection, ref.table, QStringLiteral("_ROK")),
                                        ColumnEndingWith(connection, ref.table, QStringLiteral("_LP"))};
        const auto& [year, number] = yearAndNumber[ref.table];
        // Table and column names come from the system tables, the person's key is a parameter.
        const QString keyColumn = connection
                                      .selectValue(QStringLiteral(
                                          "SELECT FIRST 1 TRIM(seg.rdb$field_name) FROM rdb$relation_constraints rc "
                                          "JOIN rdb$index_segments seg ON seg.rdb$index_name = rc.rdb$index_name "
                                          "WHERE rc.rdb$relation_name = :tbl AND rc.rdb$constraint_type = 'PRIMARY KEY' "
                                          "ORDER BY seg.rdb$field_position"),
                                                   {{QStringLiteral("tbl"), ref.table}})
                                      .toString();
        // A missing year or number column is replaced by the literal NULL, so each result has
        // three columns and r[1] and r[2] can be read for any table. For a table without a primary
        // key the referring column fills the first place, and the key is then the person's own.
        const QString sql = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = :id ORDER BY 2, 3, 1")
                                .arg(keyColumn.isEmpty() ? ref.column : keyColumn,
                                     year.isEmpty() ? QStringLiteral("NULL") : year,
                                     number.isEmpty() ? QStringLiteral("NULL") : number, ref.table, ref.column);
        for (const QVariantList& r : connection.selectRows(sql, {{QStringLiteral("id"), personId}}))
            rows.push_back({ref.table, ref.column, r[0], r[1], r[2], IsSacramentalTable(ref.table), ref.blocksDelete()});
    }
    return rows;
}

QString ErasurePlan::message() const
{
    // The Restrict text asks nothing and speaks of the request and the restriction as already
    // recorded, while the other two end in a question to be confirmed before ErasePerson runs.
    // Several texts go into one arg call, which replaces in a single pass, so a percent sign in a
    // name is not taken for a placeholder.
    switch (kind) {
    case Kind::Restrict:
        return u("Danych osoby %1 nie można usunąć: osoba jest wpisana w księgach parafialnych (%2). "
                 "Dane o przyjętych sakramentach i stanie kanonicznym nie są usuwane (art. 14 dekretu). "
                 "Wniosek o usunięcie zapisano, a dane osoby objęto ograniczeniem przetwarzania: "
                 "można ich używać tylko za zgodą Ordynariusza.")
            .arg(person, sacramental.join(QStringLiteral(", ")));
    case Kind::Delete:
        return u("Zostaną usunięte wszystkie dane osoby %1 z kartoteki osób. Nic innego tej osoby nie wymienia. "
                 "Czy usunąć dane osoby?")
            .arg(person);
    case Kind::EmptyFields:
        return u("Zostaną usunięte dane osobowe osoby %1 (imiona, daty, adres, kontakt, rodzice, uwagi i pozostałe "
                 "pola kartoteki), a w miejsce nazwiska zostanie wpisane „%2”. Pozostaną, bez danych osobowych, "
                 "wpisy: %3. Czy usunąć dane osoby?")
            .arg(person, kErasedName, kept.join(QStringLiteral(", ")));
    }
    return {};
}

// Just reads and changes nothing. A baptism entry and two offerings give Restrict; two offerings
// alone give EmptyFields with "Ofiary: 2" in kept; no such rows give Delete. A row that neither is
// sacramental nor blocks the deletion has no effect on the plan.
ErasurePlan PlanErasure(db::Connection& connection, int personId)
{
    ErasurePlan plan;
    plan.person = personText(connection, personId);
    // Counted by label, not by table, so the map also sorts the list for the message and adds up
    // tables that share a label. Sacramental rows are listed one by one instead, as the refusal
    // has to name the entries.
    std::map<QString, int> keptCount;
    for (const PersonRow& row : RowsNamingPerson(connection, personId)) {
        if (row.sacramental)
            plan.sacramental << entryText(connection, row);
        else if (row.blocksDelete)
            ++keptCount[TableLabel(connection, row.table)];
    }
    for (const auto& [label, count] : keptCount)
        plan.kept << QStringLiteral("%1: %2").arg(label).arg(count);
    // The order of the tests is the rule: a sacramental entry outweighs whatever else was found,
    // and the record is deleted only when nothing holds it.
    plan.kind = !plan.sacramental.isEmpty() ? ErasurePlan::Kind::Restrict
                : !plan.kept.isEmpty()      ? ErasurePlan::Kind::EmptyFields
                                            : ErasurePlan::Kind::Delete;
    return plan;
}

// Acts on the plan as passed and does not look at the references again, so the plan must come from
// PlanErasure for the same person. The requestId matters for Restrict alone; zero or less means
// that a new request is to be written.
int ErasePerson(db::Connection& connection, int personId, const ErasurePlan& plan, int requestId)
{
    const QVariantMap person{{QStringLiteral("id"), personId}};
    int request = 0;
    // Column names below come from the system tables, never from typed text.
    QStringList emptied;
    if (plan.kind == ErasurePlan::Kind::EmptyFields) {
        // The columns are read from the database and not listed here, so a nullable field added to
        // OSOBY later is emptied as well.
        const QList<QVariantList> columns = connection.selectRows(QStringLiteral(
            "SELECT TRIM(rdb$field_name), rdb$null_flag FROM rdb$relation_fields WHERE rdb$relation_name = 'OSOBY' "
            "ORDER BY rdb$field_position"));
        for (const QVariantList& c : columns) {
            const QString column = c[0].toString();
            // The key stays, because the remaining entries refer to the record by it.
            if (column == QLatin1String("O_ID"))
                continue;
            // The surname and the parish flag get fixed values instead of NULL. For the others the
            // null flag decides: it is 1 for a NOT NULL column and null otherwise, which toInt
            // reads as 0, so only nullable columns are set to NULL.
            if (column == QLatin1String("O_NAZWISKO"))
                emptied << QStringLiteral("O_NAZWISKO = :erased");
            else if (column == QLatin1String("O_W_PARAFII"))
                emptied << QStringLiteral("O_W_PARAFII = 0");
            else if (c[1].toInt() != 1)
                emptied << column + QStringLiteral(" = NULL");
        }
    }
    // Restrict needs two writes, the request and the mark on the person; in one transaction
    // neither can remain without the other. The lambda sets request by reference for the return
    // below.
    connection.inOneTransaction([&] {
        switch (plan.kind) {
        case ErasurePlan::Kind::Restrict: {
            // Cut to 400 characters, so with a long list of entries it is the end of the text that
            // is lost, beginning with the reference to the decree.
            const QString answer = u("Odmowa usunięcia: osoba jest wpisana w księgach parafialnych (%1); "
                                     "dane objęto ograniczeniem przetwarzania (art. 14 dekretu).")
                                       .arg(plan.sacramental.join(QStringLiteral(", ")))
                                       .left(400);
            // An existing request gets its answer and the answer's date; its kind and the day it
            // was received are not touched.
            if (requestId > 0) {
                request = requestId;
                connection.execute(QStringLiteral("UPDATE wnioski_ochrony_danych SET wod_odpowiedz = :answer, "
                                                  "wod_data_odp = CURRENT_DATE WHERE wod_id = :req"),
                                   {{QStringLiteral("answer"), answer}, {QStringLiteral("req"), request}});
            } else {
                // The key is drawn before the insert because the person's record has to store it
                // too. A generator is not rolled back, so a failed transaction leaves a gap in the
                // numbers.
                request = connection.selectValue(QStringLiteral("SELECT GEN_ID(g_wnioski_ochrony_danych, 1) FROM rdb$database"))
                              .toInt();
                connection.execute(
                    QStringLiteral("INSERT INTO wnioski_ochrony_danych (wod_id, wod_data, wod_o_id, wod_rodzaj, "
                                   "wod_odpowiedz, wod_data_odp) VALUES (:req, CURRENT_DATE, :id, :kind, :answer, CURRENT_DATE)"),
                    {{QStringLiteral("req"), request},
                     {QStringLiteral("id"), personId},
                     {QStringLiteral("kind"), static_cast<int>(RequestKind::Usuniecie)},
                     {QStringLiteral("answer"), answer}});
            }
            // Restricting a person a second time replaces the earlier date and request.
            connection.execute(QStringLiteral("UPDATE osoby SET o_ogr_data = CURRENT_DATE, o_ogr_wod_id = :req "
                                              "WHERE o_id = :id"),
                               {{QStringLiteral("req"), request}, {QStringLiteral("id"), personId}});
            break;
        }
        case ErasurePlan::Kind::Delete:
            // Reached only when the plan found no row whose foreign key refuses the deletion.
            connection.execute(QStringLiteral("DELETE FROM osoby WHERE o_id = :id"), person);
            break;
        case ErasurePlan::Kind::EmptyFields:
            // Column names cannot be bound as parameters, so the assignments are joined into the
            // statement, while the key and the new surname are bound.
            connection.execute(QStringLiteral("UPDATE osoby SET %1 WHERE o_id = :id").arg(emptied.join(QStringLiteral(", "))),
                               {{QStringLiteral("id"), personId}, {QStringLiteral("erased"), kErasedName}});
            break;
        }
    });
    return request;
}

// Only the presence of the date counts, not its value.
bool IsRestricted(db::Connection& connection, int personId)
{
    return !connection
                .selectValue(QStringLiteral("SELECT o_ogr_data FROM osoby WHERE o_id = :id"), {{QStringLiteral("id"), personId}})
                .isNull();
}

// An empty list runs no query, which matters because IN () is not valid SQL. The result follows
// the database's order within a batch, not the order of the argument, and a key given twice in one
// batch comes back once.
QList<int> RestrictedAmong(db::Connection& connection, const QList<int>& persons)
{
    QList<int> restricted;
    // The keys are whole numbers of the program's own rows, joined in a few at a time.
    for (qsizetype from = 0; from < persons.size(); from += 500) {
        QStringList keys;
        for (qsizetype i = from; i < std::min(persons.size(), from + 500); ++i)
            keys << QString::number(persons[i]);
        for (const QVariantList& r : connection.selectRows(
                 QStringLiteral("SELECT o_id FROM osoby WHERE o_ogr_data IS NOT NULL AND o_id IN (%1)").arg(keys.join(u','))))
            restricted << r[0].toInt();
    }
    return restricted;
}

const QString kRestrictedQuestion =
    QStringLiteral("Dane objęte ograniczeniem przetwarzania (art. 14 dekretu). Czy masz zgodę Ordynariusza?");

// One question covers the whole list, however many of its persons are restricted. Where none is,
// nothing is asked and nothing journaled.
bool ConsentToUseRestricted(db::Connection& connection, const QList<int>& persons, const QString& what, RestrictedUse use)
{
    if (persons.isEmpty())
        return true;
    const QList<int> restricted = RestrictedAmong(connection, persons);
    if (restricted.isEmpty())
        return true;
    const bool yes = AskYesNo(kRestrictedQuestion);
    // Journaled before returning, so a refusal is recorded as well, and only for the restricted
    // persons, not for all that were passed.
    JournalRestrictedAnswer(connection, restricted, what, yes, use);
    return yes;
}

void JournalRestrictedAnswer(db::Connection& connection, const QList<int>& persons, const QString& what, bool yes,
                             RestrictedUse use)
{
    // The answer stands in the journal beside each person, whether the print went or not.
    (void)connection;  // JournalRead writes on the program's connection
    // The use selects three things together: the operation, the name of the detail that holds
    // what, and the wording of a refusal. A refused export gives "lista" with the list's name and
    // "ograniczenie" with "zgoda Ordynariusza: nie, nie zapisano".
    const bool print = use == RestrictedUse::Print;
    const QString refused = print ? u("zgoda Ordynariusza: nie, nie wydrukowano") : u("zgoda Ordynariusza: nie, nie zapisano");
    for (const int person : persons)
        JournalRead(print ? JournalOperation::Print : JournalOperation::Export, QStringLiteral("osoby"), QString::number(person),
                    {{print ? QStringLiteral("wydruk") : QStringLiteral("lista"), what},
                     {QStringLiteral("ograniczenie"), yes ? QStringLiteral("zgoda Ordynariusza: tak") : refused}});
}

// Built in two levels because a WHERE cannot use an alias of its own select: the inner query works
// out the last change of each person, and the outer one compares it with the cutoff.
QString ReviewSelect(db::Connection& connection, ReviewList list)
{
    // The last addition or change of the person in the journal (its key is the person's key).
    const QString lastChange = QStringLiteral(
        "(SELECT MAX(d.dz_czas) FROM dziennik_zmian d WHERE d.dz_tabela = 'osoby' "
        "AND d.dz_klucz = CAST(o.o_id AS VARCHAR(12)) AND d.dz_operacja IN ('dodanie', 'zmiana'))");
    // Each filled field adds its name with a leading comma and blank, and FROM 3 drops the first
    // pair: telephone and e-mail give ", telefon, e-mail" and then "telefon, e-mail". The trailing
    // TRIMs remove blanks that would pad the shorter IIF results. The longest text has 26
    // characters and fits the VARCHAR(40) below.
    const QString contacts = QStringLiteral(
        "SUBSTRING((TRIM(TRAILING FROM IIF(COALESCE(TRIM(o.o_a_tel), '') <> '', ', telefon', '')) "
        "|| TRIM(TRAILING FROM IIF(COALESCE(TRIM(o.o_a_tel_kom), '') <> '', ', tel. kom.', '')) "
        "|| TRIM(TRAILING FROM IIF(COALESCE(TRIM(o.o_a_email), '') <> '', ', e-mail', ''))) FROM 3)");
    QStringList where;
    // Each foreign key that blocks deletion adds its own NOT EXISTS, so one offering keeps a
    // person off this list. In the other list a null consent counts as none, and a contact field
    // of blanks counts as empty.
    if (list == ReviewList::Unchanged) {
        where << QStringLiteral("o.o_w_parafii = 0");
        // Table and column names come from the system tables, never from typed text.
        for (const TableReference& ref : ReferencesTo(connection, QStringLiteral("OSOBY")))
            if (ref.blocksDelete())
                where << QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 r WHERE r.%2 = o.o_id)").arg(ref.table, ref.column);
    } else {
        where << QStringLiteral("COALESCE(o.o_zgoda_kontakt, 0) = 0")
              << QStringLiteral("(COALESCE(TRIM(o.o_a_tel), '') <> '' OR COALESCE(TRIM(o.o_a_tel_kom), '') <> '' "
                                "OR COALESCE(TRIM(o.o_a_email), '') <> '')");
    }
    // With five years, a person last changed six years ago but kept two years ago is off the first
    // list. On the second, a person kept two years ago returns if changed one year ago. That
    // comparison must stay strict, since keeping a person is itself a journaled change of the same
    // moment.
    const QString outer = list == ReviewList::Unchanged
                              ? QStringLiteral("(p.o_ostatnia_zmiana IS NULL OR p.o_ostatnia_zmiana < :od) "
                                               "AND (p.o_przeglad_zachowana IS NULL OR p.o_przeglad_zachowana < :od)")
                              : QStringLiteral("(p.o_przeglad_zachowana IS NULL OR p.o_przeglad_zachowana < :od "
                                               "OR p.o_ostatnia_zmiana > p.o_przeglad_zachowana)");
    // Persons without a journal row come first, and the key as last sort field keeps the order
    // fixed among namesakes. O_ID must stay the first column, as ReviewPersons reads it by
    // position.
    return QStringLiteral("SELECT * FROM (SELECT o.o_id, o.o_nazwisko, o.o_imie1, o.o_imie2, o.o_data_ur, o.o_w_parafii, "
                          "o.o_ogr_data, o.o_przeglad_zachowana, %1 AS o_ostatnia_zmiana, CAST(%2 AS VARCHAR(40)) AS o_kontakt "
                          "FROM osoby o WHERE %3) p WHERE %4 "
                          "ORDER BY p.o_ostatnia_zmiana NULLS FIRST, p.o_nazwisko, p.o_imie1, p.o_id")
        .arg(lastChange, contacts, where.join(QStringLiteral(" AND ")), outer);
}

int ReviewYears(db::Connection& connection)
{
    const QVariant years =
        connection.selectValue(QStringLiteral("SELECT uod_lat_przegladu FROM ustawienia_ochrony_danych WHERE uod_id = 1"));
    // A null setting also gives 5, but a stored 0 is used as it is and puts the cutoff at the
    // start of the day reviewed.
    return years.isNull() ? 5 : years.toInt();
}

// The lists compare with "earlier than", so a change made on the cutoff day itself still counts as
// recent. From 29 February, a year without that day gives 28 February.
QDateTime ReviewCutoff(int years, const QDate& reviewed)
{
    return reviewed.addYears(-years).startOfDay();
}

QList<int> ReviewPersons(db::Connection& connection, ReviewList list, const QDate& reviewed)
{
    QList<int> persons;
    for (const QVariantList& r : connection.selectRows(ReviewSelect(connection, list),
                                                       {{QStringLiteral("od"), ReviewCutoff(ReviewYears(connection), reviewed)}}))
        persons << r[0].toInt();
    return persons;
}

// On the contacts list the person stays off while the stamp is within the review's years and no
// later change is journaled; on the other list just the age of the stamp and of the last change
// counts. A key that matches no person changes nothing.
void KeepOnReview(db::Connection& connection, int personId)
{
    // One statement: the journal's row of this change carries the same moment.
    connection.execute(QStringLiteral("UPDATE osoby SET o_przeglad_zachowana = CURRENT_TIMESTAMP WHERE o_id = :id"),
                       {{QStringLiteral("id"), personId}});
}

}  // namespace olvex::privacy
