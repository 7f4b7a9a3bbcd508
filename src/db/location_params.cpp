/*
 * Turns a database location and login details into connection parameters, splitting a port off the
 * server name when there is one.
 */
#include "db/location_params.h"

#include "db/error.h"
#include "platform/location.h"

namespace db {

using namespace Qt::StringLiterals;

ConnectionParams paramsForLocation(const QString& location, const QString& user,
                                   const QString& password, const QString& charset) {
    ConnectionParams params;
    params.server = platform::TGeral::ServidorDoCaminho(location);
    params.database = platform::TGeral::BancoDoCaminho(location);
    // Firebird's own "host/port" names a server that listens elsewhere than on 3050.
    if (const auto slash = params.server.indexOf(u'/'); slash >= 0) {
        // A server of "host/3051" gives port 3051 and server "host". "host/" is refused, since
        // empty text is no number; without a slash the port keeps its default.
        bool number = false;
        const int port = params.server.mid(slash + 1).toInt(&number);
        if (!number || port < 1 || port > 65535)
            throw Error(u"A PORTA DO SERVIDOR EM \"%1\" NÃO É VÁLIDA."_s.arg(location));
        params.port = port;
        params.server.truncate(slash);
    }
    params.user = user;
    params.password = password;
    params.charset = charset;
    return params;
}

} // namespace db
