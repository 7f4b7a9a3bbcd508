#pragma once
// Facts about this workstation: the executable's folder and name and the computer name. Tests
// may set them.

#include <QString>

namespace platform::TGeral {

// Folder of the running executable, ending with the platform's separator.
QString DiretorioExe();
// The computer name; empty text when the system cannot tell it.
QString NomeComputador();
// The running executable's file name ("Sondrelia.exe", "sondrelia").
QString NomeExecutavel();

} // namespace platform::TGeral

namespace platform {

// Test seams; an empty text restores the real value.
void setExecutableDir(const QString& dir);
void setComputerName(const QString& name);
void setExecutableName(const QString& name);

} // namespace platform
