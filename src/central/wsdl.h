#pragma once
// Finding the endpoint of a service's port in its WSDL document.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace central {

// The SOAP address of the port `port` of the service `service`; throws platform::Error when the
// document cannot be read or names no such service, port or address.
QString endpointFromWsdl(const QByteArray& wsdl, QStringView service, QStringView port);

} // namespace central
