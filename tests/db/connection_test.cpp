/*
 * Checks how a connection is opened, counted, moved, closed and dropped, first with the embedded
 * engine and then through a server. Failing calls go through errorOf, which hands the caught error
 * back so that a test can look at its text, ISC code and SQLSTATE. The server's own wording must
 * survive in the error, since several tests look for fragments of it. Attachment counts serve as
 * the outside evidence that a connection really opened or closed. Fixtures supply db() already
 * connected, and a test that needs a second attachment builds it from db().params().
 */
#include "db/firebird.h"
#include "db/location_params.h"
#include "testkit/firebird.h"
#include "testkit/printers.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The error a call raises; fails the test when it raises none.
template <class F> db::Error errorOf(F&& call) {
    try {
        call();
    } catch (const db::Error& e) {
        return e;
    }
    // ADD_FAILURE and not FAIL, because FAIL returns without a value and this function must return
    // an Error.
    ADD_FAILURE() << "no error";
    // The empty error lets the caller go on; its own checks on text or code then fail as well.
    return db::Error(QString());
}

TEST(ConnectionParams, ConnectionStringNamesServerPortAndPath) {
    db::ConnectionParams params;
    params.database = u"/dados/SONDRELIA.FDB"_s;
    // With no server named, the string is the bare path, which selects the embedded engine.
    EXPECT_EQ(params.connectionString(), u"/dados/SONDRELIA.FDB"_s);
    params.server = u"servidor"_s;
    // 3050 is the port used when none is set. The first colon ends the server part, so the colon
    // of a Windows drive further on stays untouched.
    EXPECT_EQ(params.connectionString(), u"servidor/3050:/dados/SONDRELIA.FDB"_s);
    params.port = 3051;
    params.database = u"C:\\KELVO\\SONDRELIA.FDB"_s;
    EXPECT_EQ(params.connectionString(), u"servidor/3051:C:\\KELVO\\SONDRELIA.FDB"_s);
}

class Connections : public testkit::EmbeddedDatabaseTest {};

TEST_F(Connections, ConnectingTwiceKeepsOneAttachment) {
    EXPECT_TRUE(db().connected());
    // Connecting while connected changes nothing: a second attachment would raise the count to 2.
    db().connect();
    EXPECT_EQ(db().attachmentCount(), 1);
    db::Connection second(db().params());
    second.connect();
    EXPECT_EQ(db().attachmentCount(), 2);
    second.disconnect();
    EXPECT_FALSE(second.connected());
    EXPECT_EQ(db().attachmentCount(), 1);
}

TEST_F(Connections, ReconnectsAfterDisconnect) {
    // Both objects are made before the disconnect on purpose: the transaction must turn inactive
    // and the prepared statement must throw, rather than use handles that are gone. After the
    // reconnect the same Transaction object can be started again, while the query is prepared anew
    // by scalar.
    db::Transaction transaction(db());
    db::Statement select(transaction, u"SELECT 1 FROM RDB$DATABASE"_s);
    db().disconnect();
    EXPECT_FALSE(transaction.active());
    EXPECT_THROW(select.execute(), db::Error);
    EXPECT_THROW(db().attachmentCount(), db::Error);
    db().connect();
    transaction.start();
    EXPECT_EQ(db::scalar(transaction, u"SELECT 1 FROM RDB$DATABASE"_s), 1);
}

TEST_F(Connections, ParamsChangeOnlyWhileDisconnected) {
    // Even identical parameters are refused while connected; the state decides, not the values.
    EXPECT_THROW(db().setParams(db().params()), db::Error);
    db().disconnect();
    db().setParams(db().params());
    db().connect();
    EXPECT_TRUE(db().connected());
}

TEST_F(Connections, EngineVersionIsTheMajorNumber) {
    EXPECT_GE(db().engineMajorVersion(), 3);
}

TEST_F(Connections, MovedConnectionKeepsItsTransactions) {
    db::Transaction transaction(db());
    db::Connection moved = std::move(db());
    // A transaction refers to its connection, so the move has to redirect it to the new address.
    EXPECT_EQ(&transaction.connection(), &moved);
    EXPECT_EQ(db::scalar(transaction, u"SELECT 1 FROM RDB$DATABASE"_s), 1);
    // Locals are destroyed in reverse order, so moved goes before transaction. Moving back makes
    // the transaction refer to db() again, which outlives both, and returns the fixture its
    // connection.
    db() = std::move(moved);
}

TEST_F(Connections, CreatingOverAnExistingFileFails) {
    db::Connection again(db().params());
    const db::Error error = errorOf([&] { again.createDatabase(); });
    EXPECT_TRUE(error.text().contains(database().path())) << error.text().toStdString();
    EXPECT_FALSE(again.connected());
}

TEST(Databases, DropRemovesTheFile) {
    testkit::TempDir dir;
    db::Connection connection(testkit::embeddedParams(dir.filePath(u"gone.fdb"_s)));
    connection.createDatabase();
    EXPECT_TRUE(QFileInfo::exists(connection.params().database));
    // The connection must be open to drop its database, and it ends up disconnected, with its
    // parameters still readable.
    connection.dropDatabase();
    EXPECT_FALSE(connection.connected());
    EXPECT_FALSE(QFileInfo::exists(connection.params().database));
}

// Statements the server refuses come back with its own message, ISC code and SQLSTATE.
struct Refused {
    const char* name;
    QString sql;
    // A fragment the error text must contain, not the whole message.
    QString message;
    long iscCode;
    QString sqlState;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refused.
void PrintTo(const Refused& refused, std::ostream* out) {
    *out << refused.name;
}

// WithParamInterface adds just the parameter; TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class ServerMessages : public testkit::EmbeddedDatabaseTest,
                       public testing::WithParamInterface<Refused> {};

TEST_P(ServerMessages, CarryFirebirdsText) {
    const Refused& c = GetParam();
    db::Transaction transaction(db());
    // scalar prepares, runs and fetches, so a syntax error and a division by zero both surface in
    // this one call.
    const db::Error error = errorOf([&] { db::scalar(transaction, c.sql); });
    EXPECT_TRUE(error.text().contains(c.message)) << error.text().toStdString();
    EXPECT_EQ(error.iscCode(), c.iscCode);
    EXPECT_EQ(error.sqlState(), c.sqlState);
    EXPECT_EQ(QString::fromStdString(error.what()), error.text());
}

// SyntaxError and UnknownTable share one ISC code and differ in SQLSTATE, 42000 against 42S02, so
// both values are needed to tell refusals apart. The names become part of the test names, where
// GoogleTest accepts just letters, digits and underscores, without repeats.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerMessages,
    testing::Values(Refused{"UnknownGenerator", u"SELECT GEN_ID(NAO_EXISTE, 1) FROM RDB$DATABASE"_s,
                            u"generator NAO_EXISTE is not defined"_s, 335544343, u"42000"_s},
                    Refused{"SyntaxError", u"SELEC 1 FROM RDB$DATABASE"_s, u"Token unknown"_s,
                            335544569, u"42000"_s},
                    Refused{"UnknownTable", u"SELECT * FROM NAO_HA"_s, u"NAO_HA"_s, 335544569,
                            u"42S02"_s},
                    Refused{"DivisionByZero", u"SELECT 1 / 0 FROM RDB$DATABASE"_s,
                            u"divide by zero"_s, 335544321, u"22012"_s}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Databases, WrongPathIsAnErrorWithTheServersText) {
    testkit::TempDir dir;
    // The folder nao does not exist, so the engine cannot open the file.
    db::Connection connection(testkit::embeddedParams(dir.filePath(u"nao/existe.fdb"_s)));
    const db::Error error = errorOf([&] { connection.connect(); });
    EXPECT_TRUE(error.text().contains(u"existe.fdb"_s)) << error.text().toStdString();
    EXPECT_NE(error.iscCode(), 0);
    EXPECT_FALSE(connection.connected());
}

class ServerConnections : public testkit::ServerDatabaseTest {};

TEST_F(ServerConnections, AttachmentCountIsOneAloneAndTwoWithASecondWorkstation) {
    EXPECT_EQ(db().attachmentCount(), 1);
    {
        // No explicit disconnect: leaving the block destroys the connection, and the count after
        // it must be 1 again.
        db::Connection workstation(db().params());
        workstation.connect();
        EXPECT_EQ(db().attachmentCount(), 2);
        EXPECT_EQ(workstation.attachmentCount(), 2);
    }
    EXPECT_EQ(db().attachmentCount(), 1);
}

TEST_F(ServerConnections, WrongPasswordIsRefusedWithTheServersText) {
    db::ConnectionParams params = db().params();
    params.password += u"x"_s;
    db::Connection connection(params);
    const db::Error error = errorOf([&] { connection.connect(); });
    EXPECT_TRUE(error.text().contains(u"user name and password"_s)) << error.text().toStdString();
    // The password that was sent must not leak into a message a user may see or log.
    EXPECT_FALSE(error.text().contains(params.password));
    EXPECT_EQ(error.iscCode(), 335544472);
}

TEST_F(ServerConnections, WrongPathAndWrongServerAreErrors) {
    db::ConnectionParams params = db().params();
    params.database = database().dir().filePath(u"nao_existe.fdb"_s);
    db::Connection connection(params);
    EXPECT_TRUE(errorOf([&] { connection.connect(); }).text().contains(u"nao_existe.fdb"_s));

    // Starts again from the good parameters, so the port is the one thing wrong. setParams is
    // accepted because the failed connect left the connection closed.
    params = db().params();
    params.port = 1; // nothing listens there
    connection.setParams(params);
    const db::Error error = errorOf([&] { connection.connect(); });
    EXPECT_TRUE(error.text().contains(u"network request"_s)) << error.text().toStdString();
}

TEST_F(ServerConnections, CreatingOverAnExistingDatabaseFailsWithTheServersText) {
    db::Connection again(db().params());
    const db::Error error = errorOf([&] { again.createDatabase(); });
    EXPECT_NE(error.iscCode(), 0) << error.text().toStdString();
    EXPECT_FALSE(again.connected());
}

TEST_F(ServerConnections, DataTravelsOverTheNetwork) {
    db().execute(u"CREATE TABLE T (ID INTEGER, V VARCHAR(10), B BLOB SUB_TYPE TEXT)"_s);
    // 100000 bytes in Latin-1, more than the 65535 a single Firebird blob segment can hold, so the
    // text has to travel in several pieces and be joined again.
    const QString big = u"Ç"_s.repeated(100000);
    db().execute(u"INSERT INTO T VALUES (1, :V, :B)"_s, {{u"V"_s, u"Ação"_s}, {u"B"_s, big}});
    db::Transaction transaction(db());
    db::Statement select(transaction, u"SELECT V, B FROM T"_s);
    select.execute();
    ASSERT_TRUE(select.next());
    EXPECT_EQ(select.value(0), u"Ação"_s);
    EXPECT_EQ(select.value(1), big);
}

} // namespace
