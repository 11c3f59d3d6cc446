/*
 * Reads a person's name parts from a row by prefixed field names and joins them in one of two
 * orders. The calculated field goes through the same function, so both give the same text for a
 * row.
 */
#include "registers/personnames.h"

#include "core/dataset/dataset.h"
#include "core/text/persontext.h"

namespace olvex {

QString PersonNames(const Dataset& row, const QString& prefix, bool surnameFirst)
{
    // With the prefix "OS_" this reads OS_O_NAZWISKO.
    const QString surname = row.text(prefix + QStringLiteral("O_NAZWISKO"));
    const QString first = row.text(prefix + QStringLiteral("O_IMIE1"));
    const QString second = row.text(prefix + QStringLiteral("O_IMIE2"));
    return surnameFirst ? text::SurnameNamesText(surname, first, second)
                        : text::NamesSurnameText(surname, first, second);
}

void AddPersonNamesField(Dataset* query, const char* field, const char* caption, int size, const char* prefix,
                         bool surnameFirst)
{
    const QString p = QString::fromLatin1(prefix);
    // The lambda holds its own copy of the prefix, so the caller's pointer need not outlive this
    // call.
    query->addCalcField(QString::fromLatin1(field), FieldType::String, QString::fromUtf8(caption), size,
                        [p, surnameFirst](const Dataset& q) -> QVariant { return PersonNames(q, p, surnameFirst); });
}

}  // namespace olvex
