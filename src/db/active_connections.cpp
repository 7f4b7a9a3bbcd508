/*
 * Opens a short-lived connection to the database, reads its attachment count and takes off one for
 * the connection itself.
 */
#include "db/active_connections.h"

#include "db/firebird.h"
#include "db/location_params.h"

namespace db::TGeral {

int ConexoesAtivas(const QString& localizacao, const QString& usuario, const QString& senha) {
    db::Connection probe(db::paramsForLocation(localizacao, usuario, senha));
    probe.connect();
    const int entries = probe.attachmentCount();
    probe.disconnect();
    return entries - 1;
}

} // namespace db::TGeral
