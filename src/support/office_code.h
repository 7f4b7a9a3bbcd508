#pragma once
// The support function that changes the office's code at the central.

#include "db/firebird.h"
#include "registers/office.h"
#include "support/support_code_guard.h"

namespace support {

// Asks for the support code through the guard, then for the new code, and stores it in the
// office's own SERVENTIA row (other offices' rows stay as they are). True when it changed; the
// office is then read again.
bool MudarCodigoServentia(db::Connection& gerencial, const SupportCodeGuard& guard,
                          registers::Office& office);

} // namespace support
