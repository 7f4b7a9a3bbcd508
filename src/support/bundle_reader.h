#pragma once
// Reading a bundle back (see bundle_writer.h), for the support staff's tool and the tests.

#include <QString>
#include <QStringList>

namespace support {

// Unpacks every file of the bundle into the folder, which must exist, and returns their names in
// bundle order. The whole framing is checked (the zlib stream with its checksum, each name a plain
// file name, the sizes, the end mark, nothing after it); the files appear only when the whole
// bundle is sound. A truncated or corrupt bundle raises db::Error and leaves no file behind.
QStringList unpackBundle(const QString& bundle, const QString& folder);

} // namespace support
