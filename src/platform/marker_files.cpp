/*
 * Tests for marker files in the platform's folder or in one set instead; a marker's content is
 * never read.
 */
#include "platform/marker_files.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

// Built on first use, so it is ready however early the setter runs.
QString& folderOverride() {
    static QString folder;
    return folder;
}

} // namespace

QString markerFolder() {
    if (!folderOverride().isEmpty())
        return folderOverride();
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\");
#else
    return QStringLiteral("/etc/sondrelia/");
#endif
}

void setMarkerFolder(const QString& folder) {
    folderOverride() = folder;
}

bool markerExists(const char* name) {
    return QFileInfo::exists(QDir(markerFolder()).filePath(QString::fromLatin1(name)));
}

} // namespace platform
