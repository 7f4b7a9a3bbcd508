#pragma once
// One importer per order across workstations. Before anything is written for an order, the
// workstation claims it in the local database, inside the order's own local transaction: it
// writes the order's row of the claim table and so holds that row locked until the order's
// transaction ends. Another workstation that meets the lock (or a row written by a transaction
// still open) is told at once, never made to wait, and leaves the order to the first. A
// workstation that dies mid-order loses its transaction, and the claim with it.

#include "db/firebird.h"
#include "db/prepared_statements.h"

#include <QString>

namespace registers {

// Claims the order (its ID_CERP) for this workstation in the order's transaction; false when
// another workstation holds it. Other failures raise.
bool ReservarPedido(db::Transaction& pedido, const QString& idCerp, const QString& maquina);
// The same with the statement of a run that claims many orders.
bool ReservarPedido(db::PreparedStatements& pedido, const QString& idCerp, const QString& maquina);

// The clerk's notice for an order left to another workstation.
QString avisoPedidoReservado(const QString& idCerp);

} // namespace registers
