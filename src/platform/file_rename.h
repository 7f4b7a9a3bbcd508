#pragma once
// Renaming a file without ever replacing what already bears the new name: the self-update moves
// executables aside and into place, and must never overwrite one by accident.

#include <QString>

namespace platform {

// Renames `from` to `to` in the same folder. Fails (false, with the system's reason in `error`)
// when `to` already exists or the rename is impossible; never copies, never replaces.
bool renameNoReplace(const QString& from, const QString& to, QString* error);

} // namespace platform
