#pragma once
// The system-table queries behind the schema toolkit's existence checks. The names go in as
// parameters and are compared exactly as Firebird stores them; errors reach the caller as they are.

#include "db/firebird.h"

#include <QString>

namespace db::toolkit {

bool columnExists(Connection& connection, const QString& column, const QString& table);
bool tableExists(Connection& connection, const QString& table);
bool generatorExists(Connection& connection, const QString& generator);
bool indexExists(Connection& connection, const QString& index);
// A primary-key constraint of that name on that table.
bool primaryKeyExists(Connection& connection, const QString& table, const QString& constraint);

} // namespace db::toolkit
