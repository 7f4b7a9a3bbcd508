#include "platform/durable_files.h"

#include <QFile>

#include <filesystem>
#include <system_error>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

QString replaceFile(const QString& path, const QByteArray& bytes) {
    const QString temporary = path + QStringLiteral(".tmp");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return file.errorString();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        file.remove();
        return reason;
    }
    file.close();
    std::error_code error;
    // Replaces an existing file in one step on every platform (QFile::rename refuses to).
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(),
                            QFile::encodeName(path).toStdString(), error);
    if (error) {
        QFile::remove(temporary);
        return QString::fromLocal8Bit(error.message());
    }
    return {};
}

bool flushFileSystem(const QString& folder) {
#ifdef Q_OS_WIN
    // Windows flushes a whole volume only for administrators; the files stay in its cache as
    // any program's do.
    Q_UNUSED(folder);
    return true;
#else
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool flushed = ::syncfs(fd) == 0;
    ::close(fd);
    return flushed;
#endif
}

} // namespace platform
