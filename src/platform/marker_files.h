#pragma once
// Marker files: empty files an administrator places to switch a behaviour on for a workstation.
// On Windows they sit at the root of drive C:; on Linux in /etc/sondrelia. Tests set the folder.

#include <QString>

namespace platform {

inline constexpr auto kMarkerSupportLogin = "FNMASKELVO"; // skip the login as the support user
inline constexpr auto kMarkerCopyTool = "PROGRAMM";       // show the copy button

QString markerFolder();
void setMarkerFolder(const QString& folder); // empty restores the platform's folder
bool markerExists(const char* name);

} // namespace platform
