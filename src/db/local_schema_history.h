#pragma once
// The schema of an older version (1 to 11) of the local database, as earlier programs left it.

#include "db/firebird.h"

namespace db {

// Runs, on a new empty database, the version-1 schema and the changes up to the version.
void buildOlderLocalSchema(Connection& connection, int version);

} // namespace db
