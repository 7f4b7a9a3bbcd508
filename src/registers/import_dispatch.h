#pragma once
// "Importar" of the order listing: every listed order is stored in PEDIDOS, handed to the import
// of its kind and marked at the central as being carried out. This is the headless entry point
// of the import: the listing window and the command line call it alike.
//
// Each order is one local transaction: the order is claimed for this workstation (see
// import_claim.h), stored, its act written whole into its register system, the central told,
// and the order's row, ID_ATO and new status committed at once. So the local database always
// records every act that exists outside, and a failure undoes only the order at hand:
// - an order another workstation is importing is left to it, with a notice;
// - an order another workstation imported after this listing was made is left as that
//   workstation left it (its status may have moved on since), named in one notice at the end;
// - an order whose own data cannot be stored or imported (SQLSTATE classes 22 and 23: a
//   character with no equivalent, an order without any date, a row its register refuses) is left
//   out with its own warning; the others go on;
// - any other failure (the central or a database unreachable) stops the run at that order with
//   "NÃO FOI POSSÍVEL CONCLUIR A IMPORTAÇÃO!".
// Texts longer than their column (in PEDIDOS or in a register table) go in cut; the run ends with
// one warning naming each cut, each also written to LOG.

#include "central/iservice.h"
#include "central/security.h"
#include "db/dataset.h"
#include "db/firebird.h"
#include "platform/error.h"
#include "registers/import_context.h"
#include "registers/import_kinds.h"

#include <QString>

#include <functional>

namespace registers {

struct DispatchInput {
    db::Connection& local; // FDCertidao
    ImportContext& context;
    ImportSettings settings; // the PATH_* values and the local RTD
    QString vMaquina;        // this workstation, named in its claims
    // Builds the run's one client of the central, before the first order, so that an unreachable
    // central stops the run before any act is written.
    central::ServiceSource conectarCentral;
    // Authenticates each status told on that client.
    const central::CentralAccount& account;
    // Writes one line (at most 255 characters) to the activity log; may be left empty.
    std::function<void(const QString& descricao)> registrarLog;
    // Told, when set, of each order whose act and status went through (its position in the list),
    // so that a front end can say what a failed run had already done.
    std::function<void(int listed)> orderHandled = {};
};

// Imports every row mPedidos shows (its columns are those of PEDIDOS, in the same order) and
// reports the outcome through the interaction seam. The rows imported, and those another
// workstation imported since the listing, leave the list; the rows left out (and, after a
// failure, the rows not reached) stay. True when every listed order was imported or is another
// workstation's; an empty list does nothing and returns false.
bool ImportarPedidos(db::Dataset& mPedidos, const DispatchInput& input);

// Whether a failure lies in the order's own data (a value no column can hold: refused input, or
// SQLSTATE class 22 or 23), so that only that order is left out.
bool pedidoRecusado(const platform::Error& error);

} // namespace registers
