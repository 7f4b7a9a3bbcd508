#pragma once
// Where the central is: the hosts come from the installation settings; the paths and queries
// are the central's own.

#include <QString>

namespace central {

struct CentralSettings {
    QString productionHost;         // production web service ("host" or "host:port")
    QString homologationHost;       // homologation web service
    QString productionEndpointHost; // production endpoint, used when no WSDL is read
    QString caFile;                 // trusted certificate authorities; empty: the system's store
};

QString productionWsdlAddress(const CentralSettings& settings);     // .../public/service.svc?wsdl
QString homologationWsdlAddress(const CentralSettings& settings);   // .../Public/Service.svc?Wsdl
QString productionEndpointAddress(const CentralSettings& settings); // .../Public/Service.svc

} // namespace central
