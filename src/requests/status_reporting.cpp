/*
 * Tells the central the new status of orders and formats the moment of last synchronisation.
 * MarcarStatus changes one order at the central only and confirms success to the clerk.
 * AjustarStatus goes through the locally stored paid orders, gives each one that has a CERP its
 * new status at the central and then copies that status into PEDIDOS. eConsultaCalcFields fills
 * the Sincronia column of each row through the function of that name.
 */
#include "requests/status_reporting.h"

#include "central/order_status.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "platform/processing_shown.h"
#include "platform/text.h"

namespace requests {

using namespace Qt::StringLiterals;

bool MarcarStatus(const CentralAccess& access, const QString& CERP, const QString& STATUS) {
    const platform::ProcessingShown processing(u"Aguarde..."_s);
    const bool marked = platform::guarded({}, [&] {
        const auto client = access.serviceSource();
        access.account.SetSecurityHeader(*client);
        client->marcarStatus({.id_cerp = CERP, .ds_status = STATUS});
    });
    if (marked)
        platform::TGeral::Aviso(u"PROCEDIMENTO REALIZADO COM SUCESSO."_s);
    return marked;
}

namespace {

db::Dataset paidOrders(db::Connection& local) {
    return db::query(local,
                     u"SELECT ID_PEDIDO,DS_PD_STATUS_PEDIDO_EXT,ID_CERP FROM PEDIDOS "
                     u"WHERE DS_PD_STATUS_PEDIDO_EXT=:STATUS"_s,
                     {{u"STATUS"_s, central::kStatusPagamentoRealizado.toString()}});
}

void adjust(const CentralAccess& access) {
    const auto client = access.serviceSource();
    // The rows are read into a dataset before any update, so changing statuses below does not
    // disturb the loop.
    const db::Dataset rows = paidOrders(access.local);
    const QString marked = central::kStatusEmExecucaoCartorio.toString();
    for (int row = 0; row < rows.rowCount(); ++row) {
        platform::TGeral::Processando(true, u"AGUARDE: %1/%2"_s.arg(row + 1).arg(rows.rowCount()));
        platform::TGeral::ProcessarMensagens();
        const QString cerp = rows.value(row, u"ID_CERP"_s).toString();
        if (cerp.trimmed().isEmpty())
            continue;
        access.account.SetSecurityHeader(*client);
        client->marcarStatus({.id_cerp = cerp, .ds_status = marked});
        // Written after the central's call: if that raises, the row keeps its paid status and a
        // later run picks it up again.
        access.local.execute(
            u"UPDATE PEDIDOS SET DS_PD_STATUS_PEDIDO_EXT=:STATUS WHERE ID_PEDIDO=:ID_PEDIDO"_s,
            {{u"STATUS"_s, marked}, {u"ID_PEDIDO"_s, rows.value(row, u"ID_PEDIDO"_s)}});
    }
}

} // namespace

void AjustarStatus(const CentralAccess& access) {
    const platform::ProcessingShown processing;
    // No handler here: an exception stops the remaining orders and reaches the caller.
    adjust(access);
}

QString Sincronia(const QVariant& date, const QVariant& time) {
    // A missing time reads as midnight.
    const QTime moment = time.toTime();
    return platform::TGeral::DataTexto(date.toDate()) + u" - "_s +
           platform::TGeral::HoraTexto(moment.isValid() ? moment : QTime(0, 0), true);
}

void eConsultaCalcFields(db::Dataset& eConsulta) {
    for (int row = 0; row < eConsulta.rowCount(); ++row) {
        eConsulta.setValue(row, u"Sincronia"_s,
                           Sincronia(eConsulta.value(row, u"DT_SINCRONIA"_s),
                                     eConsulta.value(row, u"HR_SINCRONIA"_s)));
    }
}

} // namespace requests
