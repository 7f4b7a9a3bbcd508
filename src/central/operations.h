#pragma once
// The eleven operations of the central's service: their parameters in the order they are
// written, the record type of their result, and their SOAP actions.

#include <QLatin1StringView>
#include <QString>

#include <array>
#include <span>

namespace central {

struct Operation {
    QLatin1StringView name;
    std::span<const QLatin1StringView> parameters;
    QLatin1StringView recordType; // wire name of the result array's records

    QString responseName() const; // "<name>Response"
    QString resultName() const;   // "<name>Result"
};

// "http://tempuri.org/IService/<name>"
QString soapAction(const Operation& operation);

namespace op {

using P = QLatin1StringView;

inline constexpr std::array listarPedidosParameters{P("id_servico"),
                                                    P("id_cerp"),
                                                    P("ds_pd_status_pedido_ext"),
                                                    P("dt_pedido_ini"),
                                                    P("dt_pedido_fin"),
                                                    P("nu_cpf_cnpj"),
                                                    P("nu_requisicao"),
                                                    P("tipo_ato"),
                                                    P("status_pedido"),
                                                    P("dt_status_pedido_inicial"),
                                                    P("dt_status_pedido_final"),
                                                    P("dt_pagamento_ini"),
                                                    P("dt_pagamento_fin")};
inline constexpr std::array listarRepassesParameters{
    P("id_servico"), P("dt_repasse_inicial"), P("dt_repasse_final"), P("modelo"), P("id_cerp")};
inline constexpr std::array gerarPedidoParameters{
    P("nu_cpf_cnpj"),      P("id_servico"),       P("ds_pd_tipo_pedido"), P("ds_pd_tipo_ato"),
    P("ds_pd_tipo_doc"),   P("ds_pd_finalidade"), P("id_requisicao"),     P("dt_sla"),
    P("cd_origem"),        P("nu_rgi"),           P("tp_logradouro"),     P("ds_logradouro"),
    P("nu_logradouro"),    P("nu_numero_a"),      P("ds_complemento_a"),  P("nu_numero_b"),
    P("ds_complemento_b"), P("ds_bairro"),        P("nm_busca"),          P("nu_cpf_cnpj_busca"),
    P("nm_pai"),           P("nm_mae"),           P("nm_livro"),          P("nu_folha"),
    P("nm_natureza_ato"),  P("dt_ato"),           P("ds_obs_ato"),        P("nu_ato"),
    P("nu_valor")};
inline constexpr std::array marcarPedidoCartorioParameters{P("id_servico"), P("id_cerp"),
                                                           P("cd_origem")};
inline constexpr std::array marcarStatusParameters{P("id_cerp"), P("ds_status")};
inline constexpr std::array listarPropriedadeParameters{P("propriedade"), P("cd_dominio"),
                                                        P("id_dominio_pai")};
inline constexpr std::array listarExigenciaParameters{
    P("id_servico"),       P("nu_cpf_cnpj"),      P("id_cerp"),         P("dt_exigencia_ini"),
    P("dt_exigencia_fin"), P("dt_conclusao_ini"), P("dt_conclusao_fin")};
inline constexpr std::array listarExigenciaMensagemParameters{
    P("id_cerp"), P("nu_exigencia"), P("dt_exigencia_inicial"), P("dt_exigencia_final"),
    P("fl_mensagem_lida")};
inline constexpr std::array marcarExigenciaParameters{
    P("id_cerp"), P("ds_exigencia"), P("dt_prazo_conclusao"), P("fl_tp_financeiro"), P("nu_valor")};
inline constexpr std::array cumprirExigenciaParameters{P("id_cerp"), P("nu_exigencia")};
inline constexpr std::array responderExigenciaParameters{P("id_cerp"), P("ds_resposta"),
                                                         P("nu_exigencia")};

inline constexpr Operation listarPedidos{P("listarPedidos"), listarPedidosParameters, P("Pedido")};
inline constexpr Operation listarRepasses{P("listarRepasses"), listarRepassesParameters,
                                          P("Repasse")};
inline constexpr Operation gerarPedido{P("gerarPedido"), gerarPedidoParameters, P("Retorno")};
inline constexpr Operation marcarPedidoCartorio{P("marcarPedidoCartorio"),
                                                marcarPedidoCartorioParameters, P("Retorno")};
inline constexpr Operation marcarStatus{P("marcarStatus"), marcarStatusParameters, P("Retorno")};
inline constexpr Operation listarPropriedade{P("listarPropriedade"), listarPropriedadeParameters,
                                             P("PropriedadeDominio")};
inline constexpr Operation listarExigencia{P("listarExigencia"), listarExigenciaParameters,
                                           P("Exigencia")};
inline constexpr Operation listarExigenciaMensagem{
    P("listarExigenciaMensagem"), listarExigenciaMensagemParameters, P("ExigenciaMensagem")};
inline constexpr Operation marcarExigencia{P("marcarExigencia"), marcarExigenciaParameters,
                                           P("Retorno")};
inline constexpr Operation cumprirExigencia{P("cumprirExigencia"), cumprirExigenciaParameters,
                                            P("Retorno")};
inline constexpr Operation responderExigencia{P("responderExigencia"), responderExigenciaParameters,
                                              P("Retorno")};

// In the order of the service's interface.
inline constexpr std::array all{
    listarPedidos,   listarRepasses,    gerarPedido,       marcarPedidoCartorio,
    marcarStatus,    listarPropriedade, listarExigencia,   listarExigenciaMensagem,
    marcarExigencia, cumprirExigencia,  responderExigencia};

} // namespace op

} // namespace central
