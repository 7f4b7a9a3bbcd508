#pragma once
// The simulated central's side of the wire: reading a request envelope, writing answers and
// faults the way the central's WCF service writes them.

#include "central/operations.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace central_sim {

#define SONDRELIA_SIM_REQUEST_TYPE(type, name, record, parameters) , central::type

// The typed request of one of the contract's operations; monostate for a name the contract does
// not know.
using TypedRequest =
    std::variant<std::monostate SONDRELIA_CENTRAL_OPERATIONS(SONDRELIA_SIM_REQUEST_TYPE)>;

struct SoapRequest {
    QString operation;
    QMap<QString, QString> parameters;
    TypedRequest typed; // made from the parameters by name; one that is missing is empty
    bool hasSecurity = false;
    QString username;
    QString password;
};

// Empty when the text is not a SOAP request.
std::optional<SoapRequest> readRequest(const QByteArray& body);

// The answer of `operation` carrying `records` (seed objects) as records of its result type:
// members in the contract's order, missing or null ones nil (or their default when the member
// is not nillable).
QByteArray writeAnswer(const central::Operation& operation,
                       const std::vector<QJsonObject>& records);

QByteArray writeFault(const QString& code, const QString& text);

} // namespace central_sim
