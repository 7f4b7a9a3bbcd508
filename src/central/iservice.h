#pragma once
// The interface of the central's SOAP service.

#include "central/records.h"
#include "central/security.h"

#include <QString>

#include <functional>
#include <memory>

namespace central {

// Every parameter is text; an empty text is sent as an empty element. Every operation throws
// platform::Error whose kind says what failed (transport, HTTP status, fault, unreadable answer).
class IService {
public:
    virtual ~IService() = default;

    // The security header of the next call only; that call drops it.
    virtual void setOutgoingHeader(std::unique_ptr<Security> header) = 0;

    virtual ArrayOfPedido listarPedidos(
        const QString& id_servico, const QString& id_cerp, const QString& ds_pd_status_pedido_ext,
        const QString& dt_pedido_ini, const QString& dt_pedido_fin, const QString& nu_cpf_cnpj,
        const QString& nu_requisicao, const QString& tipo_ato, const QString& status_pedido,
        const QString& dt_status_pedido_inicial, const QString& dt_status_pedido_final,
        const QString& dt_pagamento_ini, const QString& dt_pagamento_fin) = 0;
    virtual ArrayOfRepasse listarRepasses(const QString& id_servico,
                                          const QString& dt_repasse_inicial,
                                          const QString& dt_repasse_final, const QString& modelo,
                                          const QString& id_cerp) = 0;
    virtual ArrayOfRetorno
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
                const QString& nu_valor) = 0;
    virtual ArrayOfRetorno marcarPedidoCartorio(const QString& id_servico, const QString& id_cerp,
                                                const QString& cd_origem) = 0;
    virtual ArrayOfRetorno marcarStatus(const QString& id_cerp, const QString& ds_status) = 0;
    virtual ArrayOfPropriedadeDominio listarPropriedade(const QString& propriedade,
                                                        const QString& cd_dominio,
                                                        const QString& id_dominio_pai) = 0;
    virtual ArrayOfExigencia
    listarExigencia(const QString& id_servico, const QString& nu_cpf_cnpj, const QString& id_cerp,
                    const QString& dt_exigencia_ini, const QString& dt_exigencia_fin,
                    const QString& dt_conclusao_ini, const QString& dt_conclusao_fin) = 0;
    virtual ArrayOfExigenciaMensagem listarExigenciaMensagem(const QString& id_cerp,
                                                             const QString& nu_exigencia,
                                                             const QString& dt_exigencia_inicial,
                                                             const QString& dt_exigencia_final,
                                                             const QString& fl_mensagem_lida) = 0;
    virtual ArrayOfRetorno marcarExigencia(const QString& id_cerp, const QString& ds_exigencia,
                                           const QString& dt_prazo_conclusao,
                                           const QString& fl_tp_financeiro,
                                           const QString& nu_valor) = 0;
    virtual ArrayOfRetorno cumprirExigencia(const QString& id_cerp,
                                            const QString& nu_exigencia) = 0;
    virtual ArrayOfRetorno responderExigencia(const QString& id_cerp, const QString& ds_resposta,
                                              const QString& nu_exigencia) = 0;
};

// Builds the client of one action or run (raising when it cannot); the caller keeps it for every
// call of that action or run.
using ServiceSource = std::function<std::shared_ptr<IService>()>;

} // namespace central
