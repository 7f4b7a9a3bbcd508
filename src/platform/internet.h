#pragma once

#include <QString>

namespace platform::TGeral {

// True when a request to the address (the installation's internet-check address) gets any HTTP
// answer within a few seconds, the server's certificate verified against `caFile` (empty: the
// system's store). An empty address counts as offline.
bool InternetDisponivel(const QString& endereco, const QString& caFile = QString());

} // namespace platform::TGeral
