// sync, resend and status: the consultation's "Sincronizar", "Reenviar" and "Mudar Status".
#include "commands.h"
#include "output.h"

#include "app/data_module.h"
#include "app/order_actions.h"
#include "platform/error_report.h"
#include "requests/consultation.h"
#include "requests/reenvio.h"

#include <QJsonObject>

namespace cli {

using namespace Qt::StringLiterals;

namespace {

const QList<Column> kConsultationColumns =
    orderColumns({u"ID_CERP"_s, u"DS_PD_TIPO_ATO_EXT"_s, u"DT_PEDIDO"_s,
                  u"DS_PD_STATUS_PEDIDO_EXT"_s, u"DS_REQUERENTE"_s, u"Sincronia"_s});

// Check is the column that marks rows for an action, so it is left out of the JSON; the table
// shows its fixed columns and a count.
void printRows(const db::Dataset& eConsulta, const Command& command) {
    if (command.json)
        printJson(jsonRows(eConsulta, {u"Check"_s}));
    else
        printOut(table(eConsulta, kConsultationColumns) +
                 u"Quantidade: %1\n"_s.arg(eConsulta.rowCount()));
}

// The stored orders of the command's CERPs in eConsulta; false, with the CERPs that are not
// stored shown, when one of them is missing.
bool consultarCerps(Tdm& dm, const Command& command, db::Dataset& eConsulta) {
    try {
        // The query simply returns fewer rows when a CERP is not stored, so success here does not
        // mean that all were found; the loop below settles that.
        requests::ConsultarCerps(dm.FDCertidao(), command.cerps, eConsulta);
    } catch (const std::exception& e) {
        platform::avisarErro({}, e);
        return false;
    }
    QStringList missing;
    for (const QString& cerp : command.cerps) {
        if (!eConsulta.locate(u"ID_CERP"_s, cerp))
            missing << u" - "_s + cerp;
    }
    if (missing.isEmpty())
        return true;
    printMessage(u"OS SEGUINTES PEDIDOS NÃO ESTÃO NO BANCO DE DADOS SONDRELIA (IMPORTE-OS "
                 u"ANTES):\n"_s +
                 missing.join(u"\n"_s));
    return false;
}

} // namespace

int runSync(Tdm& dm, const Command& command) {
    db::Dataset eConsulta;
    const auto found = requests::Consultar(dm.FDCertidao(), command.from, command.to, eConsulta);
    if (!found)
        return kFailed;
    // The synchronisation works on marked rows, as the resend does with Check, so every order
    // found in the period is marked first.
    requests::Marcar(eConsulta, true);
    central::SoapComponent HTTPRIO;
    if (!requests::Sincronizar(consultaDe(dm, HTTPRIO), eConsulta))
        return kFailed;
    printRows(eConsulta, command);
    return kDone;
}

// Runs in the order of the rows. With three orders and a failure on the second, resent holds row
// 0, that row is printed, the message says 1 DE 3 and the exit code is kPartlyDone. A failure on
// the first ends as kFailed.
int runResend(Tdm& dm, const Command& command) {
    db::Dataset eConsulta;
    if (!consultarCerps(dm, command, eConsulta))
        return kFailed;
    // One order at a time, so that a failure can say which acts were already written again.
    QList<int> resent;
    for (int row = 0; row < eConsulta.rowCount(); ++row) {
        // Clearing all marks before setting one keeps the orders of earlier turns from being
        // resent along with this one.
        requests::Marcar(eConsulta, false);
        eConsulta.setValue(row, u"Check"_s, true);
        if (!ReenviarMarcados(dm, eConsulta)) {
            // Printed before the exit code is chosen, so the output also appears, with no rows,
            // when the first order fails.
            printRows(rowsAt(eConsulta, resent), command);
            if (resent.isEmpty())
                return kFailed;
            printMessage(u"O REENVIO PAROU NO MEIO: %1 DE %2 PEDIDOS JÁ FORAM REENVIADOS (LISTADOS "
                         u"NA SAÍDA)."_s.arg(resent.size())
                             .arg(eConsulta.rowCount()));
            return kPartlyDone;
        }
        resent << row;
    }
    printRows(eConsulta, command);
    return kDone;
}

int runStatus(Tdm& dm, const Command& command) {
    db::Dataset eConsulta;
    if (!consultarCerps(dm, command, eConsulta))
        return kFailed;
    central::SoapComponent HTTPRIO;
    const auto mudanca = requests::MudarStatus(consultaDe(dm, HTTPRIO), eConsulta, command.status);
    // Two different failures end here: no result at all, or a result in which the central refused
    // the status. Past this point the central has accepted it, so what remains can only be done or
    // partly done.
    if (!mudanca || !mudanca->centralAceitou)
        return kFailed;
    if (command.json) {
        // Taking the first row relies on the command naming at least one CERP; consultarCerps has
        // already made sure that each one named has its row.
        printJson(QJsonObject{{u"statusAnterior"_s, mudanca->statusAntigo},
                              {u"statusEnviado"_s, command.status},
                              {u"sincronizado"_s, mudanca->sincronizado},
                              {u"pedido"_s, jsonRows(eConsulta, {u"Check"_s}).first()}});
    } else {
        printOut(
            u"%1: %2 -> %3\n"_s.arg(command.cerps.first(), mudanca->statusAntigo, command.status));
    }
    if (mudanca->sincronizado)
        return kDone;
    // The status has already been accepted by the central, so this is reported apart from a plain
    // failure and after the normal output.
    printMessage(u"A CENTRAL ACEITOU O STATUS, MAS O PEDIDO NÃO FOI SINCRONIZADO."_s);
    return kPartlyDone;
}

} // namespace cli
