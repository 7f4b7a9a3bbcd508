#pragma once

#include <QString>

namespace TGeral {

// True when a request to the address (the installation's internet-check address) gets any HTTP
// answer within a few seconds. An empty address counts as offline.
bool InternetDisponivel(const QString& endereco);

} // namespace TGeral
