#pragma once
// One order of an import run, in its own local transaction: claimed for this workstation (see
// import_claim.h), stored in PEDIDOS, its act written whole into its register system, the central
// told, and the order's row, ID_ATO, new status (and the closing of the interrupted runs' entries
// it settles) committed at once. So the local database always records every act that exists
// outside; this run's own journal entry stays until the run ends (see import_journal.h).

#include "central/iservice.h"
#include "central/security.h"
#include "db/dataset.h"
#include "db/prepared_statements.h"
#include "registers/cut_report.h"
#include "registers/import_context.h"
#include "registers/import_journal.h"
#include "registers/import_kinds.h"

#include <QString>

#include <vector>

namespace registers {

// What one run shares with each of its orders.
struct OrderRun {
    ImportContext& context;
    const ImportSettings& settings;
    const QString& vMaquina;
    central::IService& service;
    const central::CentralAccount& account;
    OrderNumbers& numeros; // the run's ID_PEDIDO numbers
};

// The order: a row of a list with the columns of PEDIDOS (the listing's, or the central's answer
// for one CERP), and how it is settled.
struct PedidoDaExecucao {
    const db::Dataset& rows;
    int row;
    // Whether the central is told "EM EXECUÇÃO CARTÓRIO"; not when it already shows the order
    // past payment.
    bool avisarCentral = true;
    // The status stored; empty for "EM EXECUÇÃO CARTÓRIO".
    QString status = {};
    // The journal entries of interrupted runs that the order settles.
    std::vector<EntradaInterrompida> entradas = {};
    // Only an order PEDIDOS does not hold yet is stored; one stored meanwhile is left as it is.
    bool somenteNovo = false;
};

enum class Outcome {
    Imported,
    HeldElsewhere,     // another workstation is importing it now
    TakenSinceListing, // another workstation imported it after the row was listed
};

// Whether PEDIDOS holds the order.
bool pedidoGravado(db::PreparedStatements& pedido, const QString& idCerp);

// Imports the order; the orders left to another workstation change nothing. Texts cut to fit go to
// runCuts. Failures raise, the order's transaction undone.
Outcome importOrder(const PedidoDaExecucao& order, const OrderRun& run, db::RunTransaction& pedidos,
                    std::vector<OrderTextCut>& runCuts);

} // namespace registers
