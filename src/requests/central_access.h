#pragma once
// What an action needs to reach the central: the local database that holds the service
// description's address (read anew for every action), the SOAP component of the window or module
// that runs it, where the central is, and the office's account.

#include "central/addresses.h"
#include "central/client.h"
#include "central/security.h"
#include "db/firebird.h"

#include <memory>

namespace requests {

struct CentralAccess {
    db::Connection& local;
    central::SoapComponent& component;
    central::CentralSettings settings;
    const central::CentralAccount& account;

    // A client on the component, its endpoint taken from the service description at the current
    // PARAMETROS.URLWSDL.
    std::unique_ptr<central::CentralClient> client() const;
};

} // namespace requests
