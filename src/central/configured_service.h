#pragma once
// The central as this installation reaches it: a client whose endpoint the service description
// at the local PARAMETROS.URLWSDL gives, that address read anew for every client built.

#include "central/client.h"
#include "central/iservice.h"
#include "db/firebird.h"

namespace central {

// The clients it builds sit on `component`, which must outlive them and the source.
ServiceSource configuredService(db::Connection& local, SoapComponent& component,
                                CentralSettings settings);

} // namespace central
