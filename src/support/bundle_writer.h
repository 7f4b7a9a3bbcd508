#pragma once
// The bundle that carries files to the maker's support: one zlib stream (deflate at level 9)
// whose content is the file count, then for each file its name length, its name in UTF-8, its
// size and its bytes (all numbers 4 bytes little-endian), and a zero byte at the end.

#include <QString>
#include <QStringList>

namespace support::TGeral {

// Writes the bundle of the files, in list order, streaming each one through the compressor in
// pieces, so memory stays flat whatever their size. The bundle appears under its name only when
// complete (replacing any file of that name); on any failure nothing is left under the name and a
// db::Error says what failed. A file that changes size while read, or is of 4 GiB or more, fails.
void EmpacotarArquivos(const QStringList& arquivos, const QString& pacote);

} // namespace support::TGeral
