#pragma once
// The copies of the originals in the originals folder. A copy counts only when it holds the
// source's very bytes: any other (an older version of the pair, or one cut short when the power
// failed before the disk was written) is never trusted and stays as it is, and the source is kept
// beside it under the next free numbered name ("NAME (2).pdf", "NAME (3).pdf"...).

#include "signing/folders.h"

#include <QByteArray>
#include <QString>

namespace signing {

// The name under which the originals folder holds exactly `bytes` as `file` (the file's own name or
// a numbered one); empty text when it holds them under none.
QString copiaGuardada(const QString& origem, const QString& file, const QByteArray& bytes);

// Keeps the work folder's `file` in the originals folder unless a copy of its bytes is there,
// through a temporary name; not yet flushed to disk (platform::flushFileSystem). Throws
// platform::Error naming the file.
void guardarOriginal(const PastasAssinatura& pastas, const QString& file);

} // namespace signing
