#pragma once
// Splits an SQL script (the schema files under sql/) into the statements it holds.

#include <QStringList>

namespace db {

// Statements end with ";". Line comments ("--") and block comments are dropped, a ";" inside
// a quoted literal or delimited identifier does not end a statement, empty statements are
// skipped, and each statement comes back trimmed, without its ";". Text after the last ";" is a
// statement too.
QStringList splitSqlScript(const QString& script);

} // namespace db
