#pragma once
// "Importar" of the order listing: every listed order is stored in PEDIDOS, handed to the import
// of its kind and marked at the central as being carried out. The local writes of one run commit
// together or not at all; acts written into register systems and statuses told to the central
// stay when a later order fails.

#include "db/dataset.h"
#include "db/firebird.h"
#include "registers/import_context.h"
#include "registers/import_kinds.h"

#include <QString>

#include <functional>

namespace registers {

struct DispatchInput {
    db::Connection& local; // FDCertidao
    ImportContext& context;
    ImportSettings settings; // the PATH_* values and the local RTD
    // Tells the central the order's new status: the security header and marcarStatus on the
    // listing window's own client, so that its pre-send rewrite applies. Raises on failure.
    std::function<void(const QString& idCerp, const QString& status)> marcarStatus;
    // Told, when set, of each order whose act and status went through (its position in the list),
    // so that a front end can say what a failed run had already done.
    std::function<void(int listed)> orderHandled = {};
};

// Imports every row mPedidos shows (its columns are those of PEDIDOS, in the same order) and
// reports the outcome. On success mPedidos is emptied and true returned; on failure the run's
// local writes are undone, the list keeps its rows and false is returned. An empty list does
// nothing and returns false.
bool ImportarPedidos(db::Dataset& mPedidos, const DispatchInput& input);

} // namespace registers
