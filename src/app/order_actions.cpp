/*
 * Connects the order actions to the data module by assembling the connections, account, central
 * service and log callback that the request and import routines take. Importing listed orders and
 * checking against the central end in the same importar; the check first looks for orders that
 * have no record here and needs the clerk's consent. The callbacks made here refer to the data
 * module, so it must outlive them.
 */
#include "app/order_actions.h"

#include "app/data_module.h"
#include "central/configured_service.h"
#include "db/schema_toolkit.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "platform/processing_shown.h"
#include "registers/import_dispatch.h"
#include "requests/listing.h"
#include "requests/period.h"
#include "requests/reconciliation.h"
#include "requests/reenvio.h"

using namespace Qt::StringLiterals;

// The caller picks the component, so a window can use its own instead of the data module's. The
// service member is a source that is called to obtain a client, as ConferirComCentral does.
requests::CentralAccess centralAccess(Tdm& dm, central::SoapComponent& component) {
    return {dm.FDCertidao(), dm.centralAccount(),
            central::configuredService(dm.FDCertidao(), component, dm.centralSettings())};
}

requirements::ContextoExigencias contextoExigencias(Tdm& dm) {
    return {dm.FDCertidao(), dm.centralAccount(),
            central::configuredService(dm.FDCertidao(), dm.soapComponent(), dm.centralSettings()),
            dm.office().code, dm.vUsuario()};
}

std::function<void(const QString& descricao)> registroDe(Tdm& dm, const QString& tela) {
    // tela is copied, since the callback may outlive the caller's string. The user and workstation
    // are read when a line is logged, not when the callback is made.
    return [&dm, tela](const QString& descricao) {
        // One reading serves both date and time; two readings around midnight could pair the old
        // day with 00:00:00.
        const QDateTime agora = platform::now();
        dm.GerarLog(tela, agora.date(), agora.time(), descricao, dm.vUsuario(), dm.vMaquina());
    };
}

bool ReenviarMarcados(Tdm& dm, db::Dataset& eConsulta) {
    registers::ImportContext context = dm.importContext();
    return requests::Reenviar(context, eConsulta, dm.vMaquina(), registroDe(dm, u"FCONSULTA"_s));
}

namespace {

// "Importar" of the listed orders, or of the orders "Conferir com a central" found.
bool importar(Tdm& dm, db::Dataset& pedidos, central::SoapComponent& HTTPRIO,
              const std::function<void(int listed)>& orderHandled, bool conferencia) {
    const requests::CentralAccess access = centralAccess(dm, HTTPRIO);
    registers::ImportContext context = dm.importContext();
    // The three paths come from the management row in memory, whereas RTD is fetched through
    // LerValor on the local connection instead of from the in-memory row that localParameter uses.
    registers::DispatchInput input{
        dm.FDCertidao(),
        context,
        {dm.managementParameter(u"PATH_RGI"_s), dm.managementParameter(u"PATH_NOTAS"_s),
         dm.managementParameter(u"PATH_PROTESTO"_s),
         db::TGeral::LerValor(u"PARAMETROS"_s, u"RTD"_s, u'S', dm.FDCertidao()).toString()},
        dm.vMaquina(),
        access.serviceSource, // on the listing's component
        dm.centralAccount(),
        registroDe(dm, u"FPEDIDOS"_s),
        orderHandled,
        [&dm](central::IService& service, const QString& idCerp) {
            return requests::PedidoNaCentral(service, dm.centralAccount(), dm.office().code,
                                             idCerp);
        }};
    input.conferencia = conferencia;
    return registers::ImportarPedidos(pedidos, input);
}

} // namespace

bool ImportarListados(Tdm& dm, db::Dataset& mPedidos, central::SoapComponent& HTTPRIO,
                      const std::function<void(int listed)>& orderHandled) {
    return importar(dm, mPedidos, HTTPRIO, orderHandled, false);
}

// True means the check was completed, also when nothing is missing or the clerk declines the
// import. False comes from an invalid period, a failed check or the import's own result.
bool ConferirComCentral(Tdm& dm, central::SoapComponent& HTTPRIO, const QDate& from,
                        const QDate& to,
                        const std::function<void(const db::Dataset& faltantes)>& encontrados) {
    if (!requests::periodoValido(from, to))
        return false;
    db::Dataset faltantes;
    {
        // The enclosing block destroys this object before a warning or question opens.
        const platform::ProcessingShown processing(u"Conectando..."_s);
        platform::TGeral::ProcessarMensagens();
        if (!platform::guarded(u"NÃO FOI POSSÍVEL CONFERIR COM A CENTRAL!"_s, [&] {
                const auto client = centralAccess(dm, HTTPRIO).serviceSource();
                faltantes = requests::PedidosSemRegistro(
                    *client, dm.centralAccount(), dm.office().code, from, to, dm.FDCertidao());
            }))
            return false;
    }
    // Called before the question and also with an empty result, so the caller learns that nothing
    // is missing; after a failed check it is not called.
    if (encontrados)
        encontrados(faltantes);
    if (faltantes.isEmpty()) {
        platform::TGeral::Aviso(u"NENHUM PEDIDO EM ANDAMENTO NA CENTRAL FALTA NESTE SISTEMA."_s);
        return true;
    }
    if (!platform::TGeral::Pergunta(requests::perguntaConferencia(faltantes)))
        return true;
    // No per-order callback is passed, because these orders come from the local faltantes dataset
    // and not from a caller's list.
    return importar(dm, faltantes, HTTPRIO, {}, true);
}

requests::Consulta consultaDe(Tdm& dm, central::SoapComponent& HTTPRIO) {
    // Two accesses are handed over: the first on the listing's component, the second on the data
    // module's own.
    return {centralAccess(dm, HTTPRIO),
            centralAccess(dm, dm.soapComponent()),
            dm.office().code,
            dm.vUsuario(),
            dm.vMaquina(),
            [&dm](const QString& Tela, const QDate& Data, const QTime& Hora,
                  const QString& Descricao, const QString& Usuario, const QString& Maquina) {
                dm.GerarLog(Tela, Data, Hora, Descricao, Usuario, Maquina);
            }};
}
