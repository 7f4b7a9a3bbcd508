#pragma once
// The support function that empties the local database of its working data: orders,
// requirements, messages and workstations go, the order and message numbering starts again, and
// the central connection returns to the homologation environment. Guarded by the support code.

#include "central/addresses.h"
#include "db/firebird.h"

#include <QByteArray>

namespace support {

// Asks for the support code (a wrong or empty one ends silently) and for confirmation, then runs
// each statement committed on its own and sets the parameters row. True when the reset was done
// and the program must end. A failing statement raises db::Error: the ones before it stay
// committed and the caller shows the error.
bool LimparBancoDados(db::Connection& local, const QByteArray& supportSecret,
                      const central::CentralSettings& central);

} // namespace support
