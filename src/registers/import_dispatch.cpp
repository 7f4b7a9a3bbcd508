#include "registers/import_dispatch.h"

#include "central/order_status.h"
#include "db/error.h"
#include "db/schema_toolkit.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/marker_files.h"
#include "registers/cut_report.h"
#include "registers/import_claim.h"

#include <QDateTime>
#include <QStringList>

#include <vector>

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

StoredOrder findOrder(db::PreparedStatements& transaction, const QString& idCerp) {
    db::Statement& select = transaction(u"SELECT * FROM PEDIDOS WHERE ID_CERP=:ID_CERP"_s);
    select.bind(kIdCerp, idCerp);
    select.execute();
    StoredOrder order{db::Dataset::fromStatement(select)};
    select.close();
    order.known = order.row.first();
    if (!order.known) {
        order.row.append();
        // Drawn and committed on its own: the act written in its register names this number
        // before the order commits, and a number drawn inside the order's transaction can come
        // back after the server fails, so that another order would take that act for its own.
        order.row.setField(kIdPedido,
                           TGeral::ProximoId(kIdPedido, transaction.transaction().connection()));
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

void storeOutcome(db::PreparedStatements& transaction, const db::Dataset& stored) {
    db::Statement& update =
        transaction(u"UPDATE PEDIDOS SET ID_ATO=:ID_ATO, "
                    "DS_PD_STATUS_PEDIDO_EXT=:STATUS WHERE ID_PEDIDO=:ID_PEDIDO"_s);
    update.bind(kIdAto, stored.field(kIdAto));
    update.bind(u"STATUS"_s, central::kStatusEmExecucaoCartorio.toString());
    update.bind(kIdPedido, stored.field(kIdPedido));
    update.execute();
}

// With the support marker file on this machine the clerk decides whether the central is told.
bool shouldMarkStatus() {
    if (!platform::markerExists(platform::kMarkerSupportLogin))
        return true;
    TGeral::Processando(false);
    return TGeral::Pergunta(u"MARCAR STATUS"_s);
}

// What a run leaves to tell the clerk at its end.
struct RunReport {
    std::vector<int> done;  // positions in the list: imported, or passed over for a blank CERP
    QStringList leftOut;    // one warning per order left out
    QStringList heldHere;   // one notice per order another workstation was importing
    QStringList takenSince; // the orders another workstation imported since the listing
    std::vector<CorteDeTexto> cuts;
};

// What became of one listed order.
enum class Outcome { Imported, HeldElsewhere, TakenSinceListing };

// The moment the listed row was filled from the central's answer.
QDateTime listedAt(const db::Dataset& mPedidos, int listed) {
    const QDate date = mPedidos.value(listed, u"DT_SINCRONIA"_s).toDate();
    return date.isValid() ? QDateTime(date, mPedidos.value(listed, u"HR_SINCRONIA"_s).toTime())
                          : QDateTime();
}

// One order in its own local transaction (one unit of the run's). An order another workstation
// imported after the listing is left as it is: no status told, nothing local changed.
Outcome importOrder(const db::Dataset& mPedidos, int listed, const DispatchInput& input,
                    central::IService& service, db::RunTransaction& pedidos, RunReport& report) {
    const QString idCerp = mPedidos.value(listed, kIdCerp).toString();
    db::RunTransaction::Unit unit(pedidos);
    db::PreparedStatements& pedido = unit.statements();
    if (ImportadoEmOutraEstacao(pedido, idCerp, input.vMaquina, listedAt(mPedidos, listed)))
        return Outcome::TakenSinceListing;
    if (!ReservarPedido(pedido, idCerp, input.vMaquina))
        return Outcome::HeldElsewhere;
// The warnings of the orders left out and of the values cut.
void reportRun(const RunReport& report, const DispatchInput& input) {
    for (const auto& warning : report.heldHere + report.leftOut)
        TGeral::Aviso(warning);
    if (!report.takenSince.isEmpty())
        TGeral::Aviso(avisoImportadosEmOutraEstacao(report.takenSince));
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
    if (count == 0)
        return false;
    const int remembered = mPedidos.current();
    RunReport report;
    QString failure;
    try {
        const std::shared_ptr<central::IService> service = input.conectarCentral();
        db::RunTransaction pedidos(input.local);
        for (int listed = 0; listed < count; ++listed) {
            TGeral::ProcessarMensagens();
            TGeral::Processando(true, u"Importando: %1/%2"_s.arg(listed + 1).arg(count));
            const QString idCerp = mPedidos.value(listed, kIdCerp).toString();
            auto refused =
                [&](const QString& error) {
                    report.leftOut
                        << u"O PEDIDO %1 NÃO FOI IMPORTADO; OS DEMAIS SEGUIRAM.\r\rERRO: "_s.arg(
                               idCerp) +
                               error;
                };
            try {
                if (idCerp.trimmed().isEmpty()) {
                    report.done.push_back(listed);
                    continue;
                }
                switch (importOrder(mPedidos, listed, input, *service, pedidos, report)) {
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
                refused(e.text());
            }
        }
    } catch (const platform::Error& e) {
        failure = e.text();
    }
    input.context.cuts.clear();
    dropDone(mPedidos, report.done, remembered);
    TGeral::Processando(false);
    reportRun(report, input);
    if (!failure.isEmpty()) {
        TGeral::Aviso(u"NÃO FOI POSSÍVEL CONCLUIR A IMPORTAÇÃO!\r\rERRO: "_s + failure);
        return false;
    }
    if (!report.leftOut.isEmpty())
        return false;
    TGeral::Aviso(u"IMPORTAÇÃO CONCLUÍDA COM SUCESSO!"_s);
    return true;
}

} // namespace registers
