#pragma once
// Certificate files as the office's register systems leave them in the work folder: an XML of
// about the size real ones have, and its PDF. The demo and the signing benchmark use them.

#include <QByteArray>
#include <QDate>
#include <QString>

namespace demo {

// The base name the signing window dates: "CERT-" + yyyymmdd + "-" + four-digit sequence.
QString certificateName(const QDate& date, int sequence);

// A certificate XML of roughly `size` bytes (CR LF lines, indented, accented Portuguese text in
// ISO-8859-1, no declaration), for the requester `nome`.
QByteArray certificateXml(const QString& nome, int sequence, int size = 8 * 1024);

// A small PDF standing in for the certificate's printable form.
QByteArray certificatePdf();

} // namespace demo
