#pragma once
// What every local database needs beyond its version's schema, applied at each start-up and to
// every new database. Each step looks first and changes only what is missing, so running it
// again, or on several workstations one after the other, changes nothing.

#include "db/firebird.h"

#include <QLatin1StringView>

#include <span>

namespace db {

struct ColumnWidth {
    QLatin1StringView column;
    int width;
};

// Columns of PEDIDOS wider than their version's schema made them, because the central's real
// values are longer: seal numbers of 14 characters and more, the nature of an act spelt out,
// CPF and CNPJ written with their punctuation.
std::span<const ColumnWidth> widenedOrderColumns();

// The claim table: one row per order (ID_CERP) that a workstation has imported or is importing.
// A workstation holds its order's row locked, in the order's transaction, while it writes the
// act; another workstation that meets the lock leaves the order to it.
inline constexpr auto kClaimTable = "IMPORTACOES";
// The width of its workstation name (MAQUINA): a longer name is kept cut.
inline constexpr int kClaimMachineWidth = 40;

// The import journal: one row per order that a run is importing, written for the whole run
// before its first act, and removed when the run ends. A row whose run's
// attachment (ID_CONEXAO, the server's CURRENT_CONNECTION) is gone belongs to a run that died
// mid-way; the next import run completes its order.
inline constexpr auto kJournalTable = "DIARIO_IMPORTACAO";

// Widens those columns and creates the claim table, the journal and the indices of the columns an
// order's rows are looked up by when missing. Raises the schema toolkit's errors.
void AjustarBancoLocal(Connection& local);

} // namespace db
