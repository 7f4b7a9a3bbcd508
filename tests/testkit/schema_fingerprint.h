#pragma once
// A database's structure as lines of text, for comparing two databases that should be built
// alike: every user table's columns in their order with type, width, scale, character set,
// collation, nullability and default; its keys and other constraints with their columns; its
// indices; the generators. Generated domain names (RDB$n), which depend on each database's
// history, are left out.

#include "db/firebird.h"

#include <QStringList>

namespace testkit {

// One line per column, "TABLE #position COLUMN type=... width=... ...", in table and column order.
QStringList columnFingerprint(db::Connection& connection);
// One line per constraint and per index, and one per generator (its name only), sorted.
QStringList keyFingerprint(db::Connection& connection);

} // namespace testkit
