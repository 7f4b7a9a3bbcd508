#include "registers/import_dispatch.h"

#include "db/error.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/error_report.h"
#include "registers/cut_report.h"
#include "registers/import_claim.h"
#include "registers/import_completion.h"
#include "registers/import_order.h"

#include <QStringList>

#include <vector>

namespace registers {

namespace {

using namespace Qt::StringLiterals;

const QString kIdCerp = u"ID_CERP"_s;

// What a run leaves to tell the clerk at its end.
struct RunReport {
    std::vector<int> done;  // positions in the list: imported, or passed over for a blank CERP
    QStringList leftOut;    // one warning per order left out
    QStringList heldHere;   // one notice per order another workstation was importing
    QStringList takenSince; // the orders another workstation imported since the listing
    std::vector<OrderTextCut> cuts;
};

// The warnings of the orders left out and of the values cut.
void reportRun(const RunReport& report, const DispatchInput& input) {
    for (const auto& warning : report.heldHere + report.leftOut)
        platform::TGeral::Aviso(warning);
    if (!report.takenSince.isEmpty())
        platform::TGeral::Aviso(avisoImportadosEmOutraEstacao(report.takenSince));
    AvisarCortes(report.cuts, input.registrarLog);
}

// The rows done leave the list; when none is left it is simply emptied.
void dropDone(db::Dataset& mPedidos, const std::vector<int>& done, int remembered) {
    if (static_cast<int>(done.size()) == mPedidos.rowCount()) {
        mPedidos.clear();
    } else {
        for (auto row = done.rbegin(); row != done.rend(); ++row) {
            mPedidos.setCurrent(*row);
            mPedidos.removeCurrent();
        }
    }
    mPedidos.setCurrent(remembered < mPedidos.rowCount() ? remembered : 0);
}

} // namespace

bool pedidoRecusado(const platform::Error& error) {
    if (error.kind() == platform::ErrorKind::Input)
        return true;
    const auto* database = dynamic_cast<const db::Error*>(&error);
    return database &&
           (database->sqlState().startsWith(u"22"_s) || database->sqlState().startsWith(u"23"_s));
}

bool ImportarPedidos(db::Dataset& mPedidos, const DispatchInput& input) {
    const int count = mPedidos.rowCount();
    const int remembered = mPedidos.current();
    RunReport report;
    QStringList concluidos;
    QString failure;
    QString emAndamento; // the order at hand when the run stopped
    try {
        const auto interrompidos = EntradasInterrompidas(input.local);
        if (count == 0 && interrompidos.empty())
            return true;
        const std::shared_ptr<central::IService> service = input.serviceSource();
        OrderNumbers numeros(input.local);
        const OrderRun run{input.context, input.settings, input.vMaquina,
                           *service,      input.account,  numeros};
        db::RunTransaction pedidos(input.local);
        concluidos = ConcluirInterrompidos(interrompidos, run, input.pedidoNaCentral, pedidos,
                                           report.cuts, emAndamento);
        // Every order of the run is in the journal before its first act is written.
        RegistrarNoDiario(input.local, mPedidos, input.vMaquina, concluidos, numeros);
        QStringList settled; // whose journal entries the run closes at its end
        for (int listed = 0; listed < count; ++listed) {
            platform::TGeral::ProcessarMensagens();
            platform::TGeral::Processando(true, u"Importando: %1/%2"_s.arg(listed + 1).arg(count));
            const QString idCerp = mPedidos.value(listed, kIdCerp).toString();
            // Blank, or completed at the start of this run: listed before the completion, its
            // row would only tell the central once more.
            if (idCerp.trimmed().isEmpty() || concluidos.contains(idCerp)) {
                report.done.push_back(listed);
                continue;
            }
            emAndamento = idCerp;
            try {
                const PedidoDaExecucao order{
                    mPedidos,
                    listed,
                    !input.conferencia,
                    input.conferencia
                        ? mPedidos.value(listed, u"DS_PD_STATUS_PEDIDO_EXT"_s).toString()
                        : QString(),
                    {},
                    input.conferencia};
                const Outcome outcome = importOrder(order, run, pedidos, report.cuts);
                settled << idCerp;
                switch (outcome) {
                case Outcome::Imported:
                    report.done.push_back(listed);
                    if (input.orderHandled)
                        input.orderHandled(listed);
                    break;
                case Outcome::HeldElsewhere:
                    report.heldHere << avisoPedidoReservado(idCerp);
                    break;
                case Outcome::TakenSinceListing:
                    report.done.push_back(listed);
                    report.takenSince << idCerp;
                    break;
                }
            } catch (const platform::Error& e) {
                if (!pedidoRecusado(e))
                    throw;
                report.leftOut << platform::errorMessage(
                    u"O PEDIDO %1 NÃO FOI IMPORTADO; OS DEMAIS SEGUIRAM."_s.arg(idCerp), e);
            }
            emAndamento.clear();
        }
        // A run that stops before this leaves its entries to the next run, which only closes
        // those of the orders PEDIDOS holds.
        FecharNoDiario(input.local, settled);
    } catch (const platform::Error& e) {
        failure = e.text();
    }
    input.context.cuts.clear();
    dropDone(mPedidos, report.done, remembered);
    platform::TGeral::Processando(false);
    if (!concluidos.isEmpty())
        platform::TGeral::Aviso(avisoPedidosConcluidos(concluidos));
    reportRun(report, input);
    if (!failure.isEmpty()) {
        platform::TGeral::Aviso(avisoImportacaoInterrompida(emAndamento, failure));
        return false;
    }
    if (!report.leftOut.isEmpty())
        return false;
    if (count > 0)
        platform::TGeral::Aviso(u"IMPORTAÇÃO CONCLUÍDA COM SUCESSO!"_s);
    return true;
}

QString avisoImportacaoInterrompida(const QString& emAndamento, const QString& erro) {
    QString aviso = u"NÃO FOI POSSÍVEL CONCLUIR A IMPORTAÇÃO!"_s;
    if (!emAndamento.isEmpty())
        aviso += u"\r\rO PEDIDO %1 ESTAVA EM ANDAMENTO; A PRÓXIMA IMPORTAÇÃO O CONCLUI."_s.arg(
            emAndamento);
    return platform::errorMessage(aviso, erro);
}

} // namespace registers
