/*
 * Looks up the central's WSDL address in the local database and builds from it, caching nothing
 * here, the client an action talks through.
 */
#include "requirements/context.h"

#include "db/schema_toolkit.h"

namespace requirements {

std::unique_ptr<central::CentralClient> servicoCentral(const ContextoExigencias& contexto) {
    const QString address = TGeral::LerValor(QStringLiteral("PARAMETROS"),
                                             QStringLiteral("URLWSDL"), u'S', contexto.local)
                                .toString();
    return central::GetCentralService(true, address, &contexto.soap, contexto.settings);
}

} // namespace requirements
