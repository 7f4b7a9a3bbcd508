// A database location names its server's port in Firebird's own form, "host/port".
#include "db/error.h"
#include "db/location_params.h"
#include "testkit/private_server.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A row names a location and the server, port and database expected from it. Without "/port" the
// port is 3050; 65535 is the highest accepted. The first colon ends the server part, so the one in
// "C:\" stays in the database path.
TEST(LocationParams, TheServerMayNameItsPort) {
    struct Case {
        const char* location;
        const char* server;
        int port;
        const char* database;
    } cases[] = {
        {"SERVIDOR:C:\\KELVO\\SONDRELIA.FDB", "SERVIDOR", 3050, "C:\\KELVO\\SONDRELIA.FDB"},
        {"SERVIDOR/3051:C:\\KELVO\\SONDRELIA.FDB", "SERVIDOR", 3051, "C:\\KELVO\\SONDRELIA.FDB"},
        {"10.0.0.5/65535:/dados/x.fdb", "10.0.0.5", 65535, "/dados/x.fdb"},
        {"127.0.0.1/3051:/dados/a.fdb", "127.0.0.1", 3051, "/dados/a.fdb"},
        {"servidor/3050:/dados/a.fdb", "servidor", 3050, "/dados/a.fdb"},
        {":/dados/a.fdb", "", 3050, "/dados/a.fdb"},
    };
    for (const auto& c : cases) {
        const QString location = QString::fromUtf8(c.location);
        const auto params = db::paramsForLocation(location, u"U"_s, u"P"_s);
        EXPECT_EQ(params.server, QString::fromUtf8(c.server)) << c.location;
        EXPECT_EQ(params.port, c.port) << c.location;
        EXPECT_EQ(params.database, QString::fromUtf8(c.database)) << c.location;
        // Written back as given, without the default port (a bare path gains its colon).
        if (!location.startsWith(u'/')) {
            // "servidor/3050:/dados/a.fdb" must come back as "servidor:/dados/a.fdb", while
            // "SERVIDOR/3051:..." keeps its port.
            EXPECT_EQ(params.location(), QString(location).remove(u"/3050"_s)) << c.location;
        }
    }
    // An empty port, zero, one past 65535, and digits followed by a letter, which a lenient parse
    // would take as 30.
    for (const char* wrong : {"SERVIDOR/:C:\\X.FDB", "SERVIDOR/0:C:\\X.FDB",
                              "SERVIDOR/65536:C:\\X.FDB", "SERVIDOR/30a:C:\\X.FDB"})
        EXPECT_THROW(db::paramsForLocation(QString::fromUtf8(wrong), u"U"_s, u"P"_s), db::Error)
            << wrong;
}

// A server of the test's own listens on a port other than 3050: the location reaches it.
TEST(LocationParams, ReachesAServerOnItsOwnPort) {
    if (const QString reason = testkit::PrivateServer::unavailable(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    testkit::PrivateServer server;
    server.start();
    // On the default port the connection would succeed even if the location's port were ignored,
    // and the test would prove nothing.
    ASSERT_NE(server.account().port, db::kDefaultPort);
    const testkit::TempDir dir;
    const QString path = dir.filePath(u"porta.fdb"_s);
    // Created from the server's own parameters, so only the second connection depends on how the
    // location is parsed.
    db::Connection created(testkit::serverParams(server.account(), path));
    created.createDatabase();
    created.disconnect();
    // The path is substituted last, so a "%1" inside it can't be taken for a marker.
    db::Connection connection(db::paramsForLocation(
        u"%1/%2:%3"_s.arg(server.account().server).arg(server.account().port).arg(path),
        server.account().user, server.account().password));
    connection.connect();
    EXPECT_TRUE(connection.connected());
    // Dropped while the server still runs and before the directory that holds the file is
    // destroyed.
    connection.dropDatabase();
}

} // namespace
