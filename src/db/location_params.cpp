#include "db/location_params.h"

#include "platform/location.h"

namespace db {

ConnectionParams paramsForLocation(const QString& location, const QString& user,
                                   const QString& password, const QString& charset) {
    ConnectionParams params;
    params.server = TGeral::ServidorDoCaminho(location);
    params.database = TGeral::BancoDoCaminho(location);
    params.user = user;
    params.password = password;
    params.charset = charset;
    return params;
}

} // namespace db
