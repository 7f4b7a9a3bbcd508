/*
 * Loads stored orders into an in-memory dataset, lets rows be marked, and brings the marked ones
 * up to date from the central. Consultar and ConsultarCerps share one column list and pass their
 * rows through comCamposDeMemoria, which adds the mark that Sincronizar later reads. Sincronizar
 * runs on a copy and replaces the caller's dataset only after the commit, so memory and database
 * change together. MudarStatus sends a status, logs it, then marks all the rows and reuses
 * Sincronizar.
 */
#include "requests/consultation.h"

#include "central/order_status.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "platform/processing_shown.h"
#include "requests/period.h"
#include "requests/status_reporting.h"
#include "requirements/synchronisation.h"

namespace requests {

using namespace Qt::StringLiterals;

namespace {

// The entries with visivel false are returned by entradasMudarStatus too: the flag does not filter
// anything here. The array is static, so the returned span stays valid.
constexpr EntradaStatus kEntradas[] = {
    {u"PAGAMENTO REALIZADO", central::kStatusPagamentoRealizado, true},
    {u"EM EXECUÇÃO NO CARTÓRIO", central::kStatusEmExecucaoCartorio, true},
    {u"EM EXIGÊNCIA", central::kStatusEmExigencia, false},
    {u"EXIGÊNCIA CUMPRIDA", central::kStatusExigenciaCumprida, false},
};

const QString kCheck = u"Check"_s;
const QString kStatus = u"DS_PD_STATUS_PEDIDO_EXT"_s;
const QString kCerp = u"ID_CERP"_s;

// The consultation's columns of PEDIDOS, before its condition.
const QString kSelecao =
    u"SELECT ID_PEDIDO, ID_ATO, ID_CERP, DS_PD_TIPO_ATO_EXT, DT_PEDIDO, HR_PEDIDO, DT_STATUS, "
    u"HR_STATUS, DT_SINCRONIA, HR_SINCRONIA, DS_PD_DS_TIPO_PEDIDO_EXT, DS_PD_FINALIDADE_EXT, "
    u"DS_PD_STATUS_PEDIDO_EXT, DS_REQUERENTE, NU_VALOR_TOTAL, EXIGENCIA, ATO_GRATUITO FROM PEDIDOS "
    u"WHERE "_s;

// The rows read from PEDIDOS with the two in-memory fields after them.
db::Dataset comCamposDeMemoria(const db::Dataset& lidos) {
    QStringList columns = lidos.columns();
    // The two names go last because the row loop appends their values by position: false for
    // Check, then a null Sincronia.
    columns << kCheck << u"Sincronia"_s;
    db::Dataset eConsulta(columns);
    for (int row = 0; row < lidos.rowCount(); ++row) {
        db::Dataset::Row values;
        values.reserve(columns.size());
        for (int column = 0; column < lidos.columns().size(); ++column)
            values << lidos.value(row, column);
        values << false << QVariant();
        eConsulta.append(values);
    }
    eConsultaCalcFields(eConsulta);
    eConsulta.first();
    return eConsulta;
}

// Writes the central's status of the order into its row, in the database and in memory.
void gravarStatus(db::Statement& gravar, db::Dataset& eConsulta, int row,
                  const central::Pedido& pedido) {
    // An order without a status date stores null in both DT_STATUS and HR_STATUS, replacing any
    // earlier values.
    const std::optional<QDateTime>& dtStatus = pedido.dt_status();
    const QVariant dataStatus = dtStatus ? QVariant(dtStatus->date()) : QVariant();
    const QVariant horaStatus = dtStatus ? QVariant(dtStatus->time()) : QVariant();
    // Taken once, so the database and the in-memory row carry the same synchronisation time.
    const QDateTime agora = platform::now();
    gravar.bind(u"STATUS"_s, pedido.ds_pd_status_pedido_ext())
        .bind(u"DT_STATUS"_s, dataStatus)
        .bind(u"HR_STATUS"_s, horaStatus)
        .bind(u"DT_SINCRONIA"_s, agora.date())
        .bind(u"HR_SINCRONIA"_s, agora.time())
        .bind(u"ID_PEDIDO"_s, eConsulta.value(row, u"ID_PEDIDO"_s))
        .execute();
    // Memory is changed only after the update has run, with the same values, so the rows need not
    // be read again.
    eConsulta.setValue(row, kStatus, pedido.ds_pd_status_pedido_ext());
    eConsulta.setValue(row, u"DT_STATUS"_s, dataStatus);
    eConsulta.setValue(row, u"HR_STATUS"_s, horaStatus);
    eConsulta.setValue(row, u"DT_SINCRONIA"_s, agora.date());
    eConsulta.setValue(row, u"HR_SINCRONIA"_s, agora.time());
    eConsulta.setValue(row, u"Sincronia"_s, Sincronia(agora.date(), agora.time()));
}

// The run itself on a copy of eConsulta; the orders the central does not know are added to
// `faltando`, created on the first one.
void sincronizarMarcados(const Consulta& consulta, db::Dataset& trabalho,
                         std::optional<QStringList>& faltando) {
    // The status updates and the requirements share this transaction, and the only commit comes
    // after the last row. An error at any order therefore undoes the ones before it.
    db::Transaction transaction(consulta.janela.local);
    const platform::ProcessingShown processing(u"Aguarde..."_s);
    const auto cliente = consulta.janela.serviceSource();
    const auto service = consulta.modulo.serviceSource();
    requirements::SincronizacaoExigencias exigencias(transaction, *service, consulta.modulo.account,
                                                     consulta.officeCode);
    db::Statement gravar(transaction, u"UPDATE PEDIDOS SET DS_PD_STATUS_PEDIDO_EXT = :STATUS, "
                                      u"DT_STATUS = :DT_STATUS, HR_STATUS = :HR_STATUS, "
                                      u"DT_SINCRONIA = :DT_SINCRONIA, HR_SINCRONIA = :HR_SINCRONIA "
                                      u"WHERE ID_PEDIDO = :ID_PEDIDO"_s);
    const int total = trabalho.rowCount();
    for (int row = 0; row < total; ++row) {
        platform::TGeral::ProcessarMensagens();
        // Counts all rows, marked or not: with three rows and only the third marked, the text
        // still goes from 1/3 to 3/3.
        platform::TGeral::Processando(true, u"Aguarde: %1/%2"_s.arg(row + 1).arg(total));
        if (!trabalho.value(row, kCheck).toBool())
            continue;
        const QString idCerp = trabalho.value(row, kCerp).toString();
        consulta.janela.account.SetSecurityHeader(*cliente);
        const central::ArrayOfPedido pedidos =
            cliente->listarPedidos({.id_servico = consulta.officeCode, .id_cerp = idCerp});
        if (pedidos.empty()) {
            if (!faltando)
                faltando.emplace();
            faltando->append(u" - "_s + idCerp);
        } else {
            // The request names a single CERP, so only the first order returned is used.
            gravarStatus(gravar, trabalho, row, pedidos.front());
        }
        // Runs for orders the central did not return as well; a missing order does not end the
        // run.
        exigencias.SincronizarExigencias(idCerp);
    }
    transaction.commit();
}

} // namespace

std::span<const EntradaStatus> entradasMudarStatus() {
    return kEntradas;
}

std::optional<int> Consultar(db::Connection& local, const QDate& D1, const QDate& D2,
                             db::Dataset& eConsulta) {
    // Checked before the wait message and the transaction, so an invalid period reads nothing from
    // the database.
    if (!periodoValido(D1, D2)) {
        eConsulta = db::Dataset();
        return std::nullopt;
    }
    const platform::ProcessingShown processing(u"Aguarde..."_s);
    try {
        db::Transaction transaction(local);
        // Emptied before the query, so that a failure does not leave the previous search's rows on
        // show.
        eConsulta = db::Dataset();
        eConsulta =
            comCamposDeMemoria(db::query(transaction, kSelecao + u"DT_PEDIDO BETWEEN :D1 AND :D2"_s,
                                         {{u"D1"_s, D1}, {u"D2"_s, D2}}));
        transaction.commit();
    } catch (const std::exception& e) {
        platform::avisarErro({}, e);
        return std::nullopt;
    }
    // A search that finds nothing returns 0, which callers must keep apart from nullopt.
    return eConsulta.rowCount();
}

// Runs one statement again for each CERP and gathers the rows, which keeps the order of the list.
// A CERP given twice gives its rows twice.
void ConsultarCerps(db::Connection& local, const QStringList& cerps, db::Dataset& eConsulta) {
    db::Transaction transaction(local);
    db::Statement query(transaction, kSelecao + u"ID_CERP = :ID_CERP"_s);
    db::Dataset lidos;
    for (const QString& cerp : cerps) {
        query.bind(kCerp, cerp).execute();
        const db::Dataset pedido = db::Dataset::fromStatement(query);
        // The result must be closed before the next round binds and executes the same statement.
        query.close();
        if (lidos.columns().isEmpty())
            lidos = db::Dataset(pedido.columns());
        for (int row = 0; row < pedido.rowCount(); ++row) {
            db::Dataset::Row values;
            for (int column = 0; column < pedido.columns().size(); ++column)
                values << pedido.value(row, column);
            lidos.append(values);
        }
    }
    transaction.commit();
    // Assigned only after the commit, so an error leaves the caller's rows untouched. With an
    // empty list the dataset has no rows and just the two in-memory columns.
    eConsulta = comCamposDeMemoria(lidos);
}

// Writes only the rows whose mark differs from pCheck.
void Marcar(db::Dataset& eConsulta, bool pCheck) {
    for (int row = 0; row < eConsulta.rowCount(); ++row)
        if (eConsulta.value(row, kCheck).toBool() != pCheck)
            eConsulta.setValue(row, kCheck, pCheck);
}

bool Sincronizar(const Consulta& consulta, db::Dataset& eConsulta) {
    // The run works on a copy so that a failure leaves the rows and marks as they were.
    db::Dataset trabalho = eConsulta;
    std::optional<QStringList> faltando;
    try {
        sincronizarMarcados(consulta, trabalho, faltando);
    } catch (const std::exception& e) {
        platform::avisarErro({}, e);
        return false;
    }
    // Clears the marks on the copy, so the caller receives new values and clear marks in one step.
    Marcar(trabalho, false);
    eConsulta = std::move(trabalho);
    // Missing orders are a warning, not a failure: the other rows are already committed and the
    // result is still true. Two missing CERPs A and B appear as " - A" and " - B" on separate
    // lines.
    if (faltando) {
        platform::TGeral::Aviso(
            u"AS SEGUINTES CERTIDÕES NÃO FORAM ENCONTRADAS NO SITE DO E-CARTÓRIO.\r"
            u"IdCerp:\r"_s +
            faltando->join(u"\r\n"_s) + u"\r\n"_s);
    }
    return true;
}

std::optional<MudancaStatus> MudarStatus(const Consulta& consulta, db::Dataset& eConsulta,
                                         const QString& status) {
    if (eConsulta.eof())
        return std::nullopt;
    // The old status is read first because Sincronizar later overwrites it, and the log text needs
    // it.
    MudancaStatus mudanca{eConsulta.field(kStatus).toString(), false, false};
    mudanca.centralAceitou =
        MarcarStatus(consulta.modulo, eConsulta.field(kCerp).toString(), status);
    const QDateTime agora = platform::now();
    try {
        consulta.GerarLog(u"FCONSULTA"_s, agora.date(), agora.time(),
                          u"MUDOU STATUS DE: "_s + mudanca.statusAntigo + u" REALIZADO PARA: "_s +
                              status,
                          consulta.usuario, consulta.maquina);
    } catch (const std::exception& e) {
        platform::avisarErro({}, e);
        // Without a log entry the synchronisation is skipped. The caller still learns whether the
        // central accepted the status, and the user's marks are unchanged.
        return mudanca;
    }
    // Replaces the user's own marks. Sincronizar copies the rows after this step, so if it fails
    // they all stay marked.
    Marcar(eConsulta, true);
    mudanca.sincronizado = Sincronizar(consulta, eConsulta);
    return mudanca;
}

db::Dataset LerPedido(db::Connection& local, const QString& idCerp) {
    return db::query(local, u"SELECT * FROM PEDIDOS WHERE ID_CERP=:ID_CERP"_s,
                     {{u"ID_CERP"_s, idCerp}});
}

} // namespace requests
