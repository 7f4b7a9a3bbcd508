#pragma once
// The support function that empties the local database of its working data: orders,
// requirements, messages and workstations go, the order and message numbering starts again, and
// the central connection returns to the homologation environment. Guarded by the support code.

#include "central/addresses.h"
#include "db/firebird.h"
#include "support/support_code_guard.h"

namespace support {

inline constexpr auto kResetScreen = "LIMPAR BANCO DE DADOS";

// Asks for the support code through the guard (a wrong or empty one ends silently) and for
// confirmation. Then, before anything goes, checks all that can refuse: no other workstation
// attached (else a warning, and false), every statement prepared and the homologation address
// bound to its column (a db::Error). Only then runs every change in one transaction: a failure
// anywhere leaves the database as it was. True when the reset was done and the program must end.
bool LimparBancoDados(db::Connection& local, const SupportCodeGuard& guard,
                      const central::CentralSettings& central);

} // namespace support
