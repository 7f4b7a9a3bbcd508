#pragma once
// What the requirement actions take from the data module: the local connection, the central's
// account and component, the office's code and the logged-in user.

#include "central/client.h"
#include "central/security.h"
#include "db/firebird.h"

#include <QString>

#include <memory>

namespace requirements {

struct ContextoExigencias {
    db::Connection& local;        // FDCertidao
    central::SoapComponent& soap; // the data module's own component
    const central::CentralAccount& account;
    central::CentralSettings settings;
    QString servico; // the office's code at the central (CODIGO of SERVENTIA)
    QString usuario; // the logged-in user, author of the office's replies
};

// A client on the data module's component, from the WSDL address of the local PARAMETROS, read
// anew for every action.
std::unique_ptr<central::CentralClient> servicoCentral(const ContextoExigencias& contexto);

} // namespace requirements
