/*
 * Turns the environment's account, or its absence, into a test database that is created on
 * construction and dropped on destruction. TempDatabase takes the presence of an account as the
 * choice between server and embedded engine. The server fixture looks the account up first and
 * creates nothing without it.
 */
#include "testkit/firebird.h"

namespace testkit {

std::optional<ServerAccount> serverAccount() {
    // The port is not listed, so it keeps the struct's default.
    ServerAccount account{qEnvironmentVariable("SONDRELIA_FB_SERVER"),
                          qEnvironmentVariable("SONDRELIA_FB_ADMIN_USER"),
                          qEnvironmentVariable("SONDRELIA_FB_ADMIN_PASSWORD")};
    if (account.server.isEmpty() || account.user.isEmpty() || account.password.isEmpty()) {
        return std::nullopt;
    }
    return account;
}

db::ConnectionParams embeddedParams(const QString& path) {
    db::ConnectionParams params;
    params.database = path;
    params.user = QStringLiteral("SYSDBA");
    return params;
}

db::ConnectionParams serverParams(const ServerAccount& account, const QString& path) {
    db::ConnectionParams params;
    params.server = account.server;
    params.port = account.port;
    params.database = path;
    params.user = account.user;
    params.password = account.password;
    return params;
}

// dir_ is declared before connection_, so the folder exists when the path is built and outlives
// the connection.
TempDatabase::TempDatabase(const std::optional<ServerAccount>& server, const QString& fileName)
    : connection_(server ? serverParams(*server, dir_.filePath(fileName))
                         : embeddedParams(dir_.filePath(fileName))) {
    connection_.createDatabase();
}

TempDatabase::~TempDatabase() {
    // An exception must not leave a destructor, so a failed drop is reported as a test failure
    // instead.
    try {
        connection_.connect(); // a test may have disconnected it
        connection_.dropDatabase();
    } catch (const db::Error& e) {
        ADD_FAILURE() << "could not drop the test database: " << e.text().toStdString();
    }
}

void ServerDatabaseTest::SetUp() {
    account_ = serverAccount();
    if (!account_) {
        // Returns from SetUp, so database_ stays empty and the test body does not run.
        GTEST_SKIP() << kNoServerReason;
    }
    database_.emplace(account_);
}

} // namespace testkit
