#pragma once
// The simulated central's service description, built from the contract itself.

#include <QByteArray>
#include <QString>

namespace central_sim {

// A WSDL 1.1 document with the service `service` whose port `port` has the SOAP address
// `endpoint`, and the schema of every operation and record.
QByteArray wsdlDocument(const QString& endpoint, const QString& service, const QString& port);

} // namespace central_sim
