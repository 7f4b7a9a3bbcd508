/*
 * Gathers from the data module what three windows need: settings and values read at the moment of
 * the call, and callbacks that run program actions later. The callbacks hold the data module by
 * reference, so it must outlive whatever keeps them. Values are matched to the input's members by
 * position, so their order here must follow the input types.
 */
#include "app/window_inputs.h"

#include "app/data_module.h"
#include "app/order_actions.h"

using namespace Qt::StringLiterals;

requests::PedidosInput pedidosInput(Tdm& dm) {
    return {dm.FDCertidao(),
            dm.centralSettings(),
            dm.centralAccount(),
            dm.office().code,
            dm.vUsuario(),
            [&dm](db::Dataset& mPedidos, central::SoapComponent& HTTPRIO) {
                return ImportarListados(dm, mPedidos, HTTPRIO);
            }};
}

requests::ConsultaInput consultaInput(Tdm& dm) {
    return {dm.FDCertidao(),
            dm.vUsuario(),
            [&dm](central::SoapComponent& HTTPRIO) { return consultaDe(dm, HTTPRIO); },
            contextoExigencias(dm),
            [&dm](db::Dataset& eConsulta) { return ReenviarMarcados(dm, eConsulta); },
            [&dm](central::SoapComponent& HTTPRIO, const QDate& D1, const QDate& D2) {
                return ConferirComCentral(dm, HTTPRIO, D1, D2);
            }};
}

// A parameter record set at its end gives a null QVariant instead of a field read from no record.
registers::ParametrosInput parametrosInput(Tdm& dm) {
    return {dm.FDCertidao(),
            dm.FDGerencial(),
            dm.vUsuario(),
            dm.centralSettings(),
            {dm.eParametros().eof() ? QVariant() : dm.eParametros().field(u"VERSAO"_s),
             dm.localParameter(u"AMBIENTE"_s), dm.localParameter(u"URLWSDL"_s),
             dm.localParameter(u"RTD"_s), dm.managementParameter(u"PATH_SONDRELIA"_s)},
            dm.managementParameter(u"PATH_NOTAS"_s),
            dm.managementParameter(u"PATH_RGI"_s),
            dm.managementParameter(u"PATH_PROTESTO"_s),
            dm.gParametros().eof() ? QVariant() : dm.gParametros().field(u"ALIQUOTA_ISS"_s),
            [&dm] {
                dm.reloadLocalParameters();
                dm.reloadManagementRecords();
            }};
}
