#pragma once
// The refresh of the five reference lists that the local database copies from the central
// (menu "WebService", item "Atualizar Tabelas").

#include "central/addresses.h"
#include "central/client.h"
#include "central/security.h"
#include "db/firebird.h"

#include <functional>

namespace central {

// Asks the central for each list in turn and, only with its answer in hand, replaces the local
// table's rows; every deletion and every row is committed on its own. Nothing is caught: the
// first failure hides the processing window and reaches the caller, leaving the lists already
// refreshed as they are now and the others as they were. refreshed, when set, hears the name of
// each local table as soon as it holds the central's whole list.
void AtualizarTabelas(db::Connection& local, const CentralAccount& account,
                      SoapComponent& component, const CentralSettings& settings,
                      const std::function<void(const QString& table)>& refreshed = {});

} // namespace central
