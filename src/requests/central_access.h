#pragma once
// What an action needs to reach the central: the local database, the office's account and how
// the action builds its one client (in the program, central::configuredService on the SOAP
// component of the window or module that runs it).

#include "central/iservice.h"
#include "central/security.h"
#include "db/firebird.h"

namespace requests {

struct CentralAccess {
    db::Connection& local;
    const central::CentralAccount& account;
    central::ServiceSource serviceSource;
};

} // namespace requests
