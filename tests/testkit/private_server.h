#pragma once
// A Firebird server of a test's own, for tests that stop the server in the middle of their work
// without disturbing the shared server on 127.0.0.1:3050: its own configuration folder, port,
// lock folder and security database (with an administrator password made up for it). The test
// starts and stops it at will; it is killed, if still running, when the object goes.
//
//   testkit::PrivateServer server;          // configured, not running
//   server.start();
//   db::Connection c(testkit::serverParams(server.account(), dir.filePath(u"a.fdb"_s)));
//   server.kill();
//
// Tests skip themselves with PrivateServer::unavailable() when the server is not installed.

#include "testkit/firebird.h"
#include "testkit/temp_dir.h"

#include <QProcess>

namespace testkit {

class PrivateServer {
public:
    // Why such a server cannot run here (its program or the Firebird files are missing), or an
    // empty text when it can.
    static QString unavailable();

    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    // Starts the server and returns once it takes connections; throws when it does not.
    void start();
    // Kills it, as a crash or a service stop that does not wait would, and returns once the
    // process is gone; a no-op when it is not running. (Told to stop, the server waits on its
    // open attachments, which a test that stops it in the middle of their work holds.)
    void kill();
    bool running() const { return process_.state() != QProcess::NotRunning; }
    // Stops the server's process where it stands (SIGSTOP), as a frozen machine would: its
    // connections stay open and nothing answers. thaw() lets it go on; kill() works either way.
    void freeze();
    void thaw();

    const ServerAccount& account() const { return account_; }

private:
    QProcessEnvironment environment() const;
    void createSecurityDatabase();

    TempDir root_; // configuration, lock folder and security database
    ServerAccount account_;
    QProcess process_;
};

} // namespace testkit
