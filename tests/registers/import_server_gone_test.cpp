// The office's Firebird server going away, or the workstation's local connection dropped, in the
// middle of an import run: the run stops with its clear error naming the order at hand, every order
// committed before is whole, the order at hand left nothing half-written, and the next run by dates
// (which no longer lists an order the central was told of) completes it: every order once, with
// its row, its act, its fee lines and its central status in agreement, free orders free.
#include "central/order_status.h"
#include "office_kinds.h"
#include "server_office.h"
#include "testkit/private_server.h"
#include "testkit/recording_central.h"
#include "worker/station.h"

#include <gtest/gtest.h>

#include <QSet>

#include <map>
#include <memory>

namespace {

using namespace Qt::StringLiterals;
using workstation_test::Station;

using office_kinds::Kind;
using office_kinds::kKinds;

constexpr int kOrders = 10; // every kind twice, by turns; the second time free of charge
const Kind& kindOf(int order) {
    return kKinds[static_cast<std::size_t>(order) % std::size(kKinds)];
}

QString cerpOf(int order) {
    return u"7c0d5e1f-0000-4000-8000-%1"_s.arg(order, 12, 10, QChar(u'0'));
}

bool freeOrder(int order) {
    return order >= static_cast<int>(std::size(kKinds));
}

int feesOf(int order) {
    return freeOrder(order) ? kindOf(order).freeFees : 1;
}

QString listedStatus(int order) {
    return freeOrder(order) ? u"ATO GRATUITO"_s : u"PAGAMENTO REALIZADO"_s;
}

// What goes: the server, or the workstation's attachment to the local database (deleted through
// MON$ATTACHMENTS, as a dropped connection).
enum class Fault { ServerKilled, ConnectionDropped };

// When: while the central is told of an order (its act written, its local transaction still open)
// or just after an order was committed.
enum class When { TellingTheCentral, BetweenOrders };

struct Case {
    const char* name;
    Fault fault;
    When when;
    int order; // the order at hand, or the last committed one
};
const Case kCases[] = {
    {"ServerKilledWhileTheCentralIsToldOfTheFirstOrder", Fault::ServerKilled,
     When::TellingTheCentral, 0},
    {"ServerKilledWhileTheCentralIsToldOfAnRtdOrder", Fault::ServerKilled, When::TellingTheCentral,
     3},
    {"ServerKilledWhileTheCentralIsToldOfAFreeProtestOrder", Fault::ServerKilled,
     When::TellingTheCentral, 7},
    {"ServerKilledWhileTheCentralIsToldOfTheLastOrder", Fault::ServerKilled,
     When::TellingTheCentral, 9},
    {"ServerKilledBetweenTwoOrders", Fault::ServerKilled, When::BetweenOrders, 5},
    {"ConnectionDroppedWhileTheCentralIsToldOfANotaryOrder", Fault::ConnectionDropped,
     When::TellingTheCentral, 1},
    {"ConnectionDroppedWhileTheCentralIsToldOfAFreeRgiOrder", Fault::ConnectionDropped,
     When::TellingTheCentral, 5},
    {"ConnectionDroppedWhileTheCentralIsToldOfAPjOrder", Fault::ConnectionDropped,
     When::TellingTheCentral, 4},
    {"ConnectionDroppedBetweenTwoOrders", Fault::ConnectionDropped, When::BetweenOrders, 2},
};

class ServerGone : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        if (const QString reason = testkit::PrivateServer::unavailable(); !reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        server_ = std::make_unique<testkit::PrivateServer>();
        server_->start();
        server_office::createOffice(server_->account(), folder());
    }

    QDir folder() const { return QDir(dir_.path()); }

    // The orders the central lists by dates, the other way round so that no order meets the
    // numbers it had before: those it was not told of.
    std::vector<Station::Listed> listing(bool reversed) const {
        std::vector<Station::Listed> orders;
        for (int i = 0; i < kOrders; ++i) {
            const int order = reversed ? kOrders - 1 - i : i;
            if (!told_.contains(cerpOf(order)))
                orders.push_back({QString::fromUtf8(kindOf(order).kind),
                                  cerpOf(order),
                                  {},
                                  listedStatus(order)});
        }
        return orders;
    }

    // The central's answer for one CERP, as it stands.
    std::optional<Station::Listed> atTheCentral(const QString& idCerp) const {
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

    void fail(Fault fault) {
        if (fault == Fault::ServerKilled) {
            server_->kill();
            return;
        }
        reader(u"local.fdb"_s)
            .execute(u"DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                     "AND MON$SYSTEM_FLAG = 0"_s);
    }

    db::Connection& reader(const QString& file) {
        auto& connection = readers_[file];
        if (!connection) {
            connection = std::make_unique<db::Connection>(
                workstation_test::officeParams(server_->account(), folder(), file));
            connection->connect();
        }
        return *connection;
    }

    db::Dataset rows(const char* file, const QString& sql, const QVariantMap& params) {
        db::Transaction read(reader(QString::fromLatin1(file)));
        db::Statement statement(read, sql);
        statement.bindAll(params);
        statement.execute();
        auto found = db::Dataset::fromStatement(statement);
        read.commit();
        return found;
    }

    // The order's stored row, act and fee lines, as found after the server came back.
    struct Found {
        db::Dataset pedido;
        bool claimed = false;
        db::Dataset acts;
        int fees = 0; // the fee lines of its act, when it has exactly one
    };
    Found find(int order) {
        const Kind& kind = kindOf(order);
        const QVariantMap cerp{{u"C"_s, cerpOf(order)}};
        Found found;
        found.pedido = rows("local.fdb", u"SELECT * FROM PEDIDOS WHERE ID_CERP = :C"_s, cerp);
        found.claimed =
            rows("local.fdb", u"SELECT ID_CERP FROM IMPORTACOES WHERE ID_CERP = :C"_s, cerp)
                .rowCount() > 0;
        found.acts =
            rows(kind.file,
                 u"SELECT * FROM %1 WHERE ID_CERP = :C"_s.arg(QLatin1StringView(kind.table)), cerp);
        if (kind.fees != nullptr && found.acts.rowCount() == 1) {
            found.acts.first();
            found.fees =
                rows(kind.file,
                     u"SELECT * FROM %1 WHERE ID_ATO = :A"_s.arg(QLatin1StringView(kind.fees)),
                     {{u"A"_s, found.acts.field(QString::fromLatin1(kind.idColumn))}})
                    .rowCount();
        }
        return found;
    }

    // Stored, claimed, with one act whole and linked to it, marked as being carried out.
    void expectWhole(int order) {
        SCOPED_TRACE(cerpOf(order).toStdString());
        const Kind& kind = kindOf(order);
        Found found = find(order);
        ASSERT_EQ(found.pedido.rowCount(), 1);
        ASSERT_EQ(found.acts.rowCount(), 1);
        EXPECT_TRUE(found.claimed);
        found.pedido.first();
        found.acts.first();
        EXPECT_EQ(found.pedido.field(u"ATO_GRATUITO"_s).toString(),
                  freeOrder(order) ? u"S"_s : u"N"_s);
        EXPECT_EQ(found.pedido.field(u"DS_PD_STATUS_PEDIDO_EXT"_s).toString(),
                  central::kStatusEmExecucaoCartorio.toString());
        // The act names the order's stored row, also when an earlier run wrote it under a number
        // that run never committed.
        EXPECT_EQ(found.acts.field(u"ID_PEDIDO"_s).toLongLong(),
                  found.pedido.field(u"ID_PEDIDO"_s).toLongLong());
        if (kind.idColumn != nullptr) {
            EXPECT_EQ(found.pedido.field(u"ID_ATO"_s).toLongLong(),
                      found.acts.field(QString::fromLatin1(kind.idColumn)).toLongLong());
            EXPECT_EQ(found.fees, feesOf(order));
        }
    }

    // Nothing of the order in the local database, and its act either absent or whole.
    void expectNothingHalfWritten(int order) {
        SCOPED_TRACE(cerpOf(order).toStdString());
        const Found found = find(order);
        EXPECT_EQ(found.pedido.rowCount(), 0);
        EXPECT_FALSE(found.claimed);
        EXPECT_LE(found.acts.rowCount(), 1);
        if (found.acts.rowCount() == 1 && kindOf(order).fees != nullptr) {
            EXPECT_EQ(found.fees, feesOf(order));
        }
    }

    testkit::TempDir dir_;
    std::unique_ptr<testkit::PrivateServer> server_;
    std::map<QString, std::unique_ptr<db::Connection>> readers_;
    QSet<QString> told_; // the orders the central was told of
};

TEST_P(ServerGone, NoOrderIsLostOrImportedTwice) {
    const Case& c = GetParam();
    int telling = 0;
    {
        Station station(server_->account(), folder(), u"ESTACAO-1"_s);
        testkit::RecordingCentral central;
        central.duringCall = [&](const testkit::CentralCall& call) {
            if (call.operation != u"marcarStatus"_s)
                return;
            told_.insert(call.arguments.front());
            if (c.when == When::TellingTheCentral && telling++ == c.order)
                fail(c.fault);
        };
        const auto run = station.importarLista(listing(false), central, [&](int listed) {
            if (c.when == When::BetweenOrders && listed == c.order)
                fail(c.fault);
        });
        EXPECT_EQ(server_->running(), c.fault != Fault::ServerKilled);
        EXPECT_FALSE(run.imported);
        ASSERT_EQ(run.messages.size(), 1) << run.messages.join(u" / "_s).toStdString();
        const int atHand = c.when == When::TellingTheCentral ? c.order : c.order + 1;
        EXPECT_TRUE(run.messages.front().startsWith(
            registers::avisoImportacaoInterrompida(cerpOf(atHand), {})))
            << run.messages.front().toStdString();
    } // the clerk closes the program, its attachments already dead

    if (!server_->running())
        server_->start();
    readers_.clear();
    const int committed = c.when == When::TellingTheCentral ? c.order : c.order + 1;
    for (int order = 0; order < committed; ++order)
        expectWhole(order);
    for (int order = committed; order < kOrders; ++order)
        expectNothingHalfWritten(order);

    // The next run by dates completes the order the central was told of and imports the rest.
    Station again(server_->account(), folder(), u"ESTACAO-1"_s);
    testkit::RecordingCentral central;
    const auto relisted = listing(true);
    const auto run = again.importarLista(
        relisted, central, {}, [this](const QString& cerp) { return atTheCentral(cerp); });
    EXPECT_TRUE(run.imported) << run.messages.join(u" / "_s).toStdString();
    QStringList expected;
    if (c.when == When::TellingTheCentral)
        expected << registers::avisoPedidosConcluidos({cerpOf(c.order)});
    if (!relisted.empty()) // with the last order told the central lists none
        expected << u"IMPORTAÇÃO CONCLUÍDA COM SUCESSO!"_s;
    EXPECT_EQ(run.messages, expected);
    // The central, already told, is not told again.
    for (const auto& call : central.calls(u"marcarStatus"_s))
        EXPECT_NE(call.arguments.front(), cerpOf(c.order));
    for (int order = 0; order < kOrders; ++order)
        expectWhole(order);
    EXPECT_EQ(rows("local.fdb", u"SELECT * FROM DIARIO_IMPORTACAO"_s, {}).rowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Import, ServerGone, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
