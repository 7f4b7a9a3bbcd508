#include "registers/import_order.h"

#include "central/order_status.h"
#include "db/error.h"
#include "db/schema_toolkit.h"
#include "platform/dialogs.h"
#include "platform/marker_files.h"
#include "registers/import_claim.h"
#include "registers/import_dispatch.h"

#include <QStringList>

namespace registers {

namespace {

using namespace Qt::StringLiterals;

const QString kIdPedido = u"ID_PEDIDO"_s;
const QString kIdAto = u"ID_ATO"_s;
const QString kIdCerp = u"ID_CERP"_s;
const QString kAtoGratuito = u"ATO_GRATUITO"_s;

// The stored order (ePedidos): its row when the order is known by its ID_CERP, else a new row
// with the next ID_PEDIDO.
struct StoredOrder {
    db::Dataset row;
    bool known = false;
};

StoredOrder findOrder(db::PreparedStatements& transaction, const QString& idCerp,
                      OrderNumbers& numeros) {
    db::Statement& select = transaction(u"SELECT * FROM PEDIDOS WHERE ID_CERP=:ID_CERP"_s);
    select.bind(kIdCerp, idCerp);
    select.execute();
    StoredOrder order{db::Dataset::fromStatement(select)};
    select.close();
    order.known = order.row.first();
    if (!order.known) {
        order.row.append();
        order.row.setField(kIdPedido, numeros.next());
    }
    return order;
}

// Every column but ID_PEDIDO comes from the listing column of the same name: databases brought up
// from older versions do not all hold PEDIDOS's columns in the same order. The listing carries no
// act: a stored ID_ATO stays, so an order whose act already exists keeps its link to it. An order
// once stored free stays free, whatever status it is listed in later.
void copyListed(const db::Dataset& mPedidos, int listed, db::Dataset& stored, bool known) {
    const bool storedFree = known && stored.field(kAtoGratuito).toString() == u"S"_s;
    for (const QString& column : stored.columns()) {
        if (column == kIdPedido)
            continue;
        const int from = mPedidos.columnIndex(column);
        if (from < 0)
            throw db::Error(
                QStringLiteral("A LISTA DE PEDIDOS NÃO TEM O CAMPO %1 DE PEDIDOS.").arg(column));
        const QVariant value = mPedidos.value(listed, from);
        if (column == kIdAto && value.isNull())
            continue;
        if (column == kAtoGratuito && storedFree)
            continue;
        stored.setField(column, value);
    }
}

// Writes the whole row; a text longer than its column goes in cut and is recorded.
void storeOrder(db::PreparedStatements& transaction, const StoredOrder& order,
                std::vector<db::TextCut>& cuts) {
    QStringList names;
    QVariantMap params;
    for (const auto& column : order.row.columns()) {
        names << column;
        params.insert(column, order.row.field(column));
    }
    QString sql;
    if (order.known) {
        QStringList assignments;
        for (const auto& name : names.mid(1))
            assignments << u"%1=:%1"_s.arg(name);
        sql = u"UPDATE PEDIDOS SET %1 WHERE ID_PEDIDO=:ID_PEDIDO"_s.arg(assignments.join(u", "_s));
    } else {
        sql = u"INSERT INTO PEDIDOS (%1) VALUES (:%2)"_s.arg(names.join(u", "_s),
                                                             names.join(u", :"_s));
    }
    db::Statement& statement = transaction(sql);
    statement.cutLongTexts(true);
    statement.bindAll(params);
    statement.execute();
    for (auto& cut : statement.takeTextCuts()) {
        cut.parameter = u"PEDIDOS."_s + cut.parameter;
        cuts.push_back(std::move(cut));
    }
}

void storeOutcome(db::PreparedStatements& transaction, const db::Dataset& stored,
                  const QString& status) {
    db::Statement& update =
        transaction(u"UPDATE PEDIDOS SET ID_ATO=:ID_ATO, "
                    "DS_PD_STATUS_PEDIDO_EXT=:STATUS WHERE ID_PEDIDO=:ID_PEDIDO"_s);
    update.bind(kIdAto, stored.field(kIdAto));
    update.bind(u"STATUS"_s, status);
    update.bind(kIdPedido, stored.field(kIdPedido));
    update.execute();
}

// With the support marker file on this machine the clerk decides whether the central is told.
bool shouldMarkStatus() {
    if (!platform::markerExists(platform::kMarkerSupportLogin))
        return true;
    platform::TGeral::Processando(false);
    return platform::TGeral::Pergunta(kMarkStatusQuestion);
}

// The moment the listed row was filled from the central's answer.
QDateTime listedAt(const db::Dataset& rows, int row) {
    const QDate date = rows.value(row, u"DT_SINCRONIA"_s).toDate();
    return date.isValid() ? QDateTime(date, rows.value(row, u"HR_SINCRONIA"_s).toTime())
                          : QDateTime();
}

} // namespace

bool pedidoGravado(db::PreparedStatements& pedido, const QString& idCerp) {
    return db::scalar(pedido, u"SELECT FIRST 1 1 FROM PEDIDOS WHERE ID_CERP = :ID_CERP"_s,
                      {{u"ID_CERP"_s, idCerp}})
        .has_value();
}

Outcome importOrder(const PedidoDaExecucao& order, const OrderRun& run, db::RunTransaction& pedidos,
                    std::vector<OrderTextCut>& runCuts) {
    const QString idCerp = order.rows.value(order.row, kIdCerp).toString();
    db::RunTransaction::Unit unit(pedidos);
    db::PreparedStatements& pedido = unit.statements();
    // An order left to another workstation changes nothing here: its unit is undone.
    if (ImportadoEmOutraEstacao(pedido, idCerp, run.vMaquina, listedAt(order.rows, order.row)))
        return Outcome::TakenSinceListing;
    if (order.somenteNovo && pedidoGravado(pedido, idCerp))
        return Outcome::TakenSinceListing;
    if (!ReservarPedido(pedido, idCerp, run.vMaquina))
        return Outcome::HeldElsewhere;
    auto stored = findOrder(pedido, idCerp, run.numeros);
    copyListed(order.rows, order.row, stored.row, stored.known);
    std::vector<db::TextCut> cuts;
    // Stored before its act is written, so that an order PEDIDOS refuses never reaches a register.
    storeOrder(pedido, stored, cuts);
    run.context.cuts.clear();
    const auto* kind = findImportKind(stored.row.field(u"DS_PD_TIPO_ATO_EXT"_s).toString());
    if (kind != nullptr && preconditionHolds(*kind, run.settings))
        kind->import(run.context, stored.row, false);
    if (order.avisarCentral && shouldMarkStatus()) {
        run.account.SetSecurityHeader(run.service);
        run.service.marcarStatus(
            {.id_cerp = idCerp, .ds_status = central::kStatusEmExecucaoCartorio.toString()});
    }
    storeOutcome(pedido, stored.row,
                 order.status.isEmpty() ? central::kStatusEmExecucaoCartorio.toString()
                                        : order.status);
    for (const auto& entrada : order.entradas)
        FecharEntrada(pedido, entrada);
    unit.commit();
    juntarCortes(idCerp, cuts, runCuts);
    juntarCortes(idCerp, run.context.cuts, runCuts);
    return Outcome::Imported;
}

} // namespace registers
