/*
 * Builds the client for the central, reading its address from URLWSDL in the local PARAMETROS
 * table on each call.
 */
#include "requests/central_access.h"

#include "db/schema_toolkit.h"

namespace requests {

using namespace Qt::StringLiterals;

std::unique_ptr<central::CentralClient> CentralAccess::client() const {
    const QString address = TGeral::LerValor(u"PARAMETROS"_s, u"URLWSDL"_s, u'S', local).toString();
    return central::GetCentralService(true, address, &component, settings);
}

} // namespace requests
