/*
 * Decides which folder holds the installation and which one takes its working files. Files beside
 * the program decide first, then the replaced or default system folder. workFolder() builds on the
 * answer of installationFolder(), and nothing is remembered, so each call looks at the disk again.
 */
#include "platform/installation_folder.h"

#include "platform/installation_settings.h"
#include "platform/system_info.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

QString& systemFolderOverride() {
    static QString folder;
    return folder;
}

QString withSeparator(const QString& folder) {
    const QString native = QDir::toNativeSeparators(folder);
    // Callers append file names directly, so the separator has to be there exactly once.
    return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

QString systemFolder() {
    if (!systemFolderOverride().isEmpty())
        return withSeparator(systemFolderOverride());
#ifdef Q_OS_WIN
    // An installation on Windows is always a folder of its own.
    return platform::TGeral::DiretorioExe();
#else
    return QStringLiteral("/etc/sondrelia/");
#endif
}

} // namespace

void setSystemFolder(const QString& folder) {
    systemFolderOverride() = folder;
}

QString installationFolder() {
    // Either file marks a copied installation, so that a missing one is named where it is missing.
    const QString beside = platform::TGeral::DiretorioExe();
    const bool copied = QFileInfo::exists(beside + QStringLiteral("Config.ini")) ||
                        QFileInfo::exists(beside + QString::fromLatin1(kInstallationSettingsFile));
    return copied ? beside : systemFolder();
}

QString workFolder() {
    const QString beside = platform::TGeral::DiretorioExe();
    // Equal also when the system folder happens to be the program's own, not only when a settings
    // file was found.
    if (installationFolder() == beside)
        return beside;
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/sondrelia"));
}

bool packageManaged(const QString& folder) {
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return false;
#else
    // cleanPath drops a trailing slash, so adding one makes "/usr" match "/usr/" while "/usrdata"
    // does not, and "/usr/local" still falls under the exception.
    const QString path = QDir::cleanPath(folder) + u'/';
    return path.startsWith(QStringLiteral("/usr/")) &&
           !path.startsWith(QStringLiteral("/usr/local/"));
#endif
}

} // namespace platform
