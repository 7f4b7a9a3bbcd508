#pragma once
// Believable rows of an office's local database at any schema version: orders of every kind and
// status, requirements with their messages, fee rows, the reference tables, workstations and log
// lines. Only the columns the table has at the database's version are written, so the same rows
// fill a database at version 1 or at 12; the numbers of the orders are written as numbers whether
// their column is still an integer or already text.

#include "db/firebird.h"

#include <QStringList>

namespace testkit {

struct OfficeRows {
    int orders = 300;
    int requirements = 120;    // each on an order, by turns
    int messagesEach = 2;      // messages per requirement
    int paidEvery = 25;        // every n-th order still "PAGAMENTO REALIZADO"; 0 for none
    int freeFlagNullEvery = 4; // every n-th order without ATO_GRATUITO (where the column exists)
};

// The ID_CERP of order i (1-based).
QString orderCerp(int order);

// The ID_CERP of the orders fillOffice leaves "PAGAMENTO REALIZADO".
QStringList paidOrders(const OfficeRows& rows);

// Fills the database in one transaction and sets the generators to the highest numbers used.
void fillOffice(db::Connection& local, const OfficeRows& rows = {});

} // namespace testkit
