#include "requirements/synchronisation.h"

#include "requirements/readings.h"

#include <QStringList>

#include <vector>

namespace requirements {

using namespace Qt::StringLiterals;

namespace {

const QString kExigenciaColumns =
    u"ID_PEDIDO = :ID_PEDIDO, NUMERO = :NUMERO, DESCRICAO = :DESCRICAO, "
    "DT_EXIGENCIA = :DT_EXIGENCIA, DT_PRAZO = :DT_PRAZO"_s;

// A message text that fits a VARCHAR travels inside the statement's message and the server makes
// it the blob: a blob parameter costs two more round trips (create and close) per row.
constexpr qsizetype kInlineLength = 32765;
const QString kTextoInline = u"CAST(:DS_MENSAGEM AS VARCHAR(32765))"_s;
const QString kTextoBlob = u":DS_MENSAGEM"_s;

QString incluirMensagem(const QString& texto) {
    return u"INSERT INTO MENSAGENS (ID_MENSAGEM, ID_EXIGENCIA, ORDEM, CHAVE, DS_MENSAGEM, "
           "DT_MENSAGEM, HR_MENSAGEM, AUTOR) VALUES (GEN_ID(ID_MENSAGEM, 1), :ID_EXIGENCIA, "
           ":ORDEM, :CHAVE, %1, :DT_MENSAGEM, :HR_MENSAGEM, :AUTOR)"_s.arg(texto);
}

QString alterarMensagem(const QString& texto) {
    return u"UPDATE MENSAGENS SET ID_EXIGENCIA = :ID_EXIGENCIA, CHAVE = :CHAVE, DS_MENSAGEM = %1, "
           "DT_MENSAGEM = :DT_MENSAGEM, HR_MENSAGEM = :HR_MENSAGEM, AUTOR = :AUTOR "
           "WHERE ID_MENSAGEM = :ID_MENSAGEM"_s.arg(texto);
}

// At most this many requirements are looked up by one statement.
constexpr qsizetype kLookupWidth = 16;

// What one requirement row ends as. A requirement the answer repeats is the same row: the later
// values win, and an amount the later one leaves blank keeps the earlier one's.
struct Exigencia {
    QVariant known; // ID_EXI_KELVO of the row kept in step; null for a new row
    int idExigencia = 0;
    int idPedido = 0;
    int numero = 0;
    QString descricao;
    QDate dtExigencia;
    QDate dtPrazo;
    std::optional<db::Decimal> valor;
};

// What one message row ends as. A key repeated in the answer is the same row: it keeps the order
// of its first appearance and takes the later values.
struct Mensagem {
    QVariant known; // ID_MENSAGEM of the row kept in step; null for a new row
    int idExigencia = 0;
    int ordem = 0;
    QString chave;
    QString texto;
    Momento momento;
    QString autor;
};

template <class Row>
Row& rowOf(std::vector<Row>& rows, QHash<QString, std::size_t>& byKey, const QString& key) {
    const auto found = byKey.constFind(key);
    if (found != byKey.constEnd())
        return rows[*found];
    byKey.insert(key, rows.size());
    return rows.emplace_back();
}

} // namespace

SincronizacaoExigencias::SincronizacaoExigencias(db::Transaction& local, central::IService& service,
                                                 const central::CentralAccount& account,
                                                 QString servico)
    : local_(local), service_(service), account_(account), servico_(std::move(servico)),
      sExigencias_(local, u"SELECT ID_EXIGENCIA, ID_EXI_KELVO FROM EXIGENCIAS "
                          "WHERE ID_CERP=:ID_CERP"_s),
      incluirExigencia_(local, u"INSERT INTO EXIGENCIAS (ID_EXI_KELVO, ID_EXIGENCIA, ID_CERP, "
                               "ID_PEDIDO, NUMERO, DESCRICAO, DT_EXIGENCIA, DT_PRAZO, VALOR) "
                               "VALUES (GEN_ID(ID_EXI_KELVO, 1), :ID_EXIGENCIA, :ID_CERP, "
                               ":ID_PEDIDO, :NUMERO, :DESCRICAO, :DT_EXIGENCIA, :DT_PRAZO, "
                               ":VALOR)"_s),
      alterarExigencia_(local, u"UPDATE EXIGENCIAS SET "_s + kExigenciaColumns +
                                   u", VALOR = :VALOR WHERE ID_EXI_KELVO = :ID_EXI_KELVO"_s),
      alterarExigenciaSemValor_(local, u"UPDATE EXIGENCIAS SET "_s + kExigenciaColumns +
                                           u" WHERE ID_EXI_KELVO = :ID_EXI_KELVO"_s),
      incluirMensagem_{db::Statement(local, incluirMensagem(kTextoInline)),
                       db::Statement(local, incluirMensagem(kTextoBlob))},
      alterarMensagem_{db::Statement(local, alterarMensagem(kTextoInline)),
                       db::Statement(local, alterarMensagem(kTextoBlob))} {}

QHash<int, QVariant> SincronizacaoExigencias::exigenciasGravadas(const QString& pIdCerp) {
    QHash<int, QVariant> gravadas;
    sExigencias_.bind(u"ID_CERP"_s, pIdCerp).execute();
    // Without a unique pair, the first row found is the one kept in step.
    while (sExigencias_.next()) {
        const int idExigencia = sExigencias_.value(0).toInt();
        if (!gravadas.contains(idExigencia))
            gravadas.insert(idExigencia, sExigencias_.value(1));
    }
    sExigencias_.close();
    return gravadas;
}

db::Statement& SincronizacaoExigencias::mensagensDe(qsizetype count) {
    auto found = eMensagens_.find(count);
    if (found == eMensagens_.end()) {
        QStringList parameters;
        for (qsizetype i = 0; i < count; ++i)
            parameters << u":E%1"_s.arg(i);
        found = eMensagens_
                    .try_emplace(count, local_,
                                 u"SELECT ID_EXIGENCIA, CHAVE, ID_MENSAGEM FROM MENSAGENS "
                                 "WHERE ID_EXIGENCIA IN (%1)"_s.arg(parameters.join(u", "_s)))
                    .first;
    }
    return found->second;
}

QHash<QString, QVariant>
SincronizacaoExigencias::mensagensGravadas(const QList<int>& idExigencias) {
    QHash<QString, QVariant> gravadas; // by requirement and key
    for (qsizetype from = 0; from < idExigencias.size(); from += kLookupWidth) {
        const QList<int> part = idExigencias.mid(from, kLookupWidth);
        db::Statement& select = mensagensDe(part.size());
        for (qsizetype i = 0; i < part.size(); ++i)
            select.bind(u"E%1"_s.arg(i), part[i]);
        select.execute();
        // The first row of a key is the one found again.
        while (select.next()) {
            const QString onde =
                u"%1/%2"_s.arg(select.value(0).toInt()).arg(select.value(1).toString());
            if (!gravadas.contains(onde))
                gravadas.insert(onde, select.value(2));
        }
        select.close();
    }
    return gravadas;
}

void SincronizacaoExigencias::SincronizarExigencias(const QString& pIdCerp) {
    account_.SetSecurityHeader(service_);
    const central::ArrayOfExigencia exigencias =
        service_.listarExigencia(servico_, {}, pIdCerp, {}, {}, {}, {});
    if (exigencias.empty())
        return;
    std::vector<central::ArrayOfExigenciaMensagem> respostas;
    QList<int> idExigencias;
    for (const central::Exigencia& exigencia : exigencias) {
        account_.SetSecurityHeader(service_);
        respostas.push_back(service_.listarExigenciaMensagem(
            pIdCerp, QString::number(exigencia.nu_exigencia()), {}, {}, {}));
        if (!idExigencias.contains(exigencia.id_exigencia()))
            idExigencias << exigencia.id_exigencia();
    }

    const QHash<int, QVariant> exigenciasConhecidas = exigenciasGravadas(pIdCerp);
    const QHash<QString, QVariant> mensagensConhecidas = mensagensGravadas(idExigencias);
    std::vector<Exigencia> linhas;
    QHash<QString, std::size_t> linhaDe;
    std::vector<Mensagem> mensagens;
    QHash<QString, std::size_t> mensagemDe;
    for (std::size_t e = 0; e < exigencias.size(); ++e) {
        const central::Exigencia& lida = exigencias[e];
        const int idExigencia = lida.id_exigencia();
        Exigencia& linha = rowOf(linhas, linhaDe, QString::number(idExigencia));
        linha.known = exigenciasConhecidas.value(idExigencia);
        linha.idExigencia = idExigencia;
        linha.idPedido = lida.id_pedido();
        linha.numero = lida.nu_exigencia();
        linha.descricao = lida.ds_exigencia();
        linha.dtExigencia = lerData(lida.dt_exigencia(), "dt_exigencia"_L1);
        linha.dtPrazo = lerData(lida.dt_prazo_conclusao(), "dt_prazo_conclusao"_L1);
        if (auto valor = lerValor(lida.vl_transacao()))
            linha.valor = valor;

        // The first record of the answer is not a message to keep.
        const central::ArrayOfExigenciaMensagem& respostaDe = respostas[e];
        for (std::size_t ordem = 1; ordem < respostaDe.size(); ++ordem) {
            const central::ExigenciaMensagem& lidaMensagem = respostaDe[ordem];
            const QString chave = chaveMensagem(idExigencia, lidaMensagem.dt_mensagem());
            const QString onde = u"%1/%2"_s.arg(idExigencia).arg(chave);
            const bool nova = !mensagemDe.contains(onde);
            Mensagem& mensagem = rowOf(mensagens, mensagemDe, onde);
            if (nova) {
                mensagem.known = mensagensConhecidas.value(onde);
                mensagem.ordem = static_cast<int>(ordem);
            }
            mensagem.idExigencia = idExigencia;
            mensagem.chave = chave;
            mensagem.texto = lidaMensagem.ds_mensagem();
            mensagem.momento = lerMomento(lidaMensagem.dt_mensagem());
            mensagem.autor = lidaMensagem.ds_nome_destino().isEmpty()
                                 ? lidaMensagem.ds_nome_origem()
                                 : lidaMensagem.ds_nome_destino();
        }
    }

    for (const Exigencia& linha : linhas) {
        db::Statement& gravar = linha.known.isNull()      ? incluirExigencia_
                                : linha.valor.has_value() ? alterarExigencia_
                                                          : alterarExigenciaSemValor_;
        gravar.bind(u"ID_PEDIDO"_s, linha.idPedido)
            .bind(u"NUMERO"_s, linha.numero)
            .bind(u"DESCRICAO"_s, linha.descricao)
            .bind(u"DT_EXIGENCIA"_s, linha.dtExigencia)
            .bind(u"DT_PRAZO"_s, linha.dtPrazo);
        if (linha.known.isNull())
            gravar.bind(u"ID_EXIGENCIA"_s, linha.idExigencia).bind(u"ID_CERP"_s, pIdCerp);
        else
            gravar.bind(u"ID_EXI_KELVO"_s, linha.known);
        if (linha.known.isNull() || linha.valor.has_value())
            gravar.bind(u"VALOR"_s, linha.valor ? QVariant::fromValue(*linha.valor) : QVariant());
        gravar.execute();
    }
    for (const Mensagem& mensagem : mensagens) {
        const std::size_t forma = mensagem.texto.size() <= kInlineLength ? 0 : 1;
        db::Statement& gravar =
            mensagem.known.isNull() ? incluirMensagem_[forma] : alterarMensagem_[forma];
        gravar.bind(u"ID_EXIGENCIA"_s, mensagem.idExigencia)
            .bind(u"CHAVE"_s, mensagem.chave)
            .bind(u"DS_MENSAGEM"_s, mensagem.texto)
            .bind(u"DT_MENSAGEM"_s, mensagem.momento.data)
            .bind(u"HR_MENSAGEM"_s, mensagem.momento.hora)
            .bind(u"AUTOR"_s, mensagem.autor);
        if (mensagem.known.isNull())
            gravar.bind(u"ORDEM"_s, mensagem.ordem);
        else
            gravar.bind(u"ID_MENSAGEM"_s, mensagem.known);
        gravar.execute();
    }
}

void SincronizarExigencias(db::Transaction& local, central::IService& service,
                           const central::CentralAccount& account, const QString& servico,
                           const QString& pIdCerp) {
    SincronizacaoExigencias(local, service, account, servico).SincronizarExigencias(pIdCerp);
}

} // namespace requirements
