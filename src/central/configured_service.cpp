/*
 * Returns a factory that reads the address from the database on each use, so a changed URLWSDL
 * reaches the next client without a restart. An empty value makes GetCentralService use the
 * production address.
 */
#include "central/configured_service.h"

#include "db/schema_toolkit.h"

namespace central {

using namespace Qt::StringLiterals;

ServiceSource configuredService(db::Connection& local, SoapComponent& component,
                                CentralSettings settings) {
    return [&local, &component, settings = std::move(settings)]() -> std::shared_ptr<IService> {
        const QString address =
            db::TGeral::LerValor(u"PARAMETROS"_s, u"URLWSDL"_s, u'S', local).toString();
        return GetCentralService(true, address, &component, settings);
    };
}

} // namespace central
