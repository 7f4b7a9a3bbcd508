#pragma once
// The schema work of each step of the local database's migrations, from version 1 up to 12,
// written in the schema toolkit. Each function can be run again after a failure part-way: it
// skips what is already done. The chain itself (versions, questions, the central and the
// management database) is the data module's.

#include "db/firebird.h"

namespace db::migrations {

// 1 -> 2: the order's requisition number and originating act number, placed as version 12 has
// them (NU_ATO_ORIGEM 35, NU_REQUISICAO 45, just before NU_PEDIDO).
void addRequisitionNumbers(Connection& local);
// NU_REQUISICAO at 45, just before NU_PEDIDO, as version 12 has it. Earlier programs placed the
// two new columns of step 1 -> 2 one after the other, which left the two numbers the other way
// round; this puts them right (step 1 -> 2, and again at 11 -> 12 for databases they upgraded).
void placeRequisitionNumber(Connection& local);
// 1 -> 2: PARAMETROS keyed by VERSAO.
void keyParameters(Connection& local);

// 4 -> 5: the activity log with its generator and key; TIPO_PEDIDO loses its unique key.
void addActivityLog(Connection& local);

// 5 -> 6: the order number and the requisition number, still integers in the first versions,
// become text of 20 in ISO8859_1. A column already of another type is left as it is.
void orderNumbersAsText(Connection& local);

// 7 -> 8: complements and numbers C to F of the address, at the end of PEDIDOS.
void addMoreComplements(Connection& local);

// 8 -> 9: the order number and the requisition number become text of 20 in ISO8859_1 whatever
// they were; PEDIDOS gets the free-act flag, which reads "N" in the orders already stored.
void widenOrderNumbers(Connection& local);
void addFreeActFlag(Connection& local);

// 9 -> 10: every order without the free-act flag is not free.
void markOrdersNotFree(Connection& local);
// 9 -> 10: requirements keyed by a local number (ID_EXI_KELVO, 1 to n in the server's order,
// generator left at n) instead of the central's; messages no longer tied to them. Needs the
// database without other users.
void rekeyRequirements(Connection& local);

// 10 -> 11: the real-estate registration number becomes text of 50.
void widenRgiNumber(Connection& local);

// 11 -> 12: the fee table's last four components, 0 in every row, required, in their places.
void addFeeComponents(Connection& local);

} // namespace db::migrations
