#pragma once
// Completing the orders of interrupted import runs (see import_journal.h). For each order whose
// journal entries belong to runs that are gone, the central is asked for the order by its CERP:
// - when it shows the order past payment, or the order's register holds an act with its CERP,
//   the order is stored as an import stores it (its act found, never written twice, and pointed
//   at the stored row), the central told only when it does not show the order in execution yet;
// - otherwise nothing happened to it outside: the order is still paid and will be listed, and
//   its entries are just closed;
// - an order already stored is left as it is, and one another workstation holds now waits for
//   a later run.

#include "central/iservice.h"
#include "db/dataset.h"
#include "registers/cut_report.h"
#include "registers/import_order.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace registers {

// The order of that CERP as the central shows it now, in a list with the columns of PEDIDOS; no
// row when the central does not know it.
using PedidoNaCentral =
    std::function<db::Dataset(central::IService& service, const QString& idCerp)>;

// Completes every interrupted entry (none without a way to ask the central); returns the CERPs of
// the orders stored this way. The order in
// progress is kept in emAndamento while it is settled. Failures raise.
QStringList ConcluirInterrompidos(const std::vector<EntradaInterrompida>& entradas,
                                  const OrderRun& run, const PedidoNaCentral& pedidoNaCentral,
                                  db::RunTransaction& pedidos, std::vector<OrderTextCut>& cuts,
                                  QString& emAndamento);

// The clerk's notice of the orders completed.
QString avisoPedidosConcluidos(const QStringList& idCerps);

} // namespace registers
