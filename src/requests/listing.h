#pragma once
// The listing of the central's orders into the in-memory list (mPedidos). It writes nothing to
// any database.

#include "central/client.h"
#include "db/dataset.h"
#include "requests/central_access.h"

#include <QDate>
#include <QString>

#include <optional>

namespace requests {

struct ListingQuery {
    QString office; // the office's code at the central, in decimal digits
    QString cerp;   // one order's CERP as typed; empty to list by dates
    QDate from;
    QDate to;
};

// Empties mPedidos and fills it with one row per order of the central's answer, in the answer's
// order. Listing by dates shows only the orders in "PAGAMENTO REALIZADO" or "ATO GRATUITO"; by
// CERP (spaces around it ignored) every order shows. Returns the number of rows shown, or nullopt
// after a failure or a period that ends before it starts, which has been reported to the clerk;
// rows stored before a failure stay in the list.
std::optional<int> ListarPedidos(const CentralAccess& access, const ListingQuery& query,
                                 db::Dataset& mPedidos);

// The order of that CERP as the central shows it now, whatever its status, in a list of its own
// (no row when the central does not know it), on a client already built. Shows nothing; raises
// on any failure.
db::Dataset PedidoNaCentral(central::IService& client, const central::CentralAccount& account,
                            const QString& office, const QString& idCerp);

// The orders of the period as the central shows them, every status, in a list with the columns of
// PEDIDOS, on a client already built. Shows nothing; raises on any failure.
db::Dataset PedidosDoPeriodo(central::IService& client, const central::CentralAccount& account,
                             const QString& office, const QDate& from, const QDate& to);

// The listing's own component: its requests are rewritten, and the last one kept beside the
// executable, before they are sent.
void prepararComponenteListagem(central::SoapComponent& HTTPRIO);

} // namespace requests
