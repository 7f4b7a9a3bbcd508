#pragma once
// The client of the central's service: each operation becomes one HTTPS POST of its envelope.

#include "central/addresses.h"
#include "central/iservice.h"
#include "central/operations.h"
#include "central/response.h"
#include "central/security.h"
#include "platform/curl_handle.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace central {

// The SOAP client component of one owner (data module, main window, listing, consultation):
// it outlives the clients built on it and keeps their settings.
class SoapComponent {
public:
    // Pre-send hook: gets the outgoing request and returns what is sent instead.
    std::function<QByteArray(const QByteArray&)> beforeExecute;
    std::chrono::seconds stallTimeout{60};
    qsizetype maxResponseBytes = 256 * 1024 * 1024;

    // Set by GetCentralService.
    QString wsdlLocation;
    QString service;
    QString port;
    QString url; // the endpoint when no WSDL is read
};

class CentralClient final : public IService {
public:
    // Keeps one connection to the central for all its calls.
    CentralClient(SoapComponent* component, std::unique_ptr<SoapComponent> owned,
                  const QString& caFile);

    // The outgoing headers: at most the header of the next call, dropped by that call.
    void setOutgoingHeader(std::unique_ptr<Security> header) override;
    const Security* outgoingHeader() const { return header_.get(); }

    ArrayOfPedido listarPedidos(
        const QString& id_servico, const QString& id_cerp, const QString& ds_pd_status_pedido_ext,
        const QString& dt_pedido_ini, const QString& dt_pedido_fin, const QString& nu_cpf_cnpj,
        const QString& nu_requisicao, const QString& tipo_ato, const QString& status_pedido,
        const QString& dt_status_pedido_inicial, const QString& dt_status_pedido_final,
        const QString& dt_pagamento_ini, const QString& dt_pagamento_fin) override;
    ArrayOfRepasse listarRepasses(const QString& id_servico, const QString& dt_repasse_inicial,
                                  const QString& dt_repasse_final, const QString& modelo,
                                  const QString& id_cerp) override;
    ArrayOfRetorno
    gerarPedido(const QString& nu_cpf_cnpj, const QString& id_servico,
                const QString& ds_pd_tipo_pedido, const QString& ds_pd_tipo_ato,
                const QString& ds_pd_tipo_doc, const QString& ds_pd_finalidade,
                const QString& id_requisicao, const QString& dt_sla, const QString& cd_origem,
                const QString& nu_rgi, const QString& tp_logradouro, const QString& ds_logradouro,
                const QString& nu_logradouro, const QString& nu_numero_a,
                const QString& ds_complemento_a, const QString& nu_numero_b,
                const QString& ds_complemento_b, const QString& ds_bairro, const QString& nm_busca,
                const QString& nu_cpf_cnpj_busca, const QString& nm_pai, const QString& nm_mae,
                const QString& nm_livro, const QString& nu_folha, const QString& nm_natureza_ato,
                const QString& dt_ato, const QString& ds_obs_ato, const QString& nu_ato,
                const QString& nu_valor) override;
    ArrayOfRetorno marcarPedidoCartorio(const QString& id_servico, const QString& id_cerp,
                                        const QString& cd_origem) override;
    ArrayOfRetorno marcarStatus(const QString& id_cerp, const QString& ds_status) override;
    ArrayOfPropriedadeDominio listarPropriedade(const QString& propriedade,
                                                const QString& cd_dominio,
                                                const QString& id_dominio_pai) override;
    ArrayOfExigencia listarExigencia(const QString& id_servico, const QString& nu_cpf_cnpj,
                                     const QString& id_cerp, const QString& dt_exigencia_ini,
                                     const QString& dt_exigencia_fin,
                                     const QString& dt_conclusao_ini,
                                     const QString& dt_conclusao_fin) override;
    ArrayOfExigenciaMensagem listarExigenciaMensagem(const QString& id_cerp,
                                                     const QString& nu_exigencia,
                                                     const QString& dt_exigencia_inicial,
                                                     const QString& dt_exigencia_final,
                                                     const QString& fl_mensagem_lida) override;
    ArrayOfRetorno marcarExigencia(const QString& id_cerp, const QString& ds_exigencia,
                                   const QString& dt_prazo_conclusao,
                                   const QString& fl_tp_financeiro,
                                   const QString& nu_valor) override;
    ArrayOfRetorno cumprirExigencia(const QString& id_cerp, const QString& nu_exigencia) override;
    ArrayOfRetorno responderExigencia(const QString& id_cerp, const QString& ds_resposta,
                                      const QString& nu_exigencia) override;

    // Sends one operation and reads its answer into `visitor` as it arrives, so that a large
    // answer is never held whole; throws platform::Error of the failure's kind on any failure of
    // the exchange.
    void call(const Operation& operation, std::span<const QString> parameters,
              ResultVisitor& visitor);

private:
    template <class R, class... Texts>
    std::vector<R> invoke(const Operation& operation, const Texts&... parameters);
    QString endpoint();

    std::unique_ptr<SoapComponent> owned_;
    SoapComponent* component_;
    // One connection (and TLS session) for every call of the client.
    platform::CurlHandle connection_;
    QString endpoint_;
    std::unique_ptr<Security> header_;
};

// A client on `component` (a new one owned by the client when null). An empty address means
// the production service. With `useWsdl` the endpoint is the SOAP address that the service
// description at `address` gives for the port "CustomAuthenticationEndpoint" of the service
// "Service", read before the first call; otherwise the address is the endpoint.
std::unique_ptr<CentralClient> GetCentralService(bool useWsdl, QString address,
                                                 SoapComponent* component,
                                                 const CentralSettings& settings);

} // namespace central
