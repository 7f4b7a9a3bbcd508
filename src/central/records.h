/*
 * Generates the record classes from member lists of the form X(kind, name, nillable). Each entry
 * becomes a bit index, a stored value with its getter, setter and _Specified companion, and a row
 * in the table returned by members(). Data enters either through a setter or through a row's read
 * function, and both turn on the field's bit. Stored values are read and written together with the
 * record's own texts_, so a stored text has meaning only beside the block of the same record.
 * Adding a member takes one line in its list.
 */
#pragma once
// The central's six record types. Every field is optional; each has a companion
// `<field>_Specified` that setting the field turns on, and only specified fields are written.
// A record keeps its texts together in one UTF-8 block (`texts()`, which the response reader
// sizes) and makes a QString of one only when it is asked for.
// The member lists are kept once, in the service's (alphabetical) member order, and give both
// the fields and the table the response reader walks.

#include "central/values.h"

#include <QLatin1StringView>

#include <bitset>
#include <span>
#include <utility>
#include <vector>

namespace central {

// What the response reader knows of one member of record type R.
template <class R> struct Member {
    // The field's identifier as text, so the name in the member list must be spelled exactly as
    // the element is on the wire.
    QLatin1StringView name;
    // The same kind that fixes the field's storage and its getter and setter types, so the table
    // and the class cannot disagree.
    Kind kind;
    // Copied from the third column of the member list. It belongs to the member and not to its
    // kind: Pedido2 has both nillable and non-nillable Integers.
    bool nillable;
    // Converts the text to the member's kind, stores it in the record and marks the member as
    // specified. Both functions are plain pointers, which works because the lambdas behind them
    // capture nothing; whatever they need, such as the time zone, has to come in as an argument.
    void (*read)(R& record, QUtf8StringView text, const QTimeZone& zone);
    // Gives `to` the value of `from`, sharing its storage (for the kinds not kept as text).
    void (*copy)(R& to, const R& from);
};

} // namespace central

// Each companion is one bit of `specified_`, so that no padding follows every field.
#define SONDRELIA_CENTRAL_INDEX(kind, name, nillable) name##_index,

// A text reads as a QString made when it is asked for; the other kinds read as they are held.
#define SONDRELIA_CENTRAL_FIELD(kind, name, nillable)                                              \
public:                                                                                            \
    decltype(auto) name() const {                                                                  \
        return ::central::fieldValue(name##_, texts_);                                             \
    }                                                                                              \
    void set_##name(::central::FieldType<::central::Kind::kind> value) {                           \
        ::central::storeField(name##_, texts_, std::move(value));                                  \
        specified_.set(name##_index);                                                              \
    }                                                                                              \
    bool name##_Specified() const {                                                                \
        return specified_.test(name##_index);                                                      \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    ::central::Stored<::central::Kind::kind> name##_{};

// Builds one table row. Its lambdas are written inside a member function of the record, which
// gives them access to the private value, texts_ and specified_. In read, the bit is set after
// readField returns, so if that call throws, the bit keeps its earlier state. In copy, the value
// goes through the getter and setter, so a text is stored again in the block of `to` instead of
// pointing into that of `from`. The setter also marks the member in `to`, whatever its bit is in
// `from`.
#define SONDRELIA_CENTRAL_MEMBER(kind, name, nillable)                                             \
    {QLatin1StringView(#name), ::central::Kind::kind, nillable,                                    \
     [](Self& record, QUtf8StringView text, const QTimeZone& zone) {                               \
         ::central::readField<::central::Kind::kind>(record.name##_, record.texts_, text,          \
                                                     QLatin1StringView(#name), zone);              \
         record.specified_.set(name##_index);                                                      \
     },                                                                                            \
     [](Self& to, const Self& from) { to.set_##name(from.name()); }},

// The enum numbers the members from 0 and ends with memberCount_, which sizes the bitset: Retorno2
// gets cd_ret_index 0 up to nu_exigencia_index 4, and memberCount_ 5. Each field expansion ends in
// a private section, so `public :` has to reopen access before wireName. The table is a static
// local, shared by all records of the type and valid until the program ends, so the returned span
// may be kept. Self gives the row lambdas one name for whichever class is being generated.
#define SONDRELIA_CENTRAL_RECORD(type, wire, list)                                                 \
    class type {                                                                                   \
        enum : std::size_t { list(SONDRELIA_CENTRAL_INDEX) memberCount_ };                         \
        std::bitset<memberCount_> specified_;                                                      \
        ::central::RecordTexts texts_;                                                             \
        list(SONDRELIA_CENTRAL_FIELD) public : static constexpr QLatin1StringView wireName{wire};  \
        ::central::RecordTexts& texts() { return texts_; }                                         \
        static std::span<const ::central::Member<type>> members() {                                \
            using Self = type;                                                                     \
            static const ::central::Member<type> table[] = {list(SONDRELIA_CENTRAL_MEMBER)};       \
            return table;                                                                          \
        }                                                                                          \
    };

// The 44 entries get indexes 0 (cd_origem) to 43 (tp_logradouro). This is the one record whose
// dates are of kind DateTime; dt_repasse, for example, is a DateTime here but a Text in Repasse2,
// so the two getters return different types. The non-nillable members are id_pd_tipo_ato,
// id_requisicao, id_servico and nu_pedido. nu_pedido and nu_requisicao are Long, unlike the other
// whole numbers, and should not be narrowed to an Integer.
#define SONDRELIA_PEDIDO_MEMBERS(X)                                                                \
    X(Text, cd_origem, true)                                                                       \
    X(Text, ds_bairro, true)                                                                       \
    X(Text, ds_complemento_a, true)                                                                \
    X(Text, ds_complemento_b, true)                                                                \
    X(Text, ds_logradouro, true)                                                                   \
    X(Text, ds_obs_ato, true)                                                                      \
    X(Text, ds_pd_ds_tipo_doc_ext, true)                                                           \
    X(Text, ds_pd_ds_tipo_pedido_ext, true)                                                        \
    X(Text, ds_pd_finalidade_ext, true)                                                            \
    X(Text, ds_pd_status_pedido_ext, true)                                                         \
    X(Text, ds_pd_tipo_ato_ext, true)                                                              \
    X(Text, ds_requerente, true)                                                                   \
    X(DateTime, dt_ato, true)                                                                      \
    X(DateTime, dt_nascimento, true)                                                               \
    X(DateTime, dt_pagamento, true)                                                                \
    X(DateTime, dt_pedido, true)                                                                   \
    X(DateTime, dt_repasse, true)                                                                  \
    X(DateTime, dt_sla, true)                                                                      \
    X(DateTime, dt_status, true)                                                                   \
    X(Guid, id_cerp, true)                                                                         \
    X(Guid, id_cerp_original, true)                                                                \
    X(Integer, id_pd_tipo_ato, false)                                                              \
    X(Integer, id_requisicao, false)                                                               \
    X(Integer, id_servico, false)                                                                  \
    X(Text, nm_busca, true)                                                                        \
    X(Text, nm_livro, true)                                                                        \
    X(Text, nm_mae, true)                                                                          \
    X(Text, nm_natureza_ato, true)                                                                 \
    X(Text, nm_pai, true)                                                                          \
    X(Text, nu_aleatorio_original, true)                                                           \
    X(Text, nu_ato, true)                                                                          \
    X(Integer, nu_ato_origem, true)                                                                \
    X(Text, nu_cpf_cnpj, true)                                                                     \
    X(Text, nu_cpf_cnpj_busca, true)                                                               \
    X(Text, nu_folha, true)                                                                        \
    X(Text, nu_logradouro, true)                                                                   \
    X(Text, nu_numero_a, true)                                                                     \
    X(Text, nu_numero_b, true)                                                                     \
    X(Long, nu_pedido, false)                                                                      \
    X(Long, nu_requisicao, true)                                                                   \
    X(Text, nu_rgi, true)                                                                          \
    X(Text, nu_selo_original, true)                                                                \
    X(Decimal, nu_valor_total, true)                                                               \
    X(Text, tp_logradouro, true)

// dt_repasse is kept as text, so code that compares or sorts by it must parse it first, while
// vl_repasse is held as a Decimal. cd_agencia and cd_conta are texts, so leading zeros are kept.
#define SONDRELIA_REPASSE_MEMBERS(X)                                                               \
    X(Text, cd_agencia, true)                                                                      \
    X(Text, cd_conta, true)                                                                        \
    X(Text, cd_origem, true)                                                                       \
    X(Text, ds_item, true)                                                                         \
    X(Text, ds_resumo_pedido, true)                                                                \
    X(Text, ds_servico, true)                                                                      \
    X(Text, dt_repasse, true)                                                                      \
    X(Guid, id_cerp, true)                                                                         \
    X(Integer, id_remessa, false)                                                                  \
    X(Integer, id_repasse_servico, false)                                                          \
    X(Integer, id_servico, false)                                                                  \
    X(Integer, id_transacao, false)                                                                \
    X(Decimal, vl_repasse, true)

// The dates and the amount vl_transacao are texts, so they need converting before any comparison
// or sum, unlike vl_repasse in Repasse2. id_usuario_origem is the one nillable Integer of this
// record.
#define SONDRELIA_EXIGENCIA_MEMBERS(X)                                                             \
    X(Text, ds_exigencia, true)                                                                    \
    X(Text, dt_conclusao, true)                                                                    \
    X(Text, dt_exigencia, true)                                                                    \
    X(Text, dt_prazo_conclusao, true)                                                              \
    X(Guid, id_cerp, true)                                                                         \
    X(Integer, id_exigencia, false)                                                                \
    X(Integer, id_pedido, false)                                                                   \
    X(Integer, id_servico, false)                                                                  \
    X(Integer, id_usuario_origem, true)                                                            \
    X(Integer, nu_exigencia, false)                                                                \
    X(Text, vl_transacao, true)

// fl_mensagem_lida is the only Boolean among the records and the only non-nillable member here.
// id_exigencia is nillable in this record but not in Exigencia2.
#define SONDRELIA_EXIGENCIA_MENSAGEM_MEMBERS(X)                                                    \
    X(Text, ds_mensagem, true)                                                                     \
    X(Text, ds_nome_destino, true)                                                                 \
    X(Text, ds_nome_origem, true)                                                                  \
    X(Text, dt_mensagem, true)                                                                     \
    X(Boolean, fl_mensagem_lida, false)                                                            \
    X(Integer, id_exigencia, true)

// The answer record of the six operations that create, mark, fulfil or answer something, as
// against the five listings. All its members are nillable, so check a field's _Specified companion
// before relying on its value, in particular to tell a cd_ret that was never set from one that
// was.
#define SONDRELIA_RETORNO_MEMBERS(X)                                                               \
    X(Integer, cd_ret, true)                                                                       \
    X(Text, ds_ret, true)                                                                          \
    X(Guid, id_cerp, true)                                                                         \
    X(Integer, id_exigencia, true)                                                                 \
    X(Integer, nu_exigencia, true)

// One record serves every domain list. cd_dominio is therefore text, and the reference table
// refresh turns it into a whole number just for the list that stores it that way.
#define SONDRELIA_PROPRIEDADE_DOMINIO_MEMBERS(X)                                                   \
    X(Text, cd_dominio, true)                                                                      \
    X(Integer, id_dominio, false)                                                                  \
    X(Text, vl_dominio, true)

namespace central {

// The classes carrying the fields keep the wire name with "2" appended; the plain names are the
// same types, as the service serialises both alike.
SONDRELIA_CENTRAL_RECORD(Pedido2, "Pedido", SONDRELIA_PEDIDO_MEMBERS)
SONDRELIA_CENTRAL_RECORD(Repasse2, "Repasse", SONDRELIA_REPASSE_MEMBERS)
SONDRELIA_CENTRAL_RECORD(Exigencia2, "Exigencia", SONDRELIA_EXIGENCIA_MEMBERS)
SONDRELIA_CENTRAL_RECORD(ExigenciaMensagem2, "ExigenciaMensagem",
                         SONDRELIA_EXIGENCIA_MENSAGEM_MEMBERS)
SONDRELIA_CENTRAL_RECORD(Retorno2, "Retorno", SONDRELIA_RETORNO_MEMBERS)
SONDRELIA_CENTRAL_RECORD(PropriedadeDominio2, "PropriedadeDominio",
                         SONDRELIA_PROPRIEDADE_DOMINIO_MEMBERS)

using Pedido = Pedido2;
using Repasse = Repasse2;
using Exigencia = Exigencia2;
using ExigenciaMensagem = ExigenciaMensagem2;
using Retorno = Retorno2;
using PropriedadeDominio = PropriedadeDominio2;

// An array owns its records and keeps the order in which they arrived.
using ArrayOfPedido = std::vector<Pedido2>;
using ArrayOfRepasse = std::vector<Repasse2>;
using ArrayOfExigencia = std::vector<Exigencia2>;
using ArrayOfExigenciaMensagem = std::vector<ExigenciaMensagem2>;
using ArrayOfRetorno = std::vector<Retorno2>;
using ArrayOfPropriedadeDominio = std::vector<PropriedadeDominio2>;

} // namespace central
