#include "registers/import_dispatch.h"

#include "central/order_status.h"
#include "db/error.h"
#include "db/schema_toolkit.h"
#include "platform/dialogs.h"
#include "platform/marker_files.h"
#include "platform/text_error.h"

#include <QStringList>

namespace registers {

namespace {

const QString kIdPedido = QStringLiteral("ID_PEDIDO");
const QString kIdAto = QStringLiteral("ID_ATO");
const QString kIdCerp = QStringLiteral("ID_CERP");

// The stored order (ePedidos): its row when the order is known by its ID_CERP, else a new row
// with the next ID_PEDIDO.
struct StoredOrder {
    db::Dataset row;
    bool known = false;
};

StoredOrder findOrder(db::Transaction& transaction, const QString& idCerp) {
    db::Statement select(transaction,
                         QStringLiteral("SELECT * FROM PEDIDOS WHERE ID_CERP=:ID_CERP"));
    select.bind(kIdCerp, idCerp);
    select.execute();
    StoredOrder order{db::Dataset::fromStatement(select)};
    order.known = order.row.first();
    if (!order.known) {
        order.row.append();
        order.row.setField(kIdPedido, TGeral::ProximoId(kIdPedido, transaction.connection()));
    }
    return order;
}

// Every column but the first (ID_PEDIDO) comes from the listing, by position. The listing carries
// no act: a stored ID_ATO stays, so an order whose act already exists keeps its link to it.
void copyListed(const db::Dataset& mPedidos, int listed, db::Dataset& stored) {
    const auto& columns = stored.columns();
    const int idAto = stored.columnIndex(kIdAto);
    if (mPedidos.columns().size() != columns.size())
        throw db::Error(QStringLiteral("A LISTA DE PEDIDOS TEM %1 CAMPOS; PEDIDOS TEM %2.")
                            .arg(mPedidos.columns().size())
                            .arg(columns.size()));
    for (int column = 1; column < columns.size(); ++column) {
        const QVariant value = mPedidos.value(listed, column);
        if (column == idAto && value.isNull())
            continue;
        stored.setField(columns.at(column), value);
    }
}

// Writes the whole row; an over-long or unfit value is reported with the order it belongs to
// (the database names the field).
void storeOrder(db::Transaction& transaction, db::Dataset& stored, bool known,
                const QString& idCerp) {
    QStringList names;
    QVariantMap params;
    for (const auto& column : stored.columns()) {
        names << column;
        params.insert(column, stored.field(column));
    }
    QString sql;
    if (known) {
        QStringList assignments;
        for (const auto& name : names.mid(1))
            assignments << QStringLiteral("%1=:%1").arg(name);
        sql = QStringLiteral("UPDATE PEDIDOS SET %1 WHERE ID_PEDIDO=:ID_PEDIDO")
                  .arg(assignments.join(QStringLiteral(", ")));
    } else {
        sql = QStringLiteral("INSERT INTO PEDIDOS (%1) VALUES (:%2)")
                  .arg(names.join(QStringLiteral(", ")), names.join(QStringLiteral(", :")));
    }
    try {
        db::Statement statement(transaction, sql);
        statement.bindAll(params);
        statement.execute();
    } catch (const db::Error& e) {
        throw db::Error(QStringLiteral("PEDIDO %1: %2").arg(idCerp, e.text()), e.iscCode(),
                        e.sqlState());
    }
}

void storeOutcome(db::Transaction& transaction, const db::Dataset& stored) {
    db::Statement update(transaction, QStringLiteral("UPDATE PEDIDOS SET ID_ATO=:ID_ATO, "
                                                     "DS_PD_STATUS_PEDIDO_EXT=:STATUS WHERE "
                                                     "ID_PEDIDO=:ID_PEDIDO"));
    update.bind(kIdAto, stored.field(kIdAto));
    update.bind(QStringLiteral("STATUS"), central::kStatusEmExecucaoCartorio.toString());
    update.bind(kIdPedido, stored.field(kIdPedido));
    update.execute();
}

// With the support marker file on this machine the clerk decides whether the central is told.
bool shouldMarkStatus() {
    if (!platform::markerExists(platform::kMarkerSupportLogin))
        return true;
    TGeral::Processando(false);
    return TGeral::Pergunta(QStringLiteral("MARCAR STATUS"));
}

void importOrder(const db::Dataset& mPedidos, int listed, db::Transaction& transaction,
                 const DispatchInput& input) {
    const QString idCerp = mPedidos.value(listed, kIdCerp).toString();
    auto [stored, known] = findOrder(transaction, idCerp);
    copyListed(mPedidos, listed, stored);
    // Stored before its act is written, so that a value PEDIDOS cannot hold stops the run before
    // anything reaches a register system.
    storeOrder(transaction, stored, known, idCerp);
    const auto* kind =
        findImportKind(stored.field(QStringLiteral("DS_PD_TIPO_ATO_EXT")).toString());
    if (kind != nullptr && preconditionHolds(*kind, input.settings))
        kind->import(input.context, stored, false);
    if (shouldMarkStatus())
        input.marcarStatus(stored.field(kIdCerp).toString(),
                           central::kStatusEmExecucaoCartorio.toString());
    storeOutcome(transaction, stored);
}

} // namespace

bool ImportarPedidos(db::Dataset& mPedidos, const DispatchInput& input) {
    const int count = mPedidos.rowCount();
    if (count == 0)
        return false;
    const int remembered = mPedidos.current();
    db::Transaction transaction(input.local, false);
    auto fail = [&](const QString& text) {
        transaction.rollback();
        mPedidos.setCurrent(remembered);
        TGeral::Processando(false);
        TGeral::Aviso(QStringLiteral("NÃO FOI POSSÍVEL CONCLUIR A IMPORTAÇÃO!\r\rERRO: ") + text);
        return false;
    };
    try {
        transaction.start();
        for (int listed = 0; listed < count; ++listed) {
            TGeral::ProcessarMensagens();
            TGeral::Processando(true,
                                QStringLiteral("Importando: %1/%2").arg(listed + 1).arg(count));
            if (mPedidos.value(listed, kIdCerp).toString().trimmed().isEmpty())
                continue;
            importOrder(mPedidos, listed, transaction, input);
            if (input.orderHandled)
                input.orderHandled(listed);
        }
        transaction.commit();
    } catch (const db::Error& e) {
        return fail(e.text());
    } catch (const platform::TextError& e) {
        return fail(e.text());
    }
    mPedidos.clear();
    mPedidos.setCurrent(remembered);
    TGeral::Processando(false);
    TGeral::Aviso(QStringLiteral("IMPORTAÇÃO CONCLUÍDA COM SUCESSO!"));
    return true;
}

} // namespace registers
