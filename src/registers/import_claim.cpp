/*
 * Keeps two workstations from importing the same order by means of one claim row per CERP.
 * ReservarPedido writes that row inside the caller's transaction and turns a conflict into false.
 * ImportadoEmOutraEstacao reads the same row to detect an import already finished, so it has to
 * run before the claim: afterwards the row names this workstation and the answer is false.
 */
#include "registers/import_claim.h"

#include "db/local_adjustments.h"
#include "platform/clock.h"

namespace registers {

using namespace Qt::StringLiterals;

namespace {

// A row changed by a transaction open elsewhere (lock or update conflict), and a key written by
// one: how Firebird tells a no-wait transaction that another holds the order.
bool heldElsewhere(const db::Error& error) {
    return error.sqlState() == u"40001"_s || error.sqlState() == u"23000"_s;
}

} // namespace

bool ReservarPedido(db::Transaction& pedido, const QString& idCerp, const QString& maquina) {
    // The prepared statement goes when this returns, but the written row and its lock belong to
    // the transaction.
    db::PreparedStatements once(pedido);
    return ReservarPedido(once, idCerp, maquina);
}

bool ReservarPedido(db::PreparedStatements& pedido, const QString& idCerp, const QString& maquina) {
    // Date and time come from one reading, so the two columns cannot fall on different sides of
    // midnight.
    const QDateTime now = platform::now();
    try {
        db::Statement& claim =
            pedido(u"UPDATE OR INSERT INTO %1 (ID_CERP, MAQUINA, DT_IMPORTACAO, "
                   "HR_IMPORTACAO) VALUES (:ID_CERP, :MAQUINA, :DT, :HR) "
                   "MATCHING (ID_CERP)"_s.arg(QLatin1StringView(db::kClaimTable)));
        claim.cutLongTexts(true); // a long workstation name never stands in the way
        claim.bindAll({{u"ID_CERP"_s, idCerp},
                       {u"MAQUINA"_s, maquina},
                       {u"DT"_s, now.date()},
                       {u"HR"_s, now.time()}});
        claim.execute();
    } catch (const db::Error& e) {
        if (heldElsewhere(e))
            return false;
        throw;
    }
    return true;
}

bool ImportadoEmOutraEstacao(db::PreparedStatements& pedido, const QString& idCerp,
                             const QString& maquina, const QDateTime& listadoEm) {
    if (!listadoEm.isValid())
        return false;
    db::Statement& select = pedido(
        u"SELECT MAQUINA, DT_IMPORTACAO, HR_IMPORTACAO FROM %1 WHERE ID_CERP = :ID_CERP"_s.arg(
            QLatin1StringView(db::kClaimTable)));
    select.bind(u"ID_CERP"_s, idCerp);
    select.execute();
    const bool found = select.next();
    const QString por = found ? select.value(0).toString() : QString();
    const QDateTime em =
        found ? QDateTime(select.value(1).toDate(), select.value(2).toTime()) : QDateTime();
    // The values are copied out before the cursor closes, and the prepared statement can then
    // serve the next order.
    select.close();
    // The stored name may have been cut to its column, so this one is cut alike; otherwise a
    // long-named workstation would take its own claim for another's. For a listing at 10:00,
    // another's claim at 10:00 or 10:05 counts and one at 09:55 does not.
    return found && por != maquina.left(db::kClaimMachineWidth) && em.isValid() && em >= listadoEm;
}

QString avisoPedidoReservado(const QString& idCerp) {
    return u"O PEDIDO %1 ESTÁ SENDO IMPORTADO EM OUTRA ESTAÇÃO DE TRABALHO; ESTA ESTAÇÃO SEGUIU "
           "COM OS DEMAIS PEDIDOS."_s.arg(idCerp);
}

QString avisoImportadosEmOutraEstacao(const QStringList& idCerps) {
    return u"OS PEDIDOS A SEGUIR FORAM IMPORTADOS EM OUTRA ESTAÇÃO DE TRABALHO DEPOIS DESTA "
           "LISTAGEM E FICARAM COMO ESTÃO, NA CENTRAL E NESTE SISTEMA:\r\r"_s +
           idCerps.join(u"\r"_s);
}

} // namespace registers
