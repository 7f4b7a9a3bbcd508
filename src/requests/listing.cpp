/*
 * Asks the central for orders, by CERP or by period, and turns its answer into an in-memory list.
 * Both paths set the security header on the client, send the request through ask and build each
 * row with orderRow. ListarPedidos serves the screen: it checks the period, shows progress and
 * turns an exception into a notice and nullopt. PedidoNaCentral and PedidosDoPeriodo share
 * answered, which sets no filter, shows no messages and lets exceptions reach the caller.
 */
#include "requests/listing.h"

#include "central/listing_request.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "platform/installation_folder.h"
#include "platform/processing_shown.h"
#include "requests/order_list.h"
#include "requests/period.h"

namespace requests {

using namespace Qt::StringLiterals;

namespace {

central::ArrayOfPedido ask(central::IService& client, const ListingQuery& query) {
    // A CERP wins over the dates, which are then not sent at all.
    if (!query.cerp.isEmpty()) {
        return client.listarPedidos({.id_servico = query.office, .id_cerp = query.cerp});
    }
    const QString format = u"yyyy-MM-dd"_s;
    return client.listarPedidos({.id_servico = query.office,
                                 .dt_pedido_ini = query.from.toString(format),
                                 .dt_pedido_fin = query.to.toString(format)});
}

int fill(const CentralAccess& access, const ListingQuery& query, db::Dataset& mPedidos) {
    const auto client = access.serviceSource();
    access.account.SetSecurityHeader(*client);
    // The list is replaced before the request goes out, so if ask throws the caller holds an empty
    // list instead of the previous one.
    mPedidos = newOrderList();
    if (query.cerp.isEmpty())
        filterPaidOrFree(mPedidos);
    const central::ArrayOfPedido answer = ask(*client, query);
    // Made signed before the subtraction: an empty answer gives -1 and the loop does not run,
    // while three orders give 2 and indices 0 to 2.
    const auto last = static_cast<qsizetype>(answer.size()) - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        platform::TGeral::ProcessarMensagens();
        platform::TGeral::Processando(true, u"Carregando: %1/%2"_s.arg(i).arg(last));
        mPedidos.append(
            orderRow(answer[static_cast<std::size_t>(i)], static_cast<int>(i), platform::now()));
    }
    mPedidos.first();
    return mPedidos.rowCount();
}

// The rows of the central's answer to the query, every status.
db::Dataset answered(central::IService& client, const central::CentralAccount& account,
                     const ListingQuery& query) {
    account.SetSecurityHeader(client);
    const central::ArrayOfPedido answer = ask(client, query);
    db::Dataset pedidos = newOrderList();
    for (std::size_t i = 0; i < answer.size(); ++i)
        pedidos.append(orderRow(answer[i], static_cast<int>(i), platform::now()));
    return pedidos;
}

} // namespace

std::optional<int> ListarPedidos(const CentralAccess& access, const ListingQuery& typed,
                                 db::Dataset& mPedidos) {
    // A CERP pasted with spaces around it is still that CERP.
    ListingQuery query = typed;
    query.cerp = query.cerp.trimmed();
    // The period is checked only without a CERP, so the dates may be anything when one is given.
    if (query.cerp.isEmpty() && !periodoValido(query.from, query.to))
        return std::nullopt;
    const platform::ProcessingShown processing(u"Conectando..."_s);
    platform::TGeral::ProcessarMensagens();
    try {
        return fill(access, query, mPedidos);
    } catch (const std::exception& e) {
        platform::avisarErro(u"NÃO FOI POSSÍVEL LISTAR OS PEDIDOS!"_s, e);
        return std::nullopt;
    }
}

db::Dataset PedidoNaCentral(central::IService& client, const central::CentralAccount& account,
                            const QString& office, const QString& idCerp) {
    return answered(client, account, {office, idCerp, {}, {}});
}

db::Dataset PedidosDoPeriodo(central::IService& client, const central::CentralAccount& account,
                             const QString& office, const QDate& from, const QDate& to) {
    return answered(client, account, {office, {}, from, to});
}

void prepararComponenteListagem(central::SoapComponent& HTTPRIO) {
    // The folder is looked up at each request, not when the hook is installed.
    HTTPRIO.beforeExecute = [](const QByteArray& request) {
        return central::listingBeforeExecute(request, platform::workFolder());
    };
}

} // namespace requests
