#pragma once
// One importer per order across workstations. Before anything is written for an order, the
// workstation claims it in the local database, inside the order's own local transaction: it
// writes the order's row of the claim table and so holds that row locked until the order's
// transaction ends. Another workstation that meets the lock (or a row written by a transaction
// still open) is told at once, never made to wait, and leaves the order to the first. A
// workstation that dies mid-order loses its transaction, and the claim with it.

#include "db/firebird.h"
#include "db/prepared_statements.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace registers {

// Claims the order (its ID_CERP) for this workstation in the order's transaction; false when
// another workstation holds it. Other failures raise.
bool ReservarPedido(db::Transaction& pedido, const QString& idCerp, const QString& maquina);
// The same with the statement of a run that claims many orders.
bool ReservarPedido(db::PreparedStatements& pedido, const QString& idCerp, const QString& maquina);

// Whether another workstation imported the order (or re-sent its act) at or after the moment it
// was listed here: the listing then no longer tells the order's state, and importing it again
// would undo that workstation's work. Workstations share the office's clock.
bool ImportadoEmOutraEstacao(db::PreparedStatements& pedido, const QString& idCerp,
                             const QString& maquina, const QDateTime& listadoEm);

// The clerk's notice for an order left to another workstation.
QString avisoPedidoReservado(const QString& idCerp);

// The run's one notice of the orders it found imported by another workstation since its listing.
QString avisoImportadosEmOutraEstacao(const QStringList& idCerps);

} // namespace registers
