/*
 * Sets up ten orders in an office's databases and checks what an interrupted import and the run
 * after it leave there. The order number is the single key: kind, CERP, listed status and expected
 * fee lines are computed from it. The set told_, which the tests fill, decides which orders the
 * central lists and what status it answers. The checks read the databases through the test's own
 * attachments, gather one order's rows with find() and compare them. createOffice() has to run
 * first, because account() dereferences the optional it fills.
 */
#include "interrupted_import.h"

#include "central/order_status.h"
#include "registers/import_completion.h"
#include "server_office.h"

namespace interrupted_import {

using namespace Qt::StringLiterals;
using office_kinds::Kind;
using office_kinds::kKinds;

// The kinds follow one another in table order and then start again: order 7 is 7 % 5 = 2, the
// PROTESTO entry.
const Kind& kindOf(int order) {
    return kKinds[static_cast<std::size_t>(order) % std::size(kKinds)];
}

// The number is padded to twelve decimal digits, so order 7 ends in 000000000007 and no two orders
// share a CERP.
QString cerpOf(int order) {
    return u"7c0d5e1f-0000-4000-8000-%1"_s.arg(order, 12, 10, QChar(u'0'));
}

// The first turn through the five kinds is paid (orders 0 to 4), the second free (5 to 9).
bool freeOrder(int order) {
    return order >= static_cast<int>(std::size(kKinds));
}

namespace {

// A paid act has one fee line, a free one what its kind says: order 5 (IMÓVEIS) expects 1, order 6
// (NOTAS) expects 0. The figure has meaning only for kinds with a fee table.
int feesOf(int order) {
    return freeOrder(order) ? kindOf(order).freeFees : 1;
}

QString listedStatus(int order) {
    return freeOrder(order) ? u"ATO GRATUITO"_s : u"PAGAMENTO REALIZADO"_s;
}

} // namespace

void Office::createOffice(const testkit::ServerAccount& account) {
    account_ = account;
    server_office::createOffice(account, folder());
}

std::vector<Station::Listed> Office::listing(bool reversed) const {
    std::vector<Station::Listed> orders;
    for (int i = 0; i < kOrders; ++i) {
        const int order = reversed ? kOrders - 1 - i : i;
        if (!told_.contains(cerpOf(order)))
            orders.push_back(
                {QString::fromUtf8(kindOf(order).kind), cerpOf(order), {}, listedStatus(order)});
    }
    return orders;
}

// Unlike listing(), this also answers for an order already told, with the status of an order being
// carried out. A CERP outside the ten gives no answer.
std::optional<Station::Listed> Office::atTheCentral(const QString& idCerp) const {
    for (int order = 0; order < kOrders; ++order)
        if (cerpOf(order) == idCerp)
            return Station::Listed{QString::fromUtf8(kindOf(order).kind),
                                   idCerp,
                                   {},
                                   told_.contains(idCerp)
                                       ? central::kStatusEmExecucaoCartorio.toString()
                                       : listedStatus(order)};
    return std::nullopt;
}

db::Connection& Office::reader(const QString& file) {
    // The first use of a file inserts an empty pointer, which is how a database not yet attached
    // is recognised. After dropReaders() the next call attaches anew.
    auto& connection = readers_[file];
    if (!connection) {
        connection = std::make_unique<db::Connection>(
            workstation_test::officeParams(account(), folder(), file));
        connection->connect();
    }
    return *connection;
}

db::Dataset Office::rows(const char* file, const QString& sql, const QVariantMap& params) {
    // Each call has a transaction of its own, so a query repeated in a polling loop sees the
    // present state; Firebird's monitoring tables keep one snapshot for a whole transaction. The
    // rows are taken into the dataset before the commit ends the cursor.
    db::Transaction read(reader(QString::fromLatin1(file)));
    db::Statement statement(read, sql);
    statement.bindAll(params);
    statement.execute();
    auto found = db::Dataset::fromStatement(statement);
    read.commit();
    return found;
}

Office::Found Office::find(int order) {
    const Kind& kind = kindOf(order);
    const QVariantMap cerp{{u"C"_s, cerpOf(order)}};
    Found found;
    found.pedido = rows("local.fdb", u"SELECT * FROM PEDIDOS WHERE ID_CERP = :C"_s, cerp);
    found.claimed = rows("local.fdb", u"SELECT ID_CERP FROM IMPORTACOES WHERE ID_CERP = :C"_s, cerp)
                        .rowCount() > 0;
    found.acts =
        rows(kind.file, u"SELECT * FROM %1 WHERE ID_CERP = :C"_s.arg(QLatin1StringView(kind.table)),
             cerp);
    // Fee lines are looked up only when there is exactly one act to take the id from; otherwise
    // the count stays 0, so callers check the number of acts first. In kKinds a kind with a fee
    // table also has an idColumn, which the query below relies on.
    if (kind.fees != nullptr && found.acts.rowCount() == 1) {
        found.acts.first();
        found.fees = rows(kind.file,
                          u"SELECT * FROM %1 WHERE ID_ATO = :A"_s.arg(QLatin1StringView(kind.fees)),
                          {{u"A"_s, found.acts.field(QString::fromLatin1(kind.idColumn))}})
                         .rowCount();
    }
    return found;
}

void Office::expectWhole(int order) {
    SCOPED_TRACE(cerpOf(order).toStdString());
    const Kind& kind = kindOf(order);
    Found found = find(order);
    // These two assertions leave the function before first() and field() could meet an empty
    // dataset. They end only this call, so a caller's loop still goes on to the next order.
    ASSERT_EQ(found.pedido.rowCount(), 1);
    ASSERT_EQ(found.acts.rowCount(), 1);
    EXPECT_TRUE(found.claimed);
    found.pedido.first();
    found.acts.first();
    EXPECT_EQ(found.pedido.field(u"ATO_GRATUITO"_s).toString(), freeOrder(order) ? u"S"_s : u"N"_s);
    EXPECT_EQ(found.pedido.field(u"DS_PD_STATUS_PEDIDO_EXT"_s).toString(),
              central::kStatusEmExecucaoCartorio.toString());
    // The act names the order's stored row, also when an earlier run wrote it under a number
    // that run never committed.
    EXPECT_EQ(found.acts.field(u"ID_PEDIDO"_s).toLongLong(),
              found.pedido.field(u"ID_PEDIDO"_s).toLongLong());
    // The two kinds kept in gerencial.fdb have no idColumn; for them ID_PEDIDO, compared above, is
    // the only link checked.
    if (kind.idColumn != nullptr) {
        EXPECT_EQ(found.pedido.field(u"ID_ATO"_s).toLongLong(),
                  found.acts.field(QString::fromLatin1(kind.idColumn)).toLongLong());
        EXPECT_EQ(found.fees, feesOf(order));
    }
}

void Office::expectNothingHalfWritten(int order) {
    SCOPED_TRACE(cerpOf(order).toStdString());
    const Found found = find(order);
    EXPECT_EQ(found.pedido.rowCount(), 0);
    EXPECT_FALSE(found.claimed);
    // An act without its local row is allowed here, since the act is committed in its register's
    // database before the order is committed locally. If it exists it must already have its fee
    // lines: a free IMÓVEIS act with none fails.
    EXPECT_LE(found.acts.rowCount(), 1);
    if (found.acts.rowCount() == 1 && kindOf(order).fees != nullptr) {
        EXPECT_EQ(found.fees, feesOf(order));
    }
}

void Office::expectTheNextRunCompletes(const QString& maquina, int atHand, bool completed) {
    const bool wasTold = told_.contains(cerpOf(atHand));
    Station again(account(), folder(), maquina);
    testkit::RecordingCentral central;
    // The reversed list starts at order 9. An order already told is missing from it, yet the
    // lookup passed to the run still answers for it with its new status.
    const auto relisted = listing(true);
    const auto run = again.importarLista(
        relisted, central, {}, [this](const QString& cerp) { return atTheCentral(cerp); });
    EXPECT_TRUE(run.imported) << run.messages.join(u" / "_s).toStdString();
    QStringList expected;
    if (completed)
        expected << registers::avisoPedidosConcluidos({cerpOf(atHand)});
    if (!relisted.empty()) // with the last order told the central lists none
        expected << u"IMPORTAÇÃO CONCLUÍDA COM SUCESSO!"_s;
    EXPECT_EQ(run.messages, expected);
    // The telling is counted over both runs: if the interrupted run told the central, this one
    // must not repeat it, otherwise it must tell it once.
    int tellings = 0;
    for (const auto& call : central.calls(u"marcarStatus"_s))
        tellings += call.arguments.front() == cerpOf(atHand) ? 1 : 0;
    EXPECT_EQ(tellings, wasTold ? 0 : 1);
    for (int order = 0; order < kOrders; ++order)
        expectWhole(order);
    // A row left in the journal would mean that the run ended with an order still open in it.
    EXPECT_EQ(rows("local.fdb", u"SELECT * FROM DIARIO_IMPORTACAO"_s, {}).rowCount(), 0);
}

} // namespace interrupted_import
