#pragma once
// What the simulated central knows: the orders of each office, their statuses, requirements,
// messages, transfers and the reference lists, loaded from a seed and changed by the marking
// operations.

#include "soap_messages.h"

#include <QJsonObject>
#include <QString>

#include <map>
#include <vector>

namespace central_sim {

struct Answer {
    int status = 200;
    QByteArray body;
};

class CentralState {
public:
    // Seed: {"account": {"username", "password"}, "orders": [...], "transfers": [...],
    // "requirements": [...], "messages": [...], "domains": {"LISTAR_...": [...]}}; records
    // carry the contract's member names, messages also "id_cerp" and "nu_exigencia".
    explicit CentralState(const QJsonObject& seed);

    // Checks the account, then runs the operation; a listing of orders asked with
    // `largeListing` above zero answers that many made-up orders of the office.
    Answer handle(const SoapRequest& request, int largeListing);

    const std::vector<QJsonObject>& orders() const { return orders_; }
    const std::vector<QJsonObject>& requirements() const { return requirements_; }
    const std::vector<QJsonObject>& messages() const { return messages_; }

private:
    std::vector<QJsonObject> run(const central::Operation& operation, const SoapRequest& request,
                                 int largeListing);
    std::vector<QJsonObject> listarPedidos(const SoapRequest& request, int largeListing) const;
    std::vector<QJsonObject> listarExigenciaMensagem(const QString& idCerp,
                                                     const QString& number) const;
    QJsonObject& order(const QString& idCerp);
    QJsonObject& requirement(const QString& idCerp, const QString& number);

    QString username_;
    QString password_;
    std::vector<QJsonObject> orders_;
    std::vector<QJsonObject> transfers_;
    std::vector<QJsonObject> requirements_;
    std::vector<QJsonObject> messages_;
    std::map<QString, std::vector<QJsonObject>> domains_;
};

// A refusal of the central, answered as a SOAP fault.
struct Refusal {
    QString text;
};

} // namespace central_sim
