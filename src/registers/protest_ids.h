#pragma once
// The protest system numbers its rows from counters in its table IDS (CAMPO names the counter,
// VALOR is the next identifier to hand out) rather than from generators. Its own stations take
// identifiers from the same rows, so taking one must never interleave with another station.

#include "db/firebird.h"

#include <QString>

namespace registers {

// Hands out the counter's next identifier and stores the one after it, in one statement of its
// own short transaction, so two stations never get the same value; a row locked by another
// station is tried again for a few seconds. A counter without an IDS row is an error naming it.
int IdAtualProtesto(db::Connection& protesto, const QString& pCampo);

} // namespace registers
