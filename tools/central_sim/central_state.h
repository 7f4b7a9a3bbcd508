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
    // What each operation answers.
    std::vector<QJsonObject> run(const central::ListarPedidos& request, int largeListing) const;
    std::vector<QJsonObject> run(const central::ListarRepasses& request) const;
    std::vector<QJsonObject> run(const central::GerarPedido& request);
    std::vector<QJsonObject> run(const central::MarcarPedidoCartorio& request);
    std::vector<QJsonObject> run(const central::MarcarStatus& request);
    std::vector<QJsonObject> run(const central::ListarPropriedade& request) const;
    std::vector<QJsonObject> run(const central::ListarExigencia& request) const;
    std::vector<QJsonObject> run(const central::ListarExigenciaMensagem& request) const;
    std::vector<QJsonObject> run(const central::MarcarExigencia& request);
    std::vector<QJsonObject> run(const central::CumprirExigencia& request);
    std::vector<QJsonObject> run(const central::ResponderExigencia& request);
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
