#pragma once

#include <QString>

namespace db::TGeral {

// How many workstations are attached to the database at the location (server, colon, path):
// a separate probe connection with the given account reads the server's list of attached users;
// the probe itself is not counted, so this program alone gives 1.
int ConexoesAtivas(const QString& localizacao, const QString& usuario, const QString& senha);

} // namespace db::TGeral
