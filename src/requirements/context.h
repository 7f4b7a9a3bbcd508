#pragma once
// What the requirement actions take from the data module: the local connection, the central's
// account, how an action builds its client of the central, the office's code and the logged-in
// user.

#include "central/iservice.h"
#include "central/security.h"
#include "db/firebird.h"

#include <QString>

namespace requirements {

struct ContextoExigencias {
    db::Connection& local; // FDCertidao
    const central::CentralAccount& account;
    // In the program, central::configuredService on the data module's own component: one client
    // per action, from the WSDL address of the local PARAMETROS read anew.
    central::ServiceSource serviceSource;
    QString officeCode; // the office's code at the central (CODIGO of SERVENTIA)
    QString usuario;    // the logged-in user, author of the office's replies
};

} // namespace requirements
