/*
 * Runs a Firebird server of its own on a loopback port, with its configuration, lock files and
 * user database in a temporary folder. The constructor prepares that folder and creates the
 * administrator's account; start() launches the process and returns once the port answers. Both
 * the preparing isql and the server get the same environment, which is what points them at the
 * private folder. freeze(), thaw() and kill() then act on the running process and do nothing when
 * there is none.
 */
#include "testkit/private_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testkit {

namespace {

using namespace Qt::StringLiterals;

const QString kServerProgram = u"/usr/sbin/firebird"_s;
const QString kIsql = u"/usr/bin/isql-fb"_s;
// The longest wait, in milliseconds, for each single step: creating the security database,
// launching, opening the port and dying.
constexpr int kStartMs = 30000;

// The installed engine's own folder (messages, character sets, plugins), which the private
// configuration folder links to.
QString installedRoot() {
    const QDir lib(u"/usr/lib"_s);
    for (const QString& arch : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString root = lib.filePath(arch + u"/firebird/3.0"_s);
        // Both must be there, so a folder left with only part of the engine is passed over.
        if (QFile::exists(root + u"/firebird.msg"_s) && QFile::exists(root + u"/plugins"_s))
            return root;
    }
    return {};
}

// A port nobody listens on now, as the system hands out for binding to port 0.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The zeroed address asks for port 0; getsockname then overwrites it with the port the system
    // chose. Each step runs only if the one before worked.
    const bool bound = fd >= 0 &&
                       ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!bound)
        throw std::runtime_error("testkit: no free port for a private Firebird server");
    return ntohs(address.sin_port);
}

// A completed connection is the proof, and it is closed at once. Failing to get a socket also
// counts as not listening.
bool listening(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected =
        fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    if (fd >= 0)
        ::close(fd);
    return connected;
}

void write(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        throw std::runtime_error("testkit: cannot write " + path.toStdString());
}

QString madeUpPassword() {
    // Letters and digits only, so the password can stand between quotes in the SQL script without
    // escaping. Lookalikes such as 0, O, 1 and l are left out.
    const QLatin1StringView letters("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < 20; ++i)
        password += letters.at(QRandomGenerator::system()->bounded(letters.size()));
    return password;
}

} // namespace

// An empty answer means the server can be run; otherwise the text says what is missing. Ask before
// constructing, because the constructor does not repeat these checks.
QString PrivateServer::unavailable() {
    for (const QString& program : {kServerProgram, kIsql})
        if (!QFile::exists(program))
            return u"the Firebird server is not installed here (%1 is missing)"_s.arg(program);
    if (installedRoot().isEmpty())
        return u"the Firebird server's files (firebird.msg, plugins) are not installed here"_s;
    return {};
}

PrivateServer::PrivateServer() {
    const QDir root(root_.path());
    const QDir installed(installedRoot());
    for (const char* name :
         {"firebird.msg", "plugins", "UDF", "lib", "plugins.conf", "fbtrace.conf"}) {
        const QString file = QString::fromLatin1(name);
        // A file this installation does not have is skipped, while a link that cannot be made is
        // an error.
        if (installed.exists(file) && !QFile::link(installed.filePath(file), root.filePath(file)))
            throw std::runtime_error("testkit: cannot link the Firebird files");
    }
    // The character sets are copied: the engine refuses a character set module that lies outside
    // its own folder once links are followed.
    root.mkdir(u"intl"_s);
    const QDir intl(installed.filePath(u"intl"_s));
    for (const QString& file : intl.entryList(QDir::Files))
        if (!QFile::copy(intl.filePath(file), root.filePath(u"intl/"_s + file)))
            throw std::runtime_error("testkit: cannot copy the Firebird character sets");
    // environment() names this folder as FIREBIRD_LOCK, so it has to exist before isql runs.
    root.mkdir(u"lock"_s);
    const QString security = root.filePath(u"security.fdb"_s);
    // Set before the configuration is written, since that needs the port, and kept afterwards, so
    // a restarted server has the same port and password.
    account_ = {u"127.0.0.1"_s, u"SYSDBA"_s, madeUpPassword(), freePort()};
    // The first arg() fills both %1 marks with the port, which also makes IpcName differ between
    // servers on different ports.
    write(root.filePath(u"firebird.conf"_s),
          u"RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2\n"
          "IpcName = sondrelia_%1\n"_s.arg(account_.port)
              .arg(security));
    // Makes the security database its own security database, under an alias equal to its path.
    write(root.filePath(u"databases.conf"_s),
          u"%1 = %1\n{\n    SecurityDatabase = %1\n}\n"_s.arg(security));
    createSecurityDatabase();
}

// The body runs before the members are destroyed, so the server is gone before its folder is.
PrivateServer::~PrivateServer() {
    kill();
}

QProcessEnvironment PrivateServer::environment() const {
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"FIREBIRD"_s, root_.path());
    environment.insert(u"FIREBIRD_LOCK"_s, root_.filePath(u"lock"_s));
    return environment;
}

// Created through the embedded engine under the private configuration, so that the user is
// written to the new security database and not to the installed one.
void PrivateServer::createSecurityDatabase() {
    QProcess isql;
    isql.setProcessEnvironment(environment());
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(kIsql, {u"-q"_s, u"-user"_s, u"SYSDBA"_s});
    // Both values are filled in by one arg() call, so neither can be taken for a placeholder of
    // the other.
    isql.write(u"CREATE DATABASE '%1';\nCREATE USER SYSDBA PASSWORD '%2' USING PLUGIN Srp;\n"
               "COMMIT;\nQUIT;\n"_s.arg(root_.filePath(u"security.fdb"_s), account_.password)
                   .toUtf8());
    // Ends isql's input; without that it could go on waiting for more commands.
    isql.closeWriteChannel();
    // isql can carry on after a failed statement, so the exit code alone does not prove that the
    // database was created.
    if (!isql.waitForFinished(kStartMs) || isql.exitCode() != 0 ||
        !QFile::exists(root_.filePath(u"security.fdb"_s)))
        throw std::runtime_error("testkit: cannot create the private security database: " +
                                 isql.readAll().toStdString());
}

void PrivateServer::start() {
    if (running())
        return;
    process_.setProcessEnvironment(environment());
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(kServerProgram, {});
    if (!process_.waitForStarted(kStartMs))
        throw std::runtime_error("testkit: the private Firebird server did not start");
    const QDeadlineTimer deadline(kStartMs);
    // Started is not yet ready, so the port is tried until it answers. The loop fails early if the
    // process ends, without waiting out the 30 seconds.
    while (!listening(account_.port)) {
        // Waiting on the process's end doubles as the pause between two looks at the port.
        if (deadline.hasExpired() || process_.waitForFinished(20)) {
            // Read before the process is killed, so the error carries what the server had printed.
            const std::string output = process_.readAll().toStdString();
            kill();
            throw std::runtime_error("testkit: the private Firebird server does not listen on " +
                                     std::to_string(account_.port) + ": " + output);
        }
    }
}

// The stopped process keeps its port open and the system still completes connections to it, so
// clients wait for an answer instead of being refused. The leading :: picks the system call over
// the member kill().
void PrivateServer::freeze() {
    if (running())
        ::kill(static_cast<pid_t>(process_.processId()), SIGSTOP);
}

void PrivateServer::thaw() {
    if (running())
        ::kill(static_cast<pid_t>(process_.processId()), SIGCONT);
}

// Ends the server abruptly, without an orderly shutdown, and waits for it to be gone. The folder
// and account stay, so start() can bring it up again.
void PrivateServer::kill() {
    if (!running())
        return;
    thaw(); // a stopped process dies only once it runs again
    process_.kill();
    process_.waitForFinished(kStartMs);
}

} // namespace testkit
