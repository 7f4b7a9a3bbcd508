#include "central/client.h"

#include "central/envelope.h"
#include "central/http.h"
#include "central/wsdl.h"
#include "platform/error.h"
#include "platform/transport_failure.h"

#include <array>

namespace central {

using namespace Qt::StringLiterals;

namespace {

HttpRequest requestTo(const QString& url, const SoapComponent& component) {
    HttpRequest request;
    request.url = url;
    request.stallTimeout = component.stallTimeout;
    request.maxResponseBytes = component.maxResponseBytes;
    return request;
}

// Below 300, or 500 (which carries a fault), the body is a SOAP answer.
bool isSoapAnswer(long status) {
    return status < 300 || status == 500;
}

platform::ErrorKind transportErrorKind(const HttpResponse& response) {
    return response.cancelled ? platform::ErrorKind::Cancelled
                              : platform::ErrorKind::CentralTransport;
}

[[noreturn]] void failHttp(const HttpResponse& response) {
    throw platform::Error(platform::ErrorKind::CentralHttpStatus,
                          platform::httpStatusFailureText(platform::centralPeer(), response.status,
                                                          response.statusText));
}

} // namespace

CentralClient::CentralClient(SoapComponent* component, std::unique_ptr<SoapComponent> owned,
                             const QString& caFile)
    : owned_(std::move(owned)), component_(component ? component : owned_.get()),
      connection_(caFile) {}

void CentralClient::setOutgoingHeader(std::unique_ptr<Security> header) {
    header_ = std::move(header);
}

QString CentralClient::endpoint() {
    if (!endpoint_.isEmpty()) {
        return endpoint_;
    }
    if (component_->wsdlLocation.isEmpty()) {
        endpoint_ = component_->url;
        return endpoint_;
    }
    const HttpResponse wsdl =
        exchange(connection_, requestTo(component_->wsdlLocation, *component_));
    if (!wsdl.transportError.isEmpty()) {
        throw platform::Error(transportErrorKind(wsdl), wsdl.transportError);
    }
    if (wsdl.status >= 300) {
        failHttp(wsdl);
    }
    endpoint_ = endpointFromWsdl(wsdl.body, component_->service, component_->port);
    return endpoint_;
}

void CentralClient::call(const Operation& operation, std::span<const QString> parameters,
                         ResultVisitor& visitor) {
    // The header belongs to this call alone, whatever its outcome.
    const std::unique_ptr<Security> header = std::move(header_);
    HttpRequest request = requestTo(endpoint(), *component_);
    request.body = writeRequest(operation, parameters, header.get());
    if (component_->beforeExecute) {
        request.body = component_->beforeExecute(request.body);
    }
    request.headers = {{"Content-Type", "text/xml; charset=utf-8"},
                       {"SOAPAction", '"' + soapAction(operation).toUtf8() + '"'}};
    ResponseReader reader(operation, visitor);
    request.bodySink = [&reader](long status, QByteArrayView piece) {
        // The body of an HTTP error is not read: the status is the failure.
        return !isSoapAnswer(status) || reader.feed(piece);
    };
    const HttpResponse response = exchange(connection_, request);
    if (!response.sinkRefused && !response.transportError.isEmpty()) {
        throw platform::Error(transportErrorKind(response), response.transportError);
    }
    if (!isSoapAnswer(response.status)) {
        failHttp(response);
    }
    reader.finish();
}

template <class R, class... Texts>
std::vector<R> CentralClient::invoke(const Operation& operation, const Texts&... parameters) {
    const std::array<QString, sizeof...(Texts)> texts{parameters...};
    RecordBuilder<R> records;
    call(operation, texts, records);
    return records.take();
}

ArrayOfPedido CentralClient::listarPedidos(
    const QString& id_servico, const QString& id_cerp, const QString& ds_pd_status_pedido_ext,
    const QString& dt_pedido_ini, const QString& dt_pedido_fin, const QString& nu_cpf_cnpj,
    const QString& nu_requisicao, const QString& tipo_ato, const QString& status_pedido,
    const QString& dt_status_pedido_inicial, const QString& dt_status_pedido_final,
    const QString& dt_pagamento_ini, const QString& dt_pagamento_fin) {
    return invoke<Pedido2>(op::listarPedidos, id_servico, id_cerp, ds_pd_status_pedido_ext,
                           dt_pedido_ini, dt_pedido_fin, nu_cpf_cnpj, nu_requisicao, tipo_ato,
                           status_pedido, dt_status_pedido_inicial, dt_status_pedido_final,
                           dt_pagamento_ini, dt_pagamento_fin);
}

ArrayOfRepasse CentralClient::listarRepasses(const QString& id_servico,
                                             const QString& dt_repasse_inicial,
                                             const QString& dt_repasse_final, const QString& modelo,
                                             const QString& id_cerp) {
    return invoke<Repasse2>(op::listarRepasses, id_servico, dt_repasse_inicial, dt_repasse_final,
                            modelo, id_cerp);
}

ArrayOfRetorno CentralClient::gerarPedido(
    const QString& nu_cpf_cnpj, const QString& id_servico, const QString& ds_pd_tipo_pedido,
    const QString& ds_pd_tipo_ato, const QString& ds_pd_tipo_doc, const QString& ds_pd_finalidade,
    const QString& id_requisicao, const QString& dt_sla, const QString& cd_origem,
    const QString& nu_rgi, const QString& tp_logradouro, const QString& ds_logradouro,
    const QString& nu_logradouro, const QString& nu_numero_a, const QString& ds_complemento_a,
    const QString& nu_numero_b, const QString& ds_complemento_b, const QString& ds_bairro,
    const QString& nm_busca, const QString& nu_cpf_cnpj_busca, const QString& nm_pai,
    const QString& nm_mae, const QString& nm_livro, const QString& nu_folha,
    const QString& nm_natureza_ato, const QString& dt_ato, const QString& ds_obs_ato,
    const QString& nu_ato, const QString& nu_valor) {
    return invoke<Retorno2>(op::gerarPedido, nu_cpf_cnpj, id_servico, ds_pd_tipo_pedido,
                            ds_pd_tipo_ato, ds_pd_tipo_doc, ds_pd_finalidade, id_requisicao, dt_sla,
                            cd_origem, nu_rgi, tp_logradouro, ds_logradouro, nu_logradouro,
                            nu_numero_a, ds_complemento_a, nu_numero_b, ds_complemento_b, ds_bairro,
                            nm_busca, nu_cpf_cnpj_busca, nm_pai, nm_mae, nm_livro, nu_folha,
                            nm_natureza_ato, dt_ato, ds_obs_ato, nu_ato, nu_valor);
}

ArrayOfRetorno CentralClient::marcarPedidoCartorio(const QString& id_servico,
                                                   const QString& id_cerp,
                                                   const QString& cd_origem) {
    return invoke<Retorno2>(op::marcarPedidoCartorio, id_servico, id_cerp, cd_origem);
}

ArrayOfRetorno CentralClient::marcarStatus(const QString& id_cerp, const QString& ds_status) {
    return invoke<Retorno2>(op::marcarStatus, id_cerp, ds_status);
}

ArrayOfPropriedadeDominio CentralClient::listarPropriedade(const QString& propriedade,
                                                           const QString& cd_dominio,
                                                           const QString& id_dominio_pai) {
    return invoke<PropriedadeDominio2>(op::listarPropriedade, propriedade, cd_dominio,
                                       id_dominio_pai);
}

ArrayOfExigencia CentralClient::listarExigencia(const QString& id_servico,
                                                const QString& nu_cpf_cnpj, const QString& id_cerp,
                                                const QString& dt_exigencia_ini,
                                                const QString& dt_exigencia_fin,
                                                const QString& dt_conclusao_ini,
                                                const QString& dt_conclusao_fin) {
    return invoke<Exigencia2>(op::listarExigencia, id_servico, nu_cpf_cnpj, id_cerp,
                              dt_exigencia_ini, dt_exigencia_fin, dt_conclusao_ini,
                              dt_conclusao_fin);
}

ArrayOfExigenciaMensagem CentralClient::listarExigenciaMensagem(const QString& id_cerp,
                                                                const QString& nu_exigencia,
                                                                const QString& dt_exigencia_inicial,
                                                                const QString& dt_exigencia_final,
                                                                const QString& fl_mensagem_lida) {
    return invoke<ExigenciaMensagem2>(op::listarExigenciaMensagem, id_cerp, nu_exigencia,
                                      dt_exigencia_inicial, dt_exigencia_final, fl_mensagem_lida);
}

ArrayOfRetorno CentralClient::marcarExigencia(const QString& id_cerp, const QString& ds_exigencia,
                                              const QString& dt_prazo_conclusao,
                                              const QString& fl_tp_financeiro,
                                              const QString& nu_valor) {
    return invoke<Retorno2>(op::marcarExigencia, id_cerp, ds_exigencia, dt_prazo_conclusao,
                            fl_tp_financeiro, nu_valor);
}

ArrayOfRetorno CentralClient::cumprirExigencia(const QString& id_cerp,
                                               const QString& nu_exigencia) {
    return invoke<Retorno2>(op::cumprirExigencia, id_cerp, nu_exigencia);
}

ArrayOfRetorno CentralClient::responderExigencia(const QString& id_cerp, const QString& ds_resposta,
                                                 const QString& nu_exigencia) {
    return invoke<Retorno2>(op::responderExigencia, id_cerp, ds_resposta, nu_exigencia);
}

std::unique_ptr<CentralClient> GetCentralService(bool useWsdl, QString address,
                                                 SoapComponent* component,
                                                 const CentralSettings& settings) {
    if (address.isEmpty()) {
        address = useWsdl ? productionWsdlAddress(settings) : productionEndpointAddress(settings);
    }
    std::unique_ptr<SoapComponent> owned;
    if (!component) {
        owned = std::make_unique<SoapComponent>();
        component = owned.get();
    }
    if (useWsdl) {
        component->wsdlLocation = address;
        component->service = u"Service"_s;
        component->port = u"CustomAuthenticationEndpoint"_s;
        component->url.clear();
    } else {
        component->wsdlLocation.clear();
        component->url = address;
    }
    return std::make_unique<CentralClient>(component, std::move(owned), settings.caFile);
}

} // namespace central
