#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testkit {

// A temporary folder, removed with its contents at the end. It is open to everyone (0777) so
// that the Firebird server, which runs as its own user, can create and write databases in it.
class TempDir {
public:
    TempDir();

    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

} // namespace testkit
