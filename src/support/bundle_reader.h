#pragma once
// Reading a bundle back (see bundle_writer.h), for the support staff's tool and the tests.

#include <QString>
#include <QStringList>

namespace support {

// Unpacks every file of the bundle into the folder (created when missing) and returns their names
// in bundle order. The whole framing is checked (the zlib stream with its checksum, each name a
// plain file name, the sizes, the end mark, nothing after it); the files appear only when the whole
// bundle is sound. Nothing already in the folder is ever replaced or written through: a name that
// exists there (a link too), or that equals another name but for case, refuses the bundle. Every
// refusal raises platform::Error with a text in Portuguese and leaves the folder as it was.
QStringList unpackBundle(const QString& bundle, const QString& folder);

} // namespace support
