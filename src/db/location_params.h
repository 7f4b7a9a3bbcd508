#pragma once

#include "db/firebird.h"

namespace db {

// Connection parameters for a database location written as server, colon, path; the server may
// name its port in Firebird's own form, "host/port" (3050 otherwise). Raises db::Error for a
// port that is no port.
ConnectionParams paramsForLocation(const QString& location, const QString& user,
                                   const QString& password,
                                   const QString& charset = QString::fromLatin1(kCharsetIso8859_1));

} // namespace db
