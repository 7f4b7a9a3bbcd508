/*
 * Settles the orders that interrupted runs left in the journal. Entries are grouped by CERP, and
 * each order is checked against the local store, then the central and, where needed, the register.
 * Either its entries are simply closed, or it goes through importOrder like a listed order. The
 * caller uses the returned CERPs to avoid importing those orders again in the same run.
 */
#include "registers/import_completion.h"

#include "central/order_status.h"
#include "platform/dialogs.h"

#include <map>

namespace registers {

using namespace Qt::StringLiterals;

namespace {

// An order's entries are closed in one unit, so they are committed together.
void closeOnly(db::RunTransaction& pedidos, const std::vector<EntradaInterrompida>& entradas) {
    db::RunTransaction::Unit unit(pedidos);
    for (const auto& entrada : entradas)
        FecharEntrada(unit.statements(), entrada);
    unit.commit();
}

} // namespace

QStringList ConcluirInterrompidos(const std::vector<EntradaInterrompida>& entradas,
                                  const OrderRun& run, const PedidoNaCentral& pedidoNaCentral,
                                  db::RunTransaction& pedidos, std::vector<OrderTextCut>& cuts,
                                  QString& emAndamento) {
    if (!pedidoNaCentral)
        return {}; // nothing can be completed without asking the central
    // An order may have several entries; grouping settles it once, in ascending order of CERP.
    std::map<QString, std::vector<EntradaInterrompida>> porPedido;
    for (const auto& entrada : entradas)
        porPedido[entrada.idCerp].push_back(entrada);
    QStringList concluidos;
    int n = 0;
    for (const auto& [idCerp, suas] : porPedido) {
        platform::TGeral::ProcessarMensagens();
        platform::TGeral::Processando(true, u"Concluindo: %1/%2"_s.arg(++n).arg(porPedido.size()));
        // If something raises, the caller finds here the CERP to name in its notice; it is cleared
        // only after the whole loop.
        emAndamento = idCerp;
        {
            db::RunTransaction::Unit unit(pedidos);
            const bool stored = pedidoGravado(unit.statements(), idCerp);
            // Ends this unit before closeOnly opens its own and before the central is asked.
            unit.commit();
            if (stored) {
                closeOnly(pedidos, suas);
                continue;
            }
        }
        db::Dataset pedido = pedidoNaCentral(run.service, idCerp);
        if (!pedido.first()) {
            closeOnly(pedidos, suas);
            continue;
        }
        const QString status = pedido.field(u"DS_PD_STATUS_PEDIDO_EXT"_s).toString();
        const auto* kind = findImportKind(pedido.field(u"DS_PD_TIPO_ATO_EXT"_s).toString());
        const bool taken = central::tomadoPeloCartorio(status);
        // An order not past payment is completed only if its register already holds an act. An
        // unknown act type counts as having none, and the null test must come first because kind
        // is dereferenced in the call. An order already taken skips the register lookup.
        if (!taken && (kind == nullptr || !atoExiste(run.context, *kind, run.settings, idCerp))) {
            closeOnly(pedidos, suas);
            continue;
        }
        // The listing the run had said whether the act is free; the central's answer for an order
        // past payment no longer does.
        if (!suas.front().atoGratuito.isEmpty())
            pedido.setField(u"ATO_GRATUITO"_s, suas.front().atoGratuito);
        const PedidoDaExecucao order{pedido, 0, !taken, taken ? status : QString(), suas};
        // With another outcome the CERP stays off the list, so the caller still processes the
        // order if it is listed.
        if (importOrder(order, run, pedidos, cuts) == Outcome::Imported)
            concluidos << idCerp;
    }
    emAndamento.clear();
    return concluidos;
}

QString avisoPedidosConcluidos(const QStringList& idCerps) {
    return u"OS PEDIDOS A SEGUIR FICARAM EM ANDAMENTO EM UMA IMPORTAÇÃO INTERROMPIDA E FORAM "
           "CONCLUÍDOS AGORA:\r\r"_s +
           idCerps.join(u"\r"_s);
}

} // namespace registers
