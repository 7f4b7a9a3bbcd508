/*
 * Builds an operation's response, result and SOAP action names by adding fixed text around its
 * wire name when asked.
 */
#include "central/operations.h"

#include "central/namespaces.h"

namespace central {

QString Operation::responseName() const {
    return name + QLatin1StringView("Response");
}

QString Operation::resultName() const {
    return name + QLatin1StringView("Result");
}

QString soapAction(const Operation& operation) {
    return ns::service + QLatin1StringView("IService/") + operation.name;
}

} // namespace central
