#pragma once
// The form in which the management system stores its users' passwords: the byte at position i
// (from 1) is shifted by k + i - 1, modulo 256, k being an offset of the installation. Bytes are
// the Latin-1 form of the text.

#include <QString>

namespace platform {

// The stored form of a password.
QString shiftPassword(const QString& plain, int offset);
// Reads a stored password back; characters that come out blank or as control characters (code
// 32 or below) are dropped, as the management system does.
QString unshiftPassword(const QString& stored, int offset);

} // namespace platform
