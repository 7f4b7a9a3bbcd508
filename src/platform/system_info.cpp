/*
 * Answers where the executable lies, what it is called and what the computer is named, with a set
 * text taking the place of the real value. The setters and getters share strings held in
 * function-local statics, which are read afresh on each call, so a change takes effect at once.
 */
#include "platform/system_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace platform {

namespace {

// A static inside a function is built on first use, so a call made while other statics are still
// being built finds a live string.
QString& exeDirOverride() {
    static QString dir;
    return dir;
}

QString& computerNameOverride() {
    static QString name;
    return name;
}

QString& exeNameOverride() {
    static QString name;
    return name;
}

QString realExecutableDir() {
    // applicationDirPath needs an application object; before one exists, the folder comes from the
    // system.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
#ifdef Q_OS_LINUX
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
#else
    return QDir::currentPath();
#endif
}

} // namespace

void setExecutableDir(const QString& dir) {
    exeDirOverride() = dir;
}

void setComputerName(const QString& name) {
    computerNameOverride() = name;
}

void setExecutableName(const QString& name) {
    exeNameOverride() = name;
}

} // namespace platform

namespace platform::TGeral {

QString DiretorioExe() {
    QString dir = platform::exeDirOverride();
    if (dir.isEmpty())
        dir = platform::realExecutableDir();
    dir = QDir::toNativeSeparators(dir);
    const QChar separator = QDir::separator();
    // The separator is added only when missing, so a root folder "/" stays "/" and a file name can
    // be appended directly.
    return dir.endsWith(separator) ? dir : dir + separator;
}

QString NomeExecutavel() {
    const QString& name = platform::exeNameOverride();
    if (!name.isEmpty())
        return name;
    if (QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QFileInfo(QStringLiteral("/proc/self/exe"))
        .canonicalFilePath()
        .section(QLatin1Char('/'), -1);
}

QString NomeComputador() {
    const QString& name = platform::computerNameOverride();
    return name.isEmpty() ? QSysInfo::machineHostName() : name;
}

} // namespace platform::TGeral
