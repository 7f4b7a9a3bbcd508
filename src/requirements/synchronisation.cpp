#include "requirements/synchronisation.h"

#include "requirements/readings.h"

#include <QHash>

namespace requirements {

using namespace Qt::StringLiterals;

namespace {

const QString kExigenciaColumns =
    u"ID_PEDIDO = :ID_PEDIDO, NUMERO = :NUMERO, DESCRICAO = :DESCRICAO, "
    "DT_EXIGENCIA = :DT_EXIGENCIA, DT_PRAZO = :DT_PRAZO"_s;

} // namespace

SincronizacaoExigencias::SincronizacaoExigencias(db::Transaction& local, central::IService& service,
                                                 const central::CentralAccount& account,
                                                 QString servico)
    : service_(service), account_(account), servico_(std::move(servico)),
      sExigencias_(local, u"SELECT * FROM EXIGENCIAS WHERE ID_EXIGENCIA=:ID_EXIGENCIA AND "
                          "ID_CERP=:ID_CERP"_s),
      incluirExigencia_(local, u"INSERT INTO EXIGENCIAS (ID_EXI_KELVO, ID_EXIGENCIA, ID_CERP, "
                               "ID_PEDIDO, NUMERO, DESCRICAO, DT_EXIGENCIA, DT_PRAZO, VALOR) "
                               "VALUES (GEN_ID(ID_EXI_KELVO, 1), :ID_EXIGENCIA, :ID_CERP, "
                               ":ID_PEDIDO, :NUMERO, :DESCRICAO, :DT_EXIGENCIA, :DT_PRAZO, "
                               ":VALOR)"_s),
      alterarExigencia_(local, u"UPDATE EXIGENCIAS SET "_s + kExigenciaColumns +
                                   u", VALOR = :VALOR WHERE ID_EXI_KELVO = :ID_EXI_KELVO"_s),
      alterarExigenciaSemValor_(local, u"UPDATE EXIGENCIAS SET "_s + kExigenciaColumns +
                                           u" WHERE ID_EXI_KELVO = :ID_EXI_KELVO"_s),
      eMensagens_(local, u"SELECT * FROM MENSAGENS WHERE ID_EXIGENCIA=:ID_EXIGENCIA"_s),
      incluirMensagem_(local, u"INSERT INTO MENSAGENS (ID_MENSAGEM, ID_EXIGENCIA, ORDEM, CHAVE, "
                              "DS_MENSAGEM, DT_MENSAGEM, HR_MENSAGEM, AUTOR) VALUES "
                              "(GEN_ID(ID_MENSAGEM, 1), :ID_EXIGENCIA, :ORDEM, :CHAVE, "
                              ":DS_MENSAGEM, :DT_MENSAGEM, :HR_MENSAGEM, :AUTOR) "
                              "RETURNING ID_MENSAGEM"_s),
      alterarMensagem_(local, u"UPDATE MENSAGENS SET ID_EXIGENCIA = :ID_EXIGENCIA, "
                              "CHAVE = :CHAVE, DS_MENSAGEM = :DS_MENSAGEM, "
                              "DT_MENSAGEM = :DT_MENSAGEM, HR_MENSAGEM = :HR_MENSAGEM, "
                              "AUTOR = :AUTOR WHERE ID_MENSAGEM = :ID_MENSAGEM"_s) {}

void SincronizacaoExigencias::SincronizarExigencias(const QString& pIdCerp) {
    account_.SetSecurityHeader(service_);
    const central::ArrayOfExigencia exigencias =
        service_.listarExigencia({.id_servico = servico_, .id_cerp = pIdCerp});
    for (const central::Exigencia& exigencia : exigencias) {
        sExigencias_.bind(u"ID_EXIGENCIA"_s, exigencia.id_exigencia())
            .bind(u"ID_CERP"_s, pIdCerp)
            .execute();
        // Without a unique pair, the first row found is the one kept in step.
        const QVariant known =
            sExigencias_.next() ? sExigencias_.value(u"ID_EXI_KELVO"_s) : QVariant();
        sExigencias_.close();

        const std::optional<db::Decimal> valor = lerValor(exigencia.vl_transacao());
        db::Statement& gravar = known.isNull()      ? incluirExigencia_
                                : valor.has_value() ? alterarExigencia_
                                                    : alterarExigenciaSemValor_;
        gravar.bind(u"ID_PEDIDO"_s, exigencia.id_pedido())
            .bind(u"NUMERO"_s, exigencia.nu_exigencia())
            .bind(u"DESCRICAO"_s, exigencia.ds_exigencia())
            .bind(u"DT_EXIGENCIA"_s, lerData(exigencia.dt_exigencia(), "dt_exigencia"_L1))
            .bind(u"DT_PRAZO"_s, lerData(exigencia.dt_prazo_conclusao(), "dt_prazo_conclusao"_L1));
        if (known.isNull()) {
            gravar.bind(u"ID_EXIGENCIA"_s, exigencia.id_exigencia()).bind(u"ID_CERP"_s, pIdCerp);
        } else {
            gravar.bind(u"ID_EXI_KELVO"_s, known);
        }
        if (known.isNull() || valor.has_value())
            gravar.bind(u"VALOR"_s, valor ? QVariant::fromValue(*valor) : QVariant());
        gravar.execute();

        gravarMensagens(exigencia, pIdCerp);
    }
}

void SincronizacaoExigencias::gravarMensagens(const central::Exigencia& exigencia,
                                              const QString& pIdCerp) {
    account_.SetSecurityHeader(service_);
    const central::ArrayOfExigenciaMensagem mensagens = service_.listarExigenciaMensagem(
        {.id_cerp = pIdCerp, .nu_exigencia = QString::number(exigencia.nu_exigencia())});

    const int idExigencia = exigencia.id_exigencia();
    // The requirement's messages by key; the first row of a key is the one found again.
    QHash<QString, QVariant> porChave;
    eMensagens_.bind(u"ID_EXIGENCIA"_s, idExigencia).execute();
    while (eMensagens_.next()) {
        const QString chave = eMensagens_.value(u"CHAVE"_s).toString();
        if (!porChave.contains(chave))
            porChave.insert(chave, eMensagens_.value(u"ID_MENSAGEM"_s));
    }
    eMensagens_.close();

    // The first record of the answer is not a message to keep.
    for (std::size_t ordem = 1; ordem < mensagens.size(); ++ordem) {
        const central::ExigenciaMensagem& mensagem = mensagens[ordem];
        const QString chave = chaveMensagem(idExigencia, mensagem.dt_mensagem());
        const Momento momento = lerMomento(mensagem.dt_mensagem());
        const QVariant known = porChave.value(chave);
        db::Statement& gravar = known.isNull() ? incluirMensagem_ : alterarMensagem_;
        gravar.bind(u"ID_EXIGENCIA"_s, idExigencia)
            .bind(u"CHAVE"_s, chave)
            .bind(u"DS_MENSAGEM"_s, mensagem.ds_mensagem())
            .bind(u"DT_MENSAGEM"_s, momento.data)
            .bind(u"HR_MENSAGEM"_s, momento.hora)
            .bind(u"AUTOR"_s, mensagem.ds_nome_destino().isEmpty() ? mensagem.ds_nome_origem()
                                                                   : mensagem.ds_nome_destino());
        if (known.isNull()) {
            gravar.bind(u"ORDEM"_s, static_cast<int>(ordem)).execute();
            gravar.next();
            porChave.insert(chave, gravar.value(0));
            gravar.close();
        } else {
            gravar.bind(u"ID_MENSAGEM"_s, known).execute();
        }
    }
}

void SincronizarExigencias(db::Transaction& local, central::IService& service,
                           const central::CentralAccount& account, const QString& servico,
                           const QString& pIdCerp) {
    SincronizacaoExigencias(local, service, account, servico).SincronizarExigencias(pIdCerp);
}

} // namespace requirements
