#pragma once
// The import journal (see db::kJournalTable): before a run writes any act, every order it will
// import is recorded in the local database, all in one commit; the entries of the orders the run
// settled are removed together when it ends. An entry left behind by a run that stopped (the
// workstation killed, the connection dropped, the server restarted, a failure the program lived
// through) names an order that may have its act and its central status but no local row: the
// next run completes it, or only closes the entry when PEDIDOS holds the order.

#include "db/dataset.h"
#include "db/firebird.h"
#include "db/prepared_statements.h"
#include "registers/order_numbers.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace registers {

// Records the orders of mPedidos with a CERP under this run's attachment, in one transaction that
// also draws their ID_PEDIDO numbers; those the run already completed (`concluidos`) are not
// recorded, as the run leaves them be.
void RegistrarNoDiario(db::Connection& local, const db::Dataset& mPedidos, const QString& maquina,
                       const QStringList& concluidos, OrderNumbers& numeros);

// Removes this run's entries of the orders, in one transaction.
void FecharNoDiario(db::Connection& local, const QStringList& idCerps);

// An entry of a run that died.
struct EntradaInterrompida {
    QString idCerp;
    qint64 idConexao = 0;
    QString atoGratuito; // as the run's listing had it
};

// The entries whose run's attachment is gone, and those an earlier run of this very attachment
// left (runs on one attachment never overlap), oldest first.
std::vector<EntradaInterrompida> EntradasInterrompidas(db::Connection& local);

// Removes that entry, in the transaction that settles its order.
void FecharEntrada(db::PreparedStatements& pedido, const EntradaInterrompida& entrada);

} // namespace registers
