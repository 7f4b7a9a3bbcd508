#pragma once
// A stand-in for the central in subsystem tests that assert the exact calls made: it records each
// call (operation, arguments in the operation's order, the user of the security header it
// carried), answers from what the test queued, and fails the calls the test names. Transport and
// end-to-end tests use the simulated central instead.

#include "central/iservice.h"

#include <QHash>
#include <QMap>
#include <QStringList>

#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace testkit {

struct CentralCall {
    QString operation;
    QStringList arguments;
    QString user; // the security header's user name; empty when the call carried none

    friend bool operator==(const CentralCall&, const CentralCall&) = default;
};

void PrintTo(const CentralCall& call, std::ostream* out);

class RecordingCentral final : public central::IService {
public:
    // Hands out this stand-in (the test owns it) as the client of each action or run, counting
    // the clients built; raises a central transport error instead once failConnecting was called.
    central::ServiceSource source();
    int clientsBuilt() const { return clientsBuilt_; }
    void failConnecting(const QString& text) { connectFailure_ = text; }

    // Queues the next answer of `operation`; once its queue is empty the operation answers an
    // empty list.
    template <class Record> void answer(const QString& operation, std::vector<Record> records) {
        answers_[operation].push_back(std::move(records));
    }
    // The `occurrence`-th call of `operation` (counting from 1) raises a central fault with `text`,
    // after it was recorded.
    void fail(const QString& operation, const QString& text, int occurrence = 1);

    // Runs inside each call, once it is recorded: what happens elsewhere while the central is
    // being told.
    std::function<void(const CentralCall& call)> duringCall;

    const std::vector<CentralCall>& calls() const { return calls_; }
    std::vector<CentralCall> calls(const QString& operation) const;

    void setOutgoingHeader(std::unique_ptr<central::Security> header) override;

    central::ArrayOfPedido listarPedidos(
        const QString& id_servico, const QString& id_cerp, const QString& ds_pd_status_pedido_ext,
        const QString& dt_pedido_ini, const QString& dt_pedido_fin, const QString& nu_cpf_cnpj,
        const QString& nu_requisicao, const QString& tipo_ato, const QString& status_pedido,
        const QString& dt_status_pedido_inicial, const QString& dt_status_pedido_final,
        const QString& dt_pagamento_ini, const QString& dt_pagamento_fin) override;
    central::ArrayOfRepasse listarRepasses(const QString& id_servico,
                                           const QString& dt_repasse_inicial,
                                           const QString& dt_repasse_final, const QString& modelo,
                                           const QString& id_cerp) override;
    central::ArrayOfRetorno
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
    central::ArrayOfRetorno marcarPedidoCartorio(const QString& id_servico, const QString& id_cerp,
                                                 const QString& cd_origem) override;
    central::ArrayOfRetorno marcarStatus(const QString& id_cerp, const QString& ds_status) override;
    central::ArrayOfPropriedadeDominio listarPropriedade(const QString& propriedade,
                                                         const QString& cd_dominio,
                                                         const QString& id_dominio_pai) override;
    central::ArrayOfExigencia
    listarExigencia(const QString& id_servico, const QString& nu_cpf_cnpj, const QString& id_cerp,
                    const QString& dt_exigencia_ini, const QString& dt_exigencia_fin,
                    const QString& dt_conclusao_ini, const QString& dt_conclusao_fin) override;
    central::ArrayOfExigenciaMensagem
    listarExigenciaMensagem(const QString& id_cerp, const QString& nu_exigencia,
                            const QString& dt_exigencia_inicial, const QString& dt_exigencia_final,
                            const QString& fl_mensagem_lida) override;
    central::ArrayOfRetorno marcarExigencia(const QString& id_cerp, const QString& ds_exigencia,
                                            const QString& dt_prazo_conclusao,
                                            const QString& fl_tp_financeiro,
                                            const QString& nu_valor) override;
    central::ArrayOfRetorno cumprirExigencia(const QString& id_cerp,
                                             const QString& nu_exigencia) override;
    central::ArrayOfRetorno responderExigencia(const QString& id_cerp, const QString& ds_resposta,
                                               const QString& nu_exigencia) override;

private:
    // Records the call (dropping the header, as the client does) and gives its answer.
    template <class Record>
    std::vector<Record> take(const QString& operation, const QStringList& arguments);
    void record(const QString& operation, const QStringList& arguments);

    std::vector<CentralCall> calls_;
    std::unique_ptr<central::Security> header_;
    QHash<QString, std::deque<std::any>> answers_;
    QHash<QString, QMap<int, QString>> failures_;
    int clientsBuilt_ = 0;
    std::optional<QString> connectFailure_;
};

} // namespace testkit
