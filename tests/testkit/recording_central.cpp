#include "testkit/recording_central.h"

#include "platform/error.h"

namespace testkit {

using namespace Qt::StringLiterals;

void PrintTo(const CentralCall& call, std::ostream* out) {
    *out << call.operation.toStdString() << '(' << call.arguments.join(u", "_s).toStdString()
         << ") as \"" << call.user.toStdString() << '"';
}

central::ServiceSource RecordingCentral::source() {
    return [this]() -> std::shared_ptr<central::IService> {
        if (connectFailure_)
            throw platform::Error(platform::ErrorKind::CentralTransport, *connectFailure_);
        ++clientsBuilt_;
        // Not owned: the test keeps the stand-in and reads it after the run.
        return {std::shared_ptr<void>(), this};
    };
}

void RecordingCentral::fail(const QString& operation, const QString& text, int occurrence) {
    failures_[operation].insert(occurrence, text);
}

std::vector<CentralCall> RecordingCentral::calls(const QString& operation) const {
    std::vector<CentralCall> found;
    for (const CentralCall& call : calls_)
        if (call.operation == operation)
            found.push_back(call);
    return found;
}

void RecordingCentral::setOutgoingHeader(std::unique_ptr<central::Security> header) {
    header_ = std::move(header);
}

void RecordingCentral::record(const QString& operation, const QStringList& arguments) {
    const std::unique_ptr<central::Security> header = std::move(header_);
    calls_.push_back({operation, arguments, header ? header->UsernameToken.Username : QString()});
    if (duringCall)
        duringCall(calls_.back());
    const auto failure = failures_.constFind(operation);
    if (failure != failures_.cend()) {
        const auto occurrence = static_cast<int>(calls(operation).size());
        if (failure->contains(occurrence))
            throw platform::Error(platform::ErrorKind::CentralFault, failure->value(occurrence));
    }
}

template <class Record>
std::vector<Record> RecordingCentral::take(const QString& operation, const QStringList& arguments) {
    record(operation, arguments);
    std::deque<std::any>& queued = answers_[operation];
    if (queued.empty())
        return {};
    auto answer = std::any_cast<std::vector<Record>>(std::move(queued.front()));
    queued.pop_front();
    return answer;
}

central::ArrayOfPedido RecordingCentral::listarPedidos(
    const QString& id_servico, const QString& id_cerp, const QString& ds_pd_status_pedido_ext,
    const QString& dt_pedido_ini, const QString& dt_pedido_fin, const QString& nu_cpf_cnpj,
    const QString& nu_requisicao, const QString& tipo_ato, const QString& status_pedido,
    const QString& dt_status_pedido_inicial, const QString& dt_status_pedido_final,
    const QString& dt_pagamento_ini, const QString& dt_pagamento_fin) {
    return take<central::Pedido>(u"listarPedidos"_s,
                                 {id_servico, id_cerp, ds_pd_status_pedido_ext, dt_pedido_ini,
                                  dt_pedido_fin, nu_cpf_cnpj, nu_requisicao, tipo_ato,
                                  status_pedido, dt_status_pedido_inicial, dt_status_pedido_final,
                                  dt_pagamento_ini, dt_pagamento_fin});
}

central::ArrayOfRepasse RecordingCentral::listarRepasses(const QString& id_servico,
                                                         const QString& dt_repasse_inicial,
                                                         const QString& dt_repasse_final,
                                                         const QString& modelo,
                                                         const QString& id_cerp) {
    return take<central::Repasse>(
        u"listarRepasses"_s, {id_servico, dt_repasse_inicial, dt_repasse_final, modelo, id_cerp});
}

central::ArrayOfRetorno RecordingCentral::gerarPedido(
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
    return take<central::Retorno>(
        u"gerarPedido"_s, {nu_cpf_cnpj,      id_servico,       ds_pd_tipo_pedido, ds_pd_tipo_ato,
                           ds_pd_tipo_doc,   ds_pd_finalidade, id_requisicao,     dt_sla,
                           cd_origem,        nu_rgi,           tp_logradouro,     ds_logradouro,
                           nu_logradouro,    nu_numero_a,      ds_complemento_a,  nu_numero_b,
                           ds_complemento_b, ds_bairro,        nm_busca,          nu_cpf_cnpj_busca,
                           nm_pai,           nm_mae,           nm_livro,          nu_folha,
                           nm_natureza_ato,  dt_ato,           ds_obs_ato,        nu_ato,
                           nu_valor});
}

central::ArrayOfRetorno RecordingCentral::marcarPedidoCartorio(const QString& id_servico,
                                                               const QString& id_cerp,
                                                               const QString& cd_origem) {
    return take<central::Retorno>(u"marcarPedidoCartorio"_s, {id_servico, id_cerp, cd_origem});
}

central::ArrayOfRetorno RecordingCentral::marcarStatus(const QString& id_cerp,
                                                       const QString& ds_status) {
    return take<central::Retorno>(u"marcarStatus"_s, {id_cerp, ds_status});
}

central::ArrayOfPropriedadeDominio
RecordingCentral::listarPropriedade(const QString& propriedade, const QString& cd_dominio,
                                    const QString& id_dominio_pai) {
    return take<central::PropriedadeDominio>(u"listarPropriedade"_s,
                                             {propriedade, cd_dominio, id_dominio_pai});
}

central::ArrayOfExigencia
RecordingCentral::listarExigencia(const QString& id_servico, const QString& nu_cpf_cnpj,
                                  const QString& id_cerp, const QString& dt_exigencia_ini,
                                  const QString& dt_exigencia_fin, const QString& dt_conclusao_ini,
                                  const QString& dt_conclusao_fin) {
    return take<central::Exigencia>(u"listarExigencia"_s,
                                    {id_servico, nu_cpf_cnpj, id_cerp, dt_exigencia_ini,
                                     dt_exigencia_fin, dt_conclusao_ini, dt_conclusao_fin});
}

central::ArrayOfExigenciaMensagem RecordingCentral::listarExigenciaMensagem(
    const QString& id_cerp, const QString& nu_exigencia, const QString& dt_exigencia_inicial,
    const QString& dt_exigencia_final, const QString& fl_mensagem_lida) {
    return take<central::ExigenciaMensagem>(
        u"listarExigenciaMensagem"_s,
        {id_cerp, nu_exigencia, dt_exigencia_inicial, dt_exigencia_final, fl_mensagem_lida});
}

central::ArrayOfRetorno RecordingCentral::marcarExigencia(const QString& id_cerp,
                                                          const QString& ds_exigencia,
                                                          const QString& dt_prazo_conclusao,
                                                          const QString& fl_tp_financeiro,
                                                          const QString& nu_valor) {
    return take<central::Retorno>(u"marcarExigencia"_s, {id_cerp, ds_exigencia, dt_prazo_conclusao,
                                                         fl_tp_financeiro, nu_valor});
}

central::ArrayOfRetorno RecordingCentral::cumprirExigencia(const QString& id_cerp,
                                                           const QString& nu_exigencia) {
    return take<central::Retorno>(u"cumprirExigencia"_s, {id_cerp, nu_exigencia});
}

central::ArrayOfRetorno RecordingCentral::responderExigencia(const QString& id_cerp,
                                                             const QString& ds_resposta,
                                                             const QString& nu_exigencia) {
    return take<central::Retorno>(u"responderExigencia"_s, {id_cerp, ds_resposta, nu_exigencia});
}

} // namespace testkit
