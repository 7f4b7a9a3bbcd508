/*
 * Fetches an order's requirements and their messages from the central, merges repeats in memory
 * and writes the result to the local database. SincronizarExigencias works in strict stages: all
 * requests to the central, then the lookups of stored rows, then the building of the rows, then
 * one batch of writes. Texts are parsed while the rows are built, so an unreadable date or amount
 * stops the run before the order's first write. Stored rows are matched by requirement identifier,
 * and for messages by identifier and key together.
 */
#include "requirements/synchronisation.h"

#include "requirements/readings.h"
#include "requirements/requirement_writes.h"

#include <QStringList>

#include <vector>

namespace requirements {

using namespace Qt::StringLiterals;

namespace {

// At most this many requirements are looked up by one statement.
constexpr qsizetype kLookupWidth = 16;

// A requirement the answer repeats is one row: the later values win, and an amount the later one
// leaves blank keeps the earlier one's. A message key repeated is one row too: it keeps the order
// of its first appearance and takes the later values.
template <class Row>
Row& rowOf(std::vector<Row>& rows, QHash<QString, std::size_t>& byKey, const QString& key) {
    // The hash holds positions, not pointers, because emplace_back may move the rows when the
    // vector grows. For the same reason a returned reference holds only until the next new row in
    // that vector.
    const auto found = byKey.constFind(key);
    if (found != byKey.constEnd())
        return rows[*found];
    // The size before the append is the index the new row will get.
    byKey.insert(key, rows.size());
    return rows.emplace_back();
}

} // namespace

// The service and the account are kept as references and the transaction serves the prepared
// statements, so all three must outlive this object.
SincronizacaoExigencias::SincronizacaoExigencias(db::Transaction& local, central::IService& service,
                                                 const central::CentralAccount& account,
                                                 QString officeCode)
    : service_(service), account_(account), officeCode_(std::move(officeCode)), statements_(local) {
}

QHash<int, QVariant> SincronizacaoExigencias::exigenciasGravadas(const QString& pIdCerp) {
    QHash<int, QVariant> gravadas;
    db::Statement& select =
        statements_(u"SELECT ID_EXIGENCIA, ID_EXI_KELVO FROM EXIGENCIAS WHERE ID_CERP=:ID_CERP"_s);
    select.bind(u"ID_CERP"_s, pIdCerp).execute();
    // Without a unique pair, the first row found is the one kept in step.
    while (select.next()) {
        const int idExigencia = select.value(0).toInt();
        // QHash::insert replaces an existing value, so without this test the last row would win
        // instead of the first.
        if (!gravadas.contains(idExigencia))
            gravadas.insert(idExigencia, select.value(1));
    }
    select.close();
    return gravadas;
}

QHash<QString, QVariant>
SincronizacaoExigencias::mensagensGravadas(const QList<int>& idExigencias) {
    QHash<QString, QVariant> gravadas; // by requirement and key
    // Twenty identifiers take two statements, of 16 and 4. The SQL depends only on how many there
    // are, so all full groups have the same text and can share one prepared statement. An empty
    // list runs none.
    for (qsizetype from = 0; from < idExigencias.size(); from += kLookupWidth) {
        const QList<int> part = idExigencias.mid(from, kLookupWidth);
        QStringList parameters;
        for (qsizetype i = 0; i < part.size(); ++i)
            parameters << u":E%1"_s.arg(i);
        db::Statement& select =
            statements_(u"SELECT ID_EXIGENCIA, CHAVE, ID_MENSAGEM FROM MENSAGENS "
                        "WHERE ID_EXIGENCIA IN (%1)"_s.arg(parameters.join(u", "_s)));
        for (qsizetype i = 0; i < part.size(); ++i)
            select.bind(u"E%1"_s.arg(i), part[i]);
        select.execute();
        // The first row of a key is the one found again.
        while (select.next()) {
            // The same "identifier/key" form is built in SincronizarExigencias to look these up;
            // the two must change together.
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
    // The header is set before each request, here and again in the loop below.
    account_.SetSecurityHeader(service_);
    const central::ArrayOfExigencia exigencias =
        service_.listarExigencia({.id_servico = officeCode_, .id_cerp = pIdCerp});
    // An empty answer ends the run before the local database is touched, so stored requirements
    // stay as they are.
    if (exigencias.empty())
        return;
    std::vector<central::ArrayOfExigenciaMensagem> respostas;
    QList<int> idExigencias;
    for (const central::Exigencia& exigencia : exigencias) {
        account_.SetSecurityHeader(service_);
        // Messages are asked for by requirement number, not by identifier. One answer is pushed
        // per requirement, repeats included, so that respostas[e] belongs to exigencias[e].
        respostas.push_back(service_.listarExigenciaMensagem(
            {.id_cerp = pIdCerp, .nu_exigencia = QString::number(exigencia.nu_exigencia())}));
        // Repeats are dropped so that the lookup does not ask for an identifier twice.
        if (!idExigencias.contains(exigencia.id_exigencia()))
            idExigencias << exigencia.id_exigencia();
    }

    const QHash<int, QVariant> exigenciasConhecidas = exigenciasGravadas(pIdCerp);
    const QHash<QString, QVariant> mensagensConhecidas = mensagensGravadas(idExigencias);
    std::vector<RequirementRow> linhas;
    QHash<QString, std::size_t> linhaDe;
    std::vector<MessageRow> mensagens;
    QHash<QString, std::size_t> mensagemDe;
    for (std::size_t e = 0; e < exigencias.size(); ++e) {
        const central::Exigencia& lida = exigencias[e];
        const int idExigencia = lida.id_exigencia();
        // This reference stays good through the inner loop, which adds rows only to the other
        // vector.
        RequirementRow& linha = rowOf(linhas, linhaDe, QString::number(idExigencia));
        // An identifier not stored for this order gives a null QVariant, which makes write()
        // insert.
        linha.known = exigenciasConhecidas.value(idExigencia);
        linha.idExigencia = idExigencia;
        linha.idPedido = lida.id_pedido();
        linha.numero = lida.nu_exigencia();
        linha.descricao = lida.ds_exigencia();
        linha.dtExigencia = lerData(lida.dt_exigencia(), "dt_exigencia"_L1);
        linha.dtPrazo = lerData(lida.dt_prazo_conclusao(), "dt_prazo_conclusao"_L1);
        // Assigned only when there is an amount, so a blank in a repeated requirement does not
        // wipe the earlier one's.
        if (auto valor = lerValor(lida.vl_transacao()))
            linha.valor = valor;

        // The first record of the answer is not a message to keep.
        const central::ArrayOfExigenciaMensagem& respostaDe = respostas[e];
        // Starting at 1 skips that record, and the position doubles as the order number: the first
        // message kept gets 1.
        for (std::size_t ordem = 1; ordem < respostaDe.size(); ++ordem) {
            const central::ExigenciaMensagem& lidaMensagem = respostaDe[ordem];
            const QString chave = chaveMensagem(idExigencia, lidaMensagem.dt_mensagem());
            const QString onde = u"%1/%2"_s.arg(idExigencia).arg(chave);
            // Must be asked before rowOf, which registers the key and would make every message
            // look known.
            const bool nova = !mensagemDe.contains(onde);
            MessageRow& mensagem = rowOf(mensagens, mensagemDe, onde);
            if (nova) {
                mensagem.known = mensagensConhecidas.value(onde);
                mensagem.ordem = static_cast<int>(ordem);
            }
            mensagem.idExigencia = idExigencia;
            mensagem.chave = chave;
            mensagem.texto = lidaMensagem.ds_mensagem();
            mensagem.momento = lerMomento(lidaMensagem.dt_mensagem());
            // The destination's name is preferred as author; the origin's is used only when that
            // is empty.
            mensagem.autor = lidaMensagem.ds_nome_destino().isEmpty()
                                 ? lidaMensagem.ds_nome_origem()
                                 : lidaMensagem.ds_nome_destino();
        }
    }

    // Requirements enter the batch before messages. The flush at the end sends what is still
    // gathered; committing is left to the caller.
    db::StatementBatch lote(statements_);
    for (const RequirementRow& linha : linhas)
        write(lote, linha, pIdCerp);
    for (const MessageRow& mensagem : mensagens)
        write(lote, mensagem);
    lote.flush();
}

void SincronizarExigencias(db::Transaction& local, central::IService& service,
                           const central::CentralAccount& account, const QString& officeCode,
                           const QString& pIdCerp) {
    // The object lives for this call only, so nothing prepared is kept for a next order.
    SincronizacaoExigencias(local, service, account, officeCode).SincronizarExigencias(pIdCerp);
}

} // namespace requirements
