#pragma once
// Facts about this workstation: the executable's folder and the computer name. Tests may set
// both.

#include <QString>

namespace TGeral {

// Folder of the running executable, ending with the platform's separator.
QString DiretorioExe();
// The computer name; empty text when the system cannot tell it.
QString NomeComputador();

} // namespace TGeral

namespace platform {

// Test seams; an empty text restores the real value.
void setExecutableDir(const QString& dir);
void setComputerName(const QString& name);

} // namespace platform
