#pragma once

#include <QString>

namespace platform::TGeral {

// Housekeeping of library files beside the executable (an empty folder means the executable's):
// removes the obsolete and unused files that older installations left there. The Firebird client
// is the system's own library (on Windows the installer places it), so nothing is written.
void VerificarDlls(const QString& pasta = {});

} // namespace platform::TGeral
