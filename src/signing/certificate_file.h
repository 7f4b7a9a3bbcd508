#pragma once
// One certificate file signed for the central: the source text read (its encoding taken from a
// byte-order mark, else from its XML declaration, else the office's code page), each line trimmed
// and the lines joined, the signature added, the declaration put in front, the lines ended with CR
// LF and the signing time added after the key information, where the signature does not cover it.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace signing {

class XmlSigner;

inline constexpr auto kSignedElement = "AssinaturaCertidaoEletronica";

// The source's bytes as text: UTF-8 or UTF-16 when a byte-order mark says so, else the encoding
// that its XML declaration names (UTF-8, windows-1252, ISO-8859-1...), else Windows-1252, the
// office's single-byte code page. Throws platform::Error for bytes that do not decode, or an
// encoding that is not known.
QString decodeSource(const QByteArray& bytes);

// The signed file's bytes for a source's bytes. Always ISO-8859-1, as the declaration says, so the
// file verifies whatever encoding the source came in. Throws platform::Error.
QByteArray signedCertificate(const QByteArray& source, const XmlSigner& signer,
                             const QDateTime& signingTime);

// Signs the file `source` into `target` (replacing it) through a temporary file renamed into place,
// so the target is never half-written; not yet flushed to disk (platform::flushFileSystem). Throws
// platform::Error naming the file.
void AssinarArquivo(const QString& source, const QString& target, const XmlSigner& signer,
                    const QDateTime& signingTime);

} // namespace signing
