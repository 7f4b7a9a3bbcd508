#pragma once
// The form in which the management system stores its users' passwords: the byte at position i
// (from 1) is shifted by k + i - 1, modulo 256, k being an offset of the installation. Bytes are
// the password's Windows-1252 form (the management system's code page); the stored bytes come
// through the database as Latin-1 characters.

#include <QString>

namespace platform {

// The stored form of a password; a character outside Windows-1252 is a platform::Error.
QString shiftPassword(const QString& plain, int offset);
// Reads a stored password back; characters that come out blank or as control characters (code
// 32 or below) are dropped, as the management system does.
QString unshiftPassword(const QString& stored, int offset);

} // namespace platform
