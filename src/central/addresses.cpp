/*
 * Joins a configured host, with its port if it has one, to the https scheme and a fixed path, so
 * the settings must hold neither scheme nor path.
 */
#include "central/addresses.h"

namespace central {

using namespace Qt::StringLiterals;

QString productionWsdlAddress(const CentralSettings& settings) {
    return u"https://"_s + settings.productionHost + u"/public/service.svc?wsdl"_s;
}

QString homologationWsdlAddress(const CentralSettings& settings) {
    return u"https://"_s + settings.homologationHost + u"/Public/Service.svc?Wsdl"_s;
}

QString productionEndpointAddress(const CentralSettings& settings) {
    return u"https://"_s + settings.productionEndpointHost + u"/Public/Service.svc"_s;
}

} // namespace central
