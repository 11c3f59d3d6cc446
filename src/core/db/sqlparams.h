#pragma once
#include <QString>
#include <QStringList>

namespace olvex::db {

// SQL with named parameters (:NAME, :OLD_NAME) rewritten to positional ones (?).
// Colons inside string literals, quoted identifiers and comments are left alone;
// a name may occur several times. Names are kept in upper case.
struct PositionalSql {
    QString sql;
    QStringList names;  // one entry per '?', in order
};

PositionalSql toPositional(const QString& sql);

}  // namespace olvex::db
