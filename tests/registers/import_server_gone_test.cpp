// The office's Firebird server going away, or the workstation's local connection dropped, in the
// middle of an import run: the run stops with its clear error naming the order at hand, every order
// committed before is whole, the order at hand left nothing half-written, and the next run by dates
// (which no longer lists an order the central was told of) completes it: every order once, with
// its row, its act, its fee lines and its central status in agreement, free orders free.
#include "interrupted_import.h"
#include "registers/import_dispatch.h"
#include "testkit/private_server.h"
#include "testkit/recording_central.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;
using namespace interrupted_import;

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

class ServerGone : public Office, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        if (const QString reason = testkit::PrivateServer::unavailable(); !reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        server_ = std::make_unique<testkit::PrivateServer>();
        server_->start();
        createOffice(server_->account());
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

    std::unique_ptr<testkit::PrivateServer> server_;
};

TEST_P(ServerGone, NoOrderIsLostOrImportedTwice) {
    const Case& c = GetParam();
    int telling = 0;
    {
        Station station(account(), folder(), u"ESTACAO-1"_s);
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
    dropReaders();
    const int committed = c.when == When::TellingTheCentral ? c.order : c.order + 1;
    for (int order = 0; order < committed; ++order)
        expectWhole(order);
    for (int order = committed; order < kOrders; ++order)
        expectNothingHalfWritten(order);
    expectTheNextRunCompletes(u"ESTACAO-1"_s, committed, c.when == When::TellingTheCentral);
}

INSTANTIATE_TEST_SUITE_P(Import, ServerGone, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
