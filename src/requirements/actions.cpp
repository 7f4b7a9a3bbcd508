/*
 * Carries out the clerk's actions on an order's requirements, at the central and in the local
 * database. Those that call the central run through executar, which owns the transaction and turns
 * a platform::Error into a warning and a false result. Concluding, registering and answering call
 * the central before they write locally, so a refusal leaves the local rows untouched. The
 * conferir functions check the input beforehand; the actions do not repeat those checks, so the
 * caller has to run them first.
 */
#include "requirements/actions.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/error_report.h"
#include "platform/locale.h"
#include "platform/processing_shown.h"
#include "requirements/readings.h"
#include "requirements/synchronisation.h"

#include <functional>

namespace requirements {

using namespace Qt::StringLiterals;

namespace {

const QString kNenhumaExigencia = u"NENHUMA EXIGÊNCIA ENCONTRADA!"_s;

// One action against the central: its own transaction, the processing window (given one chance
// to paint when asked), and on failure the rollback, the window hidden and one warning.
bool executar(const ContextoExigencias& contexto, const QString& processando, bool pintar,
              const QString& cabecalhoDoErro,
              const std::function<void(db::Transaction&, central::IService&)>& acao) {
    db::Transaction transaction(contexto.local);
    const platform::ProcessingShown processing(processando);
    // Only platform::Error becomes a false result; an exception of another type passes through to
    // the caller.
    try {
        if (pintar)
            platform::TGeral::ProcessarMensagens();
        // Requested inside the try, so that a failure to get the service ends like a failure of
        // the action itself.
        const auto service = contexto.serviceSource();
        acao(transaction, *service);
        // The commit covers local rows only. What the central has already accepted is not taken
        // back by a rollback here.
        transaction.commit();
        return true;
    } catch (const platform::Error& e) {
        transaction.rollback();
        platform::avisarErro(cabecalhoDoErro, e);
        return false;
    }
}

// The amount field's text as a number: thousands dots and a decimal comma, empty for zero.
double valorDigitado(const QString& texto) {
    // A field holding nothing but spaces counts as empty too.
    if (texto.trimmed().isEmpty())
        return 0;
    const auto valor = platform::readAmount(texto);
    // Text that cannot be read throws, so this must be called from within an action, where
    // executar shows the message. As an example, "1.250,50" reads as 1250.5.
    if (!valor)
        throw platform::Error(platform::ErrorKind::Input,
                              u"'%1' não é um valor válido"_s.arg(texto));
    return *valor;
}

} // namespace

db::Dataset abrirExigencias(db::Connection& local, const QString& idCerp) {
    return db::query(local, u"SELECT * FROM EXIGENCIAS WHERE ID_CERP=:ID_CERP"_s,
                     {{u"ID_CERP"_s, idCerp}});
}

db::Dataset abrirMensagens(db::Connection& local, int idExigencia) {
    // No order is asked for, here or in the query above, so callers cannot count on one.
    return db::query(local, u"SELECT * FROM MENSAGENS WHERE ID_EXIGENCIA=:ID_EXIGENCIA"_s,
                     {{u"ID_EXIGENCIA"_s, idExigencia}});
}

bool ConcluirExigencia(const ContextoExigencias& contexto, const QString& idCerp,
                       db::Dataset& eExigencias) {
    // Without a current row there would be no NUMERO to send to the central.
    if (eExigencias.eof()) {
        platform::TGeral::Aviso(kNenhumaExigencia);
        return false;
    }
    // Taken once, so that the stored row and the row in memory get the same date even around
    // midnight.
    const QDate hoje = platform::now().date();
    const bool feito = executar(
        contexto, u"Processando..."_s, true, {},
        [&](db::Transaction& transaction, central::IService& service) {
            contexto.account.SetSecurityHeader(service);
            service.cumprirExigencia(
                {.id_cerp = idCerp, .nu_exigencia = eExigencias.field(u"NUMERO"_s).toString()});
            // The local key: the central's identifier may repeat on other orders.
            db::Statement concluir(transaction, u"UPDATE EXIGENCIAS SET DT_CONCLUSAO = :HOJE "
                                                "WHERE ID_EXI_KELVO = :ID_EXI_KELVO"_s);
            concluir.bind(u"HOJE"_s, hoje)
                .bind(u"ID_EXI_KELVO"_s, eExigencias.field(u"ID_EXI_KELVO"_s))
                .execute();
        });
    // The row in memory changes only after the commit; after a failure it still shows the
    // requirement as it was.
    if (feito) {
        eExigencias.setField(u"DT_CONCLUSAO"_s, hoje);
        platform::TGeral::Aviso(u"EXIGÊNCIA CONCLUÍDA COM SUCESSO!"_s);
    }
    return feito;
}

bool SincronizarExigenciasDoPedido(const ContextoExigencias& contexto, const QString& idCerp) {
    return executar(contexto, u"Processando..."_s, false,
                    u"NÃO FOI POSSÍVEL SINCRONIZAR AS EXIGÊNCIAS!"_s,
                    [&](db::Transaction& transaction, central::IService& service) {
                        // The synchronisation writes through executar's transaction, so those
                        // writes are rolled back together if it fails halfway.
                        SincronizarExigencias(transaction, service, contexto.account,
                                              contexto.officeCode, idCerp);
                    });
}

// Stops at the first gap, so the clerk sees one warning at a time and the caller learns which
// field it concerns. The amount is not checked here but in CadastrarExigencia.
CampoExigencia conferirExigencia(const NovaExigencia& exigencia) {
    if (exigencia.dtExigencia.isNull()) {
        platform::TGeral::Aviso(u"INFORME A DATA DA EXIGÊNCIA!"_s);
        return CampoExigencia::DataExigencia;
    }
    if (exigencia.dtPrazo.isNull()) {
        platform::TGeral::Aviso(u"INFORME A DATA DO PRAZO PARA CONCLUSÃO!"_s);
        return CampoExigencia::DataPrazo;
    }
    if (exigencia.descricao.trimmed().isEmpty()) {
        platform::TGeral::Aviso(u"INFORME DESCRIÇÃO DA EXIGÊNCIA!"_s);
        return CampoExigencia::Descricao;
    }
    return CampoExigencia::Nenhum;
}

bool CadastrarExigencia(const ContextoExigencias& contexto, const QString& idCerp,
                        const NovaExigencia& exigencia) {
    return executar(contexto, u"Conectando..."_s, true, {},
                    [&](db::Transaction& transaction, central::IService& service) {
                        // Read before the central is called, so an invalid amount stops the action
                        // with nothing registered. Blank and "0,00" give the flag 0, "150,00"
                        // gives 1.
                        const bool financeiro = valorDigitado(exigencia.valor) != 0;
                        contexto.account.SetSecurityHeader(service);
                        service.marcarExigencia(
                            {.id_cerp = idCerp,
                             .ds_exigencia = exigencia.descricao,
                             .dt_prazo_conclusao = exigencia.dtPrazo.toString(u"yyyy-MM-dd"_s),
                             .fl_tp_financeiro = financeiro ? u"1"_s : u"0"_s,
                             .nu_valor = exigencia.valor});
                        // No row is inserted here for the new requirement: it reaches the local
                        // tables through this synchronisation, which therefore has to follow the
                        // registration.
                        SincronizarExigencias(transaction, service, contexto.account,
                                              contexto.officeCode, idCerp);
                    });
}

bool conferirResposta(const QString& texto) {
    if (!texto.trimmed().isEmpty())
        return true;
    platform::TGeral::Aviso(u"INFORME DESCRIÇÃO DA MENSAGEM!"_s);
    return false;
}

bool ResponderMensagem(const ContextoExigencias& contexto, const QString& idCerp,
                       const db::Dataset& eExigencias, const QString& texto) {
    // There is no test for an empty data set here, so it must be positioned on the requirement
    // being answered.
    const QVariant idExigencia = eExigencias.field(u"ID_EXIGENCIA"_s);
    return executar(
        contexto, u"Conectando..."_s, true, {},
        [&](db::Transaction& transaction, central::IService& service) {
            contexto.account.SetSecurityHeader(service);
            service.responderExigencia({.id_cerp = idCerp,
                                        .ds_resposta = texto,
                                        .nu_exigencia = eExigencias.field(u"NUMERO"_s).toString()});
            // One moment, to the second, for the key and the stored date and time alike.
            QDateTime momento = platform::now();
            // Drops the milliseconds: 10:15:30.482 becomes 10:15:30.
            momento.setTime(
                QTime(momento.time().hour(), momento.time().minute(), momento.time().second()));
            // Counted inside the same transaction as the insert. With no earlier message ORDEM
            // becomes 1, with three it becomes 4.
            const int anteriores =
                db::scalar(transaction,
                           u"SELECT COUNT(*) FROM MENSAGENS WHERE ID_EXIGENCIA=:ID_EXIGENCIA"_s,
                           {{u"ID_EXIGENCIA"_s, idExigencia}})
                    .value_or(0)
                    .toInt();
            // The generator supplies the key. Generators stand outside transactions, so an insert
            // that is rolled back leaves a gap in the numbers.
            db::Statement incluir(
                transaction,
                u"INSERT INTO MENSAGENS (ID_MENSAGEM, ID_EXIGENCIA, ORDEM, CHAVE, DS_MENSAGEM, "
                "DT_MENSAGEM, HR_MENSAGEM, AUTOR) VALUES (GEN_ID(ID_MENSAGEM, 1), "
                ":ID_EXIGENCIA, :ORDEM, :CHAVE, :DS_MENSAGEM, :DT_MENSAGEM, :HR_MENSAGEM, "
                ":AUTOR)"_s);
            incluir.bind(u"ID_EXIGENCIA"_s, idExigencia)
                .bind(u"ORDEM"_s, anteriores + 1)
                .bind(u"CHAVE"_s, chaveResposta(idExigencia.toInt(), momento))
                .bind(u"DS_MENSAGEM"_s, texto)
                .bind(u"DT_MENSAGEM"_s, momento.date())
                .bind(u"HR_MENSAGEM"_s, momento.time())
                .bind(u"AUTOR"_s, contexto.usuario)
                .execute();
        });
}

} // namespace requirements
