#pragma once
// Firebird databases for tests: an empty database in a temporary folder, through the embedded
// engine or through the server on 127.0.0.1:3050, dropped when the test ends.
//
//   class MyTest : public testkit::EmbeddedDatabaseTest {};
//   TEST_F(MyTest, Works) { db().execute(u"CREATE TABLE T (A INTEGER)"_s); }
//
// Tests that need the server derive from ServerDatabaseTest; they are skipped when the
// server's account is not in the environment (scripts/test always sets it).

#include "db/firebird.h"
#include "testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>

namespace testkit {

// The server's administrator account, from SONDRELIA_FB_SERVER, SONDRELIA_FB_ADMIN_USER and
// SONDRELIA_FB_ADMIN_PASSWORD; nullopt when any of them is missing.
struct ServerAccount {
    QString server;
    QString user;
    QString password;
    int port = db::kDefaultPort;
};
std::optional<ServerAccount> serverAccount();
inline constexpr const char* kNoServerReason =
    "the Firebird server's account is not set (SONDRELIA_FB_SERVER, SONDRELIA_FB_ADMIN_USER, "
    "SONDRELIA_FB_ADMIN_PASSWORD); run the tests through scripts/test";

// Where to attach: the embedded engine (user SYSDBA) or the server with its admin account.
db::ConnectionParams embeddedParams(const QString& path);
db::ConnectionParams serverParams(const ServerAccount& account, const QString& path);

// An empty database (ISO8859_1, dialect 3) created in a temporary folder, through the server
// when an account is given, else embedded. connection() is attached to it. The database is
// dropped on destruction, after the test's own connections are gone.
class TempDatabase {
public:
    explicit TempDatabase(const std::optional<ServerAccount>& server = std::nullopt,
                          const QString& fileName = QStringLiteral("test.fdb"));
    ~TempDatabase();
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    db::Connection& connection() { return connection_; }
    const db::ConnectionParams& params() const { return connection_.params(); }
    QString path() const { return connection_.params().database; }
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    db::Connection connection_;
};

// A fresh embedded database for each test.
class EmbeddedDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { database_.emplace(); }
    void TearDown() override { database_.reset(); }

    db::Connection& db() { return database_->connection(); }
    TempDatabase& database() { return *database_; }

private:
    std::optional<TempDatabase> database_;
};

// A fresh database on the server for each test; skipped without the server's account.
class ServerDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { database_.reset(); }

    db::Connection& db() { return database_->connection(); }
    TempDatabase& database() { return *database_; }
    const ServerAccount& account() const { return *account_; }

private:
    std::optional<ServerAccount> account_;
    std::optional<TempDatabase> database_;
};

} // namespace testkit
