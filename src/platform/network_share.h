#pragma once
// Whether a folder lies on a network share rather than on this computer's own disks.

#include <QString>

namespace platform {

// True for a network (UNC) path ("\\server\share\...", "//server/share/...") and, where the
// system tells it, for a folder on a network file system (a mapped drive on Windows; NFS or
// SMB/CIFS on Linux).
bool onNetworkShare(const QString& folder);

} // namespace platform
