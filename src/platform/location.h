#pragma once
// A database location is written as server, colon, path on the server ("SERVIDOR:C:\DADOS\X.FDB").

#include <QString>

namespace platform::TGeral {

// The text before the first colon; a server written as name, backslash and a four-digit port
// keeps only the name. Empty when the location has no colon.
QString ServidorDoCaminho(const QString& localizacao);
// Everything after the first colon (the whole text when there is none).
QString BancoDoCaminho(const QString& localizacao);

} // namespace platform::TGeral

namespace platform {

// Whether the system's file names ignore case (Windows). The office has always seen and typed its
// paths in upper case there; elsewhere an upper-cased path would name another file.
bool pathsIgnoreCase();
// The path in upper case where file names ignore case, unchanged elsewhere.
QString inPathCase(const QString& path);

} // namespace platform
