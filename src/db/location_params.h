#pragma once

#include "db/firebird.h"

namespace db {

// Connection parameters for a database location written as server, colon, path; a server written
// "name/port" (Firebird's own form) reaches a server listening on another port.
ConnectionParams paramsForLocation(const QString& location, const QString& user,
                                   const QString& password,
                                   const QString& charset = QString::fromLatin1(kCharsetIso8859_1));

} // namespace db
