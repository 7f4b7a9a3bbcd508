#pragma once
// The in-memory list of the orders listed from the central (mPedidos): the columns of PEDIDOS in
// the same order, because the import copies a row into PEDIDOS column by column. A row is filled
// from the central's Pedido record.

#include "central/records.h"
#include "db/dataset.h"

#include <QDateTime>
#include <QLatin1StringView>

#include <span>

namespace requests {

struct OrderColumn {
    QLatin1StringView name;
    int width; // characters a text may hold; 0 for the other kinds
};

// The columns of PEDIDOS, in order, with the widths PEDIDOS gives them. The list itself keeps
// longer texts whole; storing the order cuts them (see registers/import_dispatch.h).
std::span<const OrderColumn> orderColumns();

// An empty list with those columns.
db::Dataset newOrderList();

// The row of the record at `position` of the central's answer, synchronised at `now`, with the
// rule of mPedidosBeforePost applied.
db::Dataset::Row orderRow(const central::Pedido& pedido, int position, const QDateTime& now);

// Tdm.mPedidosBeforePost: a date of 31/12/1899 (the central's empty date read three hours
// behind UTC) empties its date and time; a NU_ATO_ORIGEM of 0 is emptied.
void mPedidosBeforePost(db::Dataset::Row& row);

// Listing by dates shows only the orders in "PAGAMENTO REALIZADO" or "ATO GRATUITO"; the others
// stay in the list, hidden.
void filterPaidOrFree(db::Dataset& mPedidos);

} // namespace requests
