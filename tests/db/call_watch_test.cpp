// Every wait on a database server ends: a server that stops answering (frozen with SIGSTOP) ends
// the call in progress with a database failure once the limit passes, and the rollback after it
// does not wait either.
#include "db/call_watch.h"
#include "db/error.h"
#include "testkit/private_server.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

TEST(CallWatch, AFrozenServerEndsTheCallAndItsRollback) {
    if (const QString reason = testkit::PrivateServer::unavailable(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    testkit::PrivateServer server;
    server.start();
    const testkit::TempDir dir;
    db::Connection connection(testkit::serverParams(server.account(), dir.filePath(u"a.fdb"_s)));
    connection.createDatabase();
    connection.execute(u"CREATE TABLE T (A INTEGER)"_s);
    db::fb::setCallLimit(std::chrono::seconds(2));
    struct LimitBack {
        ~LimitBack() { db::fb::setCallLimit(std::chrono::seconds(30)); }
    } limitBack;
    {
        db::Transaction transaction(connection);
        server.freeze();
        EXPECT_THROW(
            {
                db::Statement insert(transaction, u"INSERT INTO T (A) VALUES (1)"_s);
                insert.execute();
            },
            db::Error);
        try {
            transaction.rollback(); // returns at once: the wire is closed
        } catch (const db::Error&) {
        }
    }
    server.kill();
}

} // namespace
