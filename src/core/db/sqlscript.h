#pragma once
#include <QString>
#include <QStringList>

namespace olvex::db {

class Connection;

// Splits an SQL script into statements at the terminator (";" unless changed with
// "SET TERM x ;"), ignoring terminators inside literals and comments.
QStringList splitSqlScript(const QString& script);

// Runs every statement of a script, each committed on its own.
void runSqlScript(Connection& connection, const QString& script);

}  // namespace olvex::db
