/*
 * Writes the acts of the marked orders again, one order at a time. Reenviar runs reenviarMarcados,
 * which reads each stored order afresh through comandoReenvio, claims it and calls the import of
 * its kind. Notices and cut texts collect in two lists owned by Reenviar, so they can be shown
 * whether the run ends well or by an exception.
 */
#include "requests/reenvio.h"

#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "platform/processing_shown.h"
#include "registers/cut_report.h"
#include "registers/import_claim.h"
#include "requests/consultation.h"

#include <QStringList>

namespace requests {

using namespace Qt::StringLiterals;

namespace {

// Each marked order in a local transaction of its own that holds its claim while its act is
// written, so that it is never written at two workstations at once.
void reenviarMarcados(registers::ImportContext& context, db::Dataset& eConsulta,
                      const QString& vMaquina, QStringList& reservados,
                      std::vector<registers::OrderTextCut>& cortes) {
    const platform::ProcessingShown processing(u"Aguarde..."_s);
    for (int row = 0; row < eConsulta.rowCount(); ++row) {
        if (!eConsulta.value(row, u"Check"_s).toBool())
            continue;
        const registers::ImportKind* kind =
            registers::findImportKind(eConsulta.value(row, u"DS_PD_TIPO_ATO_EXT"_s).toString());
        if (!kind)
            continue;
        db::Transaction pedido(context.local);
        db::Dataset cFree = db::query(pedido, comandoReenvio(*kind),
                                      {{u"ID_PEDIDO"_s, eConsulta.value(row, u"ID_PEDIDO"_s)}});
        if (cFree.eof())
            continue;
        const QString idCerp = cFree.field(u"ID_CERP"_s).toString();
        if (!registers::ReservarPedido(pedido, idCerp, vMaquina)) {
            reservados << registers::avisoPedidoReservado(idCerp);
            continue;
        }
        // The context is shared by the whole run, so cuts left from the previous order would be
        // reported under this CERP.
        context.cuts.clear();
        kind->import(context, cFree, true);
        pedido.commit();
        // Reached only after the commit: cuts of an order whose import or commit fails are not
        // reported.
        registers::juntarCortes(idCerp, context.cuts, cortes);
    }
}

} // namespace

QString comandoReenvio(const registers::ImportKind& kind) {
    return u"SELECT "_s + QString::fromUtf8(kind.colunasReenvio) +
           u" FROM PEDIDOS WHERE ID_PEDIDO = :ID_PEDIDO"_s;
}

bool Reenviar(registers::ImportContext& context, db::Dataset& eConsulta, const QString& vMaquina,
              const std::function<void(const QString&)>& registrarLog) {
    QStringList reservados;
    std::vector<registers::OrderTextCut> cortes;
    // Shows the notices first and the cuts after them; both ways out call it.
    auto avisos = [&] {
        for (const QString& aviso : reservados)
            platform::TGeral::Aviso(aviso);
        registers::AvisarCortes(cortes, registrarLog);
    };
    try {
        // An exception ends the loop, so marked rows after the failing one are not tried.
        reenviarMarcados(context, eConsulta, vMaquina, reservados, cortes);
    } catch (const std::exception& e) {
        avisos();
        platform::avisarErro({}, e);
        return false;
    }
    Marcar(eConsulta, false);
    avisos();
    return true;
}

} // namespace requests
