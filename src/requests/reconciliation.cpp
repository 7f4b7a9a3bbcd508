/*
 * Finds orders that the central shows as taken up but PEDIDOS lacks, and words the question that
 * offers them for import. PedidosSemRegistro fetches the period's list first, then strikes out
 * rows by status, blank CERP or a match in the local table, in one transaction.
 * perguntaConferencia takes what remains.
 */
#include "requests/reconciliation.h"

#include "central/order_status.h"
#include "requests/listing.h"

#include <QStringList>

namespace requests {

using namespace Qt::StringLiterals;

db::Dataset PedidosSemRegistro(central::IService& client, const central::CentralAccount& account,
                               const QString& office, const QDate& from, const QDate& to,
                               db::Connection& local) {
    db::Dataset pedidos = PedidosDoPeriodo(client, account, office, from, to);
    db::Transaction read(local);
    db::Statement stored(read, u"SELECT FIRST 1 1 FROM PEDIDOS WHERE ID_CERP = :ID_CERP"_s);
    // Runs from the last row up, because removing a row shifts the ones after it: a forward loop
    // would skip the next.
    for (int row = pedidos.rowCount() - 1; row >= 0; --row) {
        const QString idCerp = pedidos.value(row, u"ID_CERP"_s).toString();
        bool missing = central::tomadoPeloCartorio(
                           pedidos.value(row, u"DS_PD_STATUS_PEDIDO_EXT"_s).toString()) &&
                       !idCerp.trimmed().isEmpty();
        if (missing) {
            stored.bind(u"ID_CERP"_s, idCerp);
            stored.execute();
            missing = !stored.next();
            // Closed so that the statement can be executed again for the next CERP.
            stored.close();
        }
        if (!missing) {
            pedidos.setCurrent(row);
            pedidos.removeCurrent();
        }
    }
    read.commit();
    pedidos.first();
    return pedidos;
}

QString perguntaConferencia(const db::Dataset& faltantes) {
    QStringList linhas;
    for (int row = 0; row < faltantes.rowCount(); ++row)
        linhas << u"%1 - Nº %2 - %3 - %4"_s.arg(
            faltantes.value(row, u"ID_CERP"_s).toString(),
            faltantes.value(row, u"NU_REQUISICAO"_s).toString(),
            faltantes.value(row, u"DS_PD_TIPO_ATO_EXT"_s).toString(),
            faltantes.value(row, u"DS_PD_STATUS_PEDIDO_EXT"_s).toString());
    // The count goes in before the lines, so a "%1" inside an order's text is not taken for a
    // place marker.
    return u"A CENTRAL MOSTRA %1 PEDIDO(S) DESTA SERVENTIA JÁ EM ANDAMENTO NO CARTÓRIO QUE NÃO "
           "ESTÃO NESTE SISTEMA:\r\r%2\r\r"_s.arg(faltantes.rowCount())
               .arg(linhas.join(u"\r"_s)) +
           kImportarConferidos;
}

} // namespace requests
