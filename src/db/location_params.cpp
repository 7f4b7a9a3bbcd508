#include "db/location_params.h"

#include "platform/location.h"

namespace db {

ConnectionParams paramsForLocation(const QString& location, const QString& user,
                                   const QString& password, const QString& charset) {
    ConnectionParams params;
    params.server = TGeral::ServidorDoCaminho(location);
    const qsizetype slash = params.server.lastIndexOf(u'/');
    bool numeric = false;
    const int port = slash < 0 ? 0 : params.server.mid(slash + 1).toInt(&numeric);
    if (numeric && port > 0 && port <= 65535) {
        params.port = port;
        params.server.truncate(slash);
    }
    params.database = TGeral::BancoDoCaminho(location);
    params.user = user;
    params.password = password;
    params.charset = charset;
    return params;
}

} // namespace db
