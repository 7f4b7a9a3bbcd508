#pragma once
// "Importar" of the order listing: every listed order is stored in PEDIDOS, handed to the import
// of its kind and marked at the central as being carried out. This is the headless entry point
// of the import: the listing window and the command line call it alike.
//
// Each order is one local transaction (see import_order.h), so a failure undoes only the order at
// hand:
// - an order another workstation is importing is left to it, with a notice;
// - an order another workstation imported after this listing was made is left as that
//   workstation left it (its status may have moved on since), named in one notice at the end;
// - an order whose own data cannot be stored or imported (SQLSTATE classes 22 and 23: a
//   character with no equivalent, an order without any date, a row its register refuses) is left
//   out with its own warning; the others go on;
// - any other failure (the central or a database unreachable) stops the run at that order with
//   "NÃO FOI POSSÍVEL CONCLUIR A IMPORTAÇÃO!", naming the order: its journal entry (see
//   import_journal.h) stays open and the next run completes it.
// Texts longer than their column (in PEDIDOS or in a register table) go in cut; the run ends with
// one warning naming each cut, each also written to LOG.

#include "central/iservice.h"
#include "central/security.h"
#include "db/dataset.h"
#include "db/firebird.h"
#include "platform/error.h"
#include "registers/import_completion.h"
#include "registers/import_context.h"
#include "registers/import_kinds.h"

#include <QString>

#include <functional>

namespace registers {

// Asked for each order when the support marker file is on this machine: whether the central is
// told that the order is being carried out.
inline const QString kMarkStatusQuestion = QStringLiteral("MARCAR STATUS");

struct DispatchInput {
    db::Connection& local; // FDCertidao
    ImportContext& context;
    ImportSettings settings; // the PATH_* values and the local RTD
    QString vMaquina;        // this workstation, named in its claims
    // Builds the run's one client of the central, before the first order, so that an unreachable
    // central stops the run before any act is written.
    central::ServiceSource serviceSource;
    // Authenticates each status told on that client.
    const central::CentralAccount& account;
    // Writes one line (at most 255 characters) to the activity log; may be left empty.
    std::function<void(const QString& descricao)> registrarLog;
    // Told, when set, of each order whose act and status went through (its position in the list),
    // so that a front end can say what a failed run had already done.
    std::function<void(int listed)> orderHandled = {};
    // Asks the central for one order by its CERP, to complete the orders of interrupted runs.
    PedidoNaCentral pedidoNaCentral = {};
    // The orders come from "Conferir com a central": the central shows them taken up already, so
    // each is stored with the central's status and the central is not told; an order stored
    // meanwhile is left as it is.
    bool conferencia = false;
};

// Before its own orders, every run completes the orders of interrupted runs (see
// import_completion.h) and tells the clerk which; a run that stops names the order it was at.
//
// Imports every row mPedidos shows (its columns are those of PEDIDOS, in the same order) and
// reports the outcome through the interaction seam. The rows imported, and those another
// workstation imported since the listing, leave the list; the rows left out (and, after a
// failure, the rows not reached) stay. True when every listed order was imported or is another
// workstation's; an empty list only completes interrupted orders (nothing at all when there are
// none), and is true unless that failed.
bool ImportarPedidos(db::Dataset& mPedidos, const DispatchInput& input);

// The message of a run that stopped: the order in progress (none when empty) and the error.
QString avisoImportacaoInterrompida(const QString& emAndamento, const QString& erro);

// Whether a failure lies in the order's own data (a value no column can hold: refused input, or
// SQLSTATE class 22 or 23), so that only that order is left out.
bool pedidoRecusado(const platform::Error& error);

} // namespace registers
