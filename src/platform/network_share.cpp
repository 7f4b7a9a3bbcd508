#include "platform/network_share.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#elif defined(Q_OS_LINUX)
#include <sys/vfs.h>
#endif

namespace platform {

namespace {

bool uncPath(const QString& folder) {
    return folder.startsWith(QStringLiteral("\\\\")) || folder.startsWith(QStringLiteral("//"));
}

} // namespace

bool onNetworkShare(const QString& folder) {
    if (uncPath(folder))
        return true;
#ifdef Q_OS_WIN
    // A drive letter mapped to a share: its network form would begin with "\\".
    const QString root = QDir::toNativeSeparators(folder.left(3));
    return GetDriveTypeW(reinterpret_cast<const wchar_t*>(root.utf16())) == DRIVE_REMOTE;
#elif defined(Q_OS_LINUX)
    struct statfs info {};
    if (statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    // The kernel's magic numbers of NFS, SMB, CIFS and SMB2 mounts.
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:
    case 0x517BUL:
    case 0xFF534D42UL:
    case 0xFE534D42UL:
        return true;
    default:
        return false;
    }
#else
    return false;
#endif
}

} // namespace platform
