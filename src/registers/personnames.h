#pragma once
#include <QString>

namespace olvex {

class Dataset;

// The name of a person joined into a register's row: the fields <prefix>O_NAZWISKO,
// <prefix>O_IMIE1 and <prefix>O_IMIE2, the first names first ("Jan Paweł Nowak") or the
// surname first ("Nowak Jan Paweł").
QString PersonNames(const Dataset& row, const QString& prefix, bool surnameFirst);

// A calculated text field of that name, calculated on its own (a sort by it calculates
// nothing else).
void AddPersonNamesField(Dataset* query, const char* field, const char* caption, int size, const char* prefix,
                         bool surnameFirst);

}  // namespace olvex
