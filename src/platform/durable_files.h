#pragma once
// Files that are never seen half-written, and one flush to disk for many of them: a pass that
// writes hundreds of files flushes once, before it removes anything it replaces, instead of once
// per file.

#include <QByteArray>
#include <QString>

namespace platform {

// Writes the bytes to a temporary file beside `path` and renames it over `path`: a reader finds
// the old file or the whole new one. Empty text on success, else the reason.
QString replaceFile(const QString& path, const QByteArray& bytes);

// Flushes to disk everything written on the file system that holds `folder`. False when the
// system refuses.
bool flushFileSystem(const QString& folder);

} // namespace platform
