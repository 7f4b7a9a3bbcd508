#pragma once
// Where the program finds its installation and where it writes its own files. A copied
// installation (and the demo) keeps Config.ini and the installation settings beside the
// executable; a system-wide installation keeps them in the system's folder (/etc/sondrelia/
// outside Windows) and leaves the executable where the package manager put it.

#include <QString>

namespace platform {

// The folder of Config.ini and the installation settings, with its separator: the executable's
// when either file is there, otherwise the system's folder.
QString installationFolder();
// The folder where the program writes the files it keeps for the clerk (the last listing request,
// the upload's bundle), with its separator: the executable's in a copied installation; otherwise
// the user's own data folder (~/.local/share/sondrelia/), because a system folder is not the
// clerk's to write. Whoever writes there makes the folder when it is missing.
QString workFolder();
// True when the folder belongs to the package manager (under /usr, outside /usr/local): what is
// there is replaced by the package manager, never by the program itself.
bool packageManaged(const QString& folder);

// Test seam: the system's folder; an empty text restores the real one.
void setSystemFolder(const QString& folder);

} // namespace platform
