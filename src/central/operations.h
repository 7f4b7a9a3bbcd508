/*
 * Expands one macro table three times, so that an operation's constants and its request type
 * cannot drift apart. The first pass gives the parameter names and an Operation per row in
 * namespace op, the second copies those into op::all, and the third makes a request struct that
 * refers back to its Operation. Later passes name what the first one declares, so their order
 * matters. Within a request, texts() and operation.parameters come from the same list and match
 * index by index, which lets generic code write a request without knowing its type.
 */
#pragma once
// The eleven operations of the central's service, declared once: each one's typed request, its
// name on the wire, the record of its answer and its parameters in the order they are written.
// The operation descriptions, the typed requests, the service's typed calls, the recording
// stand-in and the simulated central are all made from this table.

#include "central/records.h"

#include <QLatin1StringView>
#include <QString>

#include <array>
#include <span>
#include <vector>

// X(request type, operation, answer record, parameter list), in the order of the service's
// interface.
#define SONDRELIA_CENTRAL_OPERATIONS(X)                                                            \
    X(ListarPedidos, listarPedidos, Pedido2, SONDRELIA_LISTAR_PEDIDOS_PARAMETERS)                  \
    X(ListarRepasses, listarRepasses, Repasse2, SONDRELIA_LISTAR_REPASSES_PARAMETERS)              \
    X(GerarPedido, gerarPedido, Retorno2, SONDRELIA_GERAR_PEDIDO_PARAMETERS)                       \
    X(MarcarPedidoCartorio, marcarPedidoCartorio, Retorno2,                                        \
      SONDRELIA_MARCAR_PEDIDO_CARTORIO_PARAMETERS)                                                 \
    X(MarcarStatus, marcarStatus, Retorno2, SONDRELIA_MARCAR_STATUS_PARAMETERS)                    \
    X(ListarPropriedade, listarPropriedade, PropriedadeDominio2,                                   \
      SONDRELIA_LISTAR_PROPRIEDADE_PARAMETERS)                                                     \
    X(ListarExigencia, listarExigencia, Exigencia2, SONDRELIA_LISTAR_EXIGENCIA_PARAMETERS)         \
    X(ListarExigenciaMensagem, listarExigenciaMensagem, ExigenciaMensagem2,                        \
      SONDRELIA_LISTAR_EXIGENCIA_MENSAGEM_PARAMETERS)                                              \
    X(MarcarExigencia, marcarExigencia, Retorno2, SONDRELIA_MARCAR_EXIGENCIA_PARAMETERS)           \
    X(CumprirExigencia, cumprirExigencia, Retorno2, SONDRELIA_CUMPRIR_EXIGENCIA_PARAMETERS)        \
    X(ResponderExigencia, responderExigencia, Retorno2, SONDRELIA_RESPONDER_EXIGENCIA_PARAMETERS)

// P is applied to this list three ways: as a quoted wire name, as a QString field and as an
// element of texts(). The order here is therefore the order on the wire and also the declaration
// order of the fields, which designated initialisers must follow. Index 3, for example, is
// dt_pedido_ini in the names, the fields and the texts alike.
#define SONDRELIA_LISTAR_PEDIDOS_PARAMETERS(P)                                                     \
    P(id_servico)                                                                                  \
    P(id_cerp)                                                                                     \
    P(ds_pd_status_pedido_ext)                                                                     \
    P(dt_pedido_ini)                                                                               \
    P(dt_pedido_fin)                                                                               \
    P(nu_cpf_cnpj)                                                                                 \
    P(nu_requisicao)                                                                               \
    P(tipo_ato)                                                                                    \
    P(status_pedido)                                                                               \
    P(dt_status_pedido_inicial)                                                                    \
    P(dt_status_pedido_final)                                                                      \
    P(dt_pagamento_ini)                                                                            \
    P(dt_pagamento_fin)

// id_cerp comes last here but second in the listing of orders, and the range ends in _inicial and
// _final instead of _ini and _fin. The spellings are sent as they stand, so they cannot be made
// uniform.
#define SONDRELIA_LISTAR_REPASSES_PARAMETERS(P)                                                    \
    P(id_servico)                                                                                  \
    P(dt_repasse_inicial)                                                                          \
    P(dt_repasse_final)                                                                            \
    P(modelo)                                                                                      \
    P(id_cerp)

// Dates, numbers and codes are QString fields here too, so the caller formats dt_sla, dt_ato and
// nu_valor before filling the request; no conversion happens in the generated struct.
#define SONDRELIA_GERAR_PEDIDO_PARAMETERS(P)                                                       \
    P(nu_cpf_cnpj)                                                                                 \
    P(id_servico)                                                                                  \
    P(ds_pd_tipo_pedido)                                                                           \
    P(ds_pd_tipo_ato)                                                                              \
    P(ds_pd_tipo_doc)                                                                              \
    P(ds_pd_finalidade)                                                                            \
    P(id_requisicao)                                                                               \
    P(dt_sla)                                                                                      \
    P(cd_origem)                                                                                   \
    P(nu_rgi)                                                                                      \
    P(tp_logradouro)                                                                               \
    P(ds_logradouro)                                                                               \
    P(nu_logradouro)                                                                               \
    P(nu_numero_a)                                                                                 \
    P(ds_complemento_a)                                                                            \
    P(nu_numero_b)                                                                                 \
    P(ds_complemento_b)                                                                            \
    P(ds_bairro)                                                                                   \
    P(nm_busca)                                                                                    \
    P(nu_cpf_cnpj_busca)                                                                           \
    P(nm_pai)                                                                                      \
    P(nm_mae)                                                                                      \
    P(nm_livro)                                                                                    \
    P(nu_folha)                                                                                    \
    P(nm_natureza_ato)                                                                             \
    P(dt_ato)                                                                                      \
    P(ds_obs_ato)                                                                                  \
    P(nu_ato)                                                                                      \
    P(nu_valor)

// As each field is a QString, values given by position in the wrong order would still compile;
// naming the fields in the initialiser avoids that.
#define SONDRELIA_MARCAR_PEDIDO_CARTORIO_PARAMETERS(P)                                             \
    P(id_servico)                                                                                  \
    P(id_cerp)                                                                                     \
    P(cd_origem)

#define SONDRELIA_MARCAR_STATUS_PARAMETERS(P)                                                      \
    P(id_cerp)                                                                                     \
    P(ds_status)

// The reference table refresh fills propriedade alone, so cd_dominio and id_dominio_pai go out as
// empty elements.
#define SONDRELIA_LISTAR_PROPRIEDADE_PARAMETERS(P)                                                 \
    P(propriedade)                                                                                 \
    P(cd_dominio)                                                                                  \
    P(id_dominio_pai)

#define SONDRELIA_LISTAR_EXIGENCIA_PARAMETERS(P)                                                   \
    P(id_servico)                                                                                  \
    P(nu_cpf_cnpj)                                                                                 \
    P(id_cerp)                                                                                     \
    P(dt_exigencia_ini)                                                                            \
    P(dt_exigencia_fin)                                                                            \
    P(dt_conclusao_ini)                                                                            \
    P(dt_conclusao_fin)

// The range is dt_exigencia_inicial and dt_exigencia_final here, but dt_exigencia_ini and
// dt_exigencia_fin in the listing of requirements. fl_mensagem_lida is text in the request,
// although the answer record ExigenciaMensagem2 holds a field of that name as a Boolean.
#define SONDRELIA_LISTAR_EXIGENCIA_MENSAGEM_PARAMETERS(P)                                          \
    P(id_cerp)                                                                                     \
    P(nu_exigencia)                                                                                \
    P(dt_exigencia_inicial)                                                                        \
    P(dt_exigencia_final)                                                                          \
    P(fl_mensagem_lida)

#define SONDRELIA_MARCAR_EXIGENCIA_PARAMETERS(P)                                                   \
    P(id_cerp)                                                                                     \
    P(ds_exigencia)                                                                                \
    P(dt_prazo_conclusao)                                                                          \
    P(fl_tp_financeiro)                                                                            \
    P(nu_valor)

#define SONDRELIA_CUMPRIR_EXIGENCIA_PARAMETERS(P)                                                  \
    P(id_cerp)                                                                                     \
    P(nu_exigencia)

// ds_resposta stands between the two identifiers, so this is not the cumprirExigencia list with a
// field added at its end.
#define SONDRELIA_RESPONDER_EXIGENCIA_PARAMETERS(P)                                                \
    P(id_cerp)                                                                                     \
    P(ds_resposta)                                                                                 \
    P(nu_exigencia)

namespace central {

// Holds views only and owns no text. The table's entries point at string literals and at constexpr
// arrays that live as long as the program, so copies stay valid; an Operation built over temporary
// strings or a temporary array would dangle.
struct Operation {
    // The base of the derived names: listarPedidos gives listarPedidosResponse,
    // listarPedidosResult and an action ending in IService/listarPedidos.
    QLatin1StringView name;
    // Entry i names the text at index i of the matching request's texts().
    std::span<const QLatin1StringView> parameters;
    // Comes from the record class's wireName, so Pedido2 appears here as Pedido.
    QLatin1StringView recordType; // wire name of the result array's records

    QString responseName() const; // "<name>Response"
    QString resultName() const;   // "<name>Result"
};

// "http://tempuri.org/IService/<name>"
QString soapAction(const Operation& operation);

} // namespace central

// The identifier itself becomes the wire text, so renaming a parameter in a list changes the
// message as well as the field. The trailing comma separates the elements and is allowed after the
// last one.
#define SONDRELIA_CENTRAL_PARAMETER_NAME(name) QLatin1StringView(#name),

// The listarPedidos row yields listarPedidosParameters, an array of 13 names, and then the
// Operation listarPedidos, whose span looks at that array; hence the array is declared first. The
// array's length is deduced from its elements, so a parameter list must have at least one entry.
// The list macro is passed by name and expands only once it meets the parenthesis in this body.
#define SONDRELIA_CENTRAL_OPERATION(type, name, record, parameters)                                \
    inline constexpr std::array name##Parameters{parameters(SONDRELIA_CENTRAL_PARAMETER_NAME)};    \
    inline constexpr Operation name{QLatin1StringView(#name), name##Parameters, record::wireName};

// Gives the constant's name as an element of op::all. The array holds copies, so an entry there
// has a different address from the constant a request refers to; compare operations by name, not
// by address.
#define SONDRELIA_CENTRAL_OPERATION_ENTRY(type, name, record, parameters) name,

// Every parameter is text and an empty one is sent as an empty element, so a field left out of
// the initialiser goes out empty.
#define SONDRELIA_CENTRAL_PARAMETER_FIELD(name) QString name{};
// Gives the field as an element of the array that texts() returns. The elements are QString
// copies, which share their data until one is changed.
#define SONDRELIA_CENTRAL_PARAMETER_TEXT(name) name,

// The struct stays an aggregate, because its operation member is static and it declares no
// constructor; that is what allows designated initialisers. Record lets templated code get from a
// request to the type of its answer. texts() can stand before the fields it uses, since member
// function bodies are compiled with the whole class known. Its array length is the parameter
// count, so it differs between request types.
#define SONDRELIA_CENTRAL_REQUEST(type, name, record, parameters)                                  \
    struct type {                                                                                  \
        using Record = record;                                                                     \
        static constexpr const Operation& operation = op::name;                                    \
        /* The parameters' texts in the order they are written. */                                 \
        auto texts() const { return std::array{parameters(SONDRELIA_CENTRAL_PARAMETER_TEXT)}; }    \
        parameters(SONDRELIA_CENTRAL_PARAMETER_FIELD)                                              \
    };

namespace central {

namespace op {

// The parameter list macros must be defined by this point, though not before the table itself, as
// macro names are resolved where the table is expanded.
SONDRELIA_CENTRAL_OPERATIONS(SONDRELIA_CENTRAL_OPERATION)

// In the order of the service's interface.
inline constexpr std::array all{SONDRELIA_CENTRAL_OPERATIONS(SONDRELIA_CENTRAL_OPERATION_ENTRY)};

} // namespace op

// One request per operation, its fields named as the parameters:
// `ListarPedidos{.id_servico = office, .dt_pedido_ini = from, .dt_pedido_fin = to}`.
SONDRELIA_CENTRAL_OPERATIONS(SONDRELIA_CENTRAL_REQUEST)

} // namespace central
