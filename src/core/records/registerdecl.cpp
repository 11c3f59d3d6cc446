/*
 * Turns a register's declaration into the behaviour of its query. InstallRegister sets the field
 * labels and year limits and hangs the other functions on the query's events: a new entry gets its
 * key, date, year, number and dictionary defaults, a changed year gets a new number, and a save
 * checks the sex of the persons linked. Storing the year is what triggers the numbering, so the
 * year handler does its work during NewRegisterEntry too. The numbering is also kept per query for
 * InstalledNumbering.
 */
#include "registerdecl.h"

#include <QDate>
#include <QHash>

#include "core/dataset/dataset.h"
#include "core/db/connection.h"
#include "core/records/records.h"

namespace olvex {

namespace {

QString name(const char* text)
{
    return QString::fromUtf8(text);
}

bool given(const char* text)
{
    return text && *text;
}

// The numbering of each query a register was installed on (the list window reads its keys
// from it); an entry goes with its query.
QHash<const Dataset*, TRegisterNumbering>& installed()
{
    static QHash<const Dataset*, TRegisterNumbering> numberings;
    return numberings;
}

}  // namespace

void RenumberForYear(Dataset& q, const TRegisterNumbering& n)
{
    if (!q.isEditing() || !given(n.yearField) || !given(n.numberField))
        return;
    const QString yearField = name(n.yearField);
    const QString numberField = name(n.numberField);
    const QVariant year = q.value(yearField);
    // An entry read as 2023 number 7 takes the next number of 2024 when its year becomes 2024, and
    // gets 7 back when the year returns to 2023. A new entry has no stored year to return to, so
    // it is numbered afresh at each change.
    if (q.state() == DatasetState::Edit) {
        const QVariant storedYear = q.oldValue(yearField);
        if (!year.isNull() && !storedYear.isNull() && year.toInt() == storedYear.toInt()) {
            q.setValue(numberField, q.oldValue(numberField));
            return;
        }
    }
    // An emptied year counts as year 0 (number 1); the save then asks for the year.
    q.setValue(numberField, NextNumberInYear(numberField.toLower(), yearField.toLower(), year.toInt(), name(n.table)));
}

void NewRegisterEntry(Dataset& q, const TRegisterDecl& decl, const QDate& today)
{
    const TRegisterNumbering& n = decl.numbering;
    if (given(n.keyField) && given(n.generator))
        q.setValue(name(n.keyField), NewId(name(n.generator)));
    if (given(n.dateField))
        q.setValue(name(n.dateField), today);
    if (given(n.yearField)) {
        // Storing the year numbers the entry (RenumberForYear, when installed).
        q.setValue(name(n.yearField), today.year());
        // With the year handler installed the number is already there and this is skipped; without
        // it, the entry is numbered here.
        if (given(n.numberField) && q.isNull(name(n.numberField)))
            RenumberForYear(q, n);
    }
    for (const TDefaultEntry& d : decl.defaults) {
        const QString prefix = name(d.prefix);
        // The prefix "kap" gives kap_id, kap_lp and kap_f_aktualny.
        const int id = DefaultEntryId(prefix + QStringLiteral("_id"), prefix + QStringLiteral("_lp"),
                                      prefix + QStringLiteral("_f_aktualny"), name(d.table));
        q.setValue(name(d.field), id ? QVariant(id) : QVariant());
    }
}

void CheckPersonRoles(const Dataset& q, const std::vector<TPersonRole>& roles)
{
    for (const TPersonRole& role : roles) {
        const QVariant person = q.value(name(role.linkField));
        if (person.isNull())
            continue;
        // The person is looked up on the query's own connection when it has one, otherwise on the
        // main one.
        db::Connection& connection = q.connection() ? *q.connection() : cnMain();
        const QString sex = connection
                                .selectValue(QStringLiteral("SELECT o_plec FROM osoby WHERE o_id = :id"),
                                             {{QStringLiteral("id"), person}})
                                .toString()
                                .trimmed()
                                .toUpper();
        // The recorded sex was trimmed and put in upper case above, so role.sex must be a capital
        // letter to match.
        if (sex.isEmpty() || sex == QChar::fromLatin1(role.sex))
            continue;
        // Any role.sex other than 'M' is worded as a role for a woman.
        const bool wantsMan = role.sex == 'M';
        throw FieldRefusedError(
            name(role.linkField),
            QStringLiteral("Pole „%1”: wybrana osoba jest w kartotece osób zapisana jako %2. Wybierz %3 "
                           "albo popraw płeć tej osoby w kartotece.")
                .arg(name(role.label), wantsMan ? QStringLiteral("kobieta") : QStringLiteral("mężczyzna"),
                     wantsMan ? QStringLiteral("mężczyznę") : QStringLiteral("kobietę")));
    }
}

void InstallRegister(Dataset* query, const TRegisterDecl& decl)
{
    for (const TFieldLabel& l : decl.labels) {
        FieldDef& def = query->fieldDef(name(l.field));
        def.caption = name(l.caption);
        def.required = l.required;
        if (given(l.displayFormat))
            def.displayFormat = name(l.displayFormat);
    }
    if (given(decl.numbering.yearField)) {
        // A year the register's dates can hold; the engine would refuse another in English.
        FieldDef& year = query->fieldDef(name(decl.numbering.yearField));
        year.minimum = kFirstYear;
        year.maximum = kLastYear;
    }
    // The declaration is copied: the handlers outlive the caller's table.
    auto held = std::make_shared<TRegisterDecl>(decl);
    // One copy is shared by the handlers, but it holds the text pointers, not the characters. The
    // texts must therefore outlive the query, as string literals do. Each assignment replaces a
    // handler set before, so a module's own wrapper has to be put on after this call.
    query->afterInsert = [held](Dataset& q) { NewRegisterEntry(q, *held); };
    if (given(decl.numbering.yearField) && given(decl.numbering.numberField))
        query->fieldChanged[name(decl.numbering.yearField)] = [held](Dataset& q) {
            RenumberForYear(q, held->numbering);
        };
    // Without roles the query's present beforePost stays as it is.
    if (!decl.roles.empty())
        query->beforePost = [held](Dataset& q) { CheckPersonRoles(q, held->roles); };
    SetEntityNames(query, name(decl.genitiveName), name(decl.nominativeName));
    // A second install on the same query only replaces its numbering; the clean-up is connected
    // once. It must run, since a later query could get the same address and would find the old
    // entry.
    if (!installed().contains(query))
        QObject::connect(query, &QObject::destroyed, [query] { installed().remove(query); });
    installed().insert(query, decl.numbering);
}

const TRegisterNumbering* InstalledNumbering(const Dataset* query)
{
    // The pointer leads into the shared hash: use it at once and do not keep it, because another
    // install or the end of a query can move or remove the entry.
    const auto found = installed().constFind(query);
    return found == installed().constEnd() ? nullptr : &found.value();
}

}  // namespace olvex
