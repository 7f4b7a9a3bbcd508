// Runs in a process of its own: OpenSSL reads its configuration once, and this one is lax on
// purpose (TLS 1.0 and the weakest ciphers allowed), as some machines' are.

#include "central/http.h"
#include "certificates.h"
#include "testkit/temp_dir.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The directory and the configuration inside it are made on the first call; later calls get the
// same one, so the certificates and the server's key end up beside the configuration.
const testkit::TempDir& folder() {
    static const testkit::TempDir dir = [] {
        testkit::TempDir made;
        QFile config(made.filePath(u"lax-openssl.cnf"_s));
        if (config.open(QIODevice::WriteOnly))
            config.write("openssl_conf = openssl_init\n"
                         "[openssl_init]\nssl_conf = ssl_sect\n"
                         "[ssl_sect]\nsystem_default = system_default_sect\n"
                         "[system_default_sect]\nMinProtocol = TLSv1\n"
                         "CipherString = DEFAULT@SECLEVEL=0\n");
        return made;
    }();
    return dir;
}

// Before anything in the process initialises OpenSSL.
const bool laxConfiguration = [] {
    // A namespace-scope initialiser runs before main, hence before the test bodies. The openssl
    // child process inherits the variable too.
    return qputenv("OPENSSL_CONF", folder().filePath(u"lax-openssl.cnf"_s).toLocal8Bit());
}();

// An HTTPS server that speaks only the given protocol version, on a port of its choosing.
class OldTlsServer {
public:
    // Returns once the server has announced its port. Asking for port 0 lets the system pick a
    // free one, so it has to be read back from the server's output.
    explicit OldTlsServer(const char* versionOption) {
        const QString openssl = QStandardPaths::findExecutable(u"openssl"_s);
        server_.setProgram(openssl);
        server_.setArguments(
            {u"s_server"_s, u"-accept"_s, u"127.0.0.1:0"_s, QString::fromLatin1(versionOption),
             u"-cipher"_s, u"DEFAULT@SECLEVEL=0"_s, u"-cert"_s, folder().filePath(u"server.pem"_s),
             u"-key"_s, folder().filePath(u"server.key"_s), u"-www"_s});
        // With both streams merged, the ACCEPT line is found whichever of them it is printed on.
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start();
        const QRegularExpression accept(u"ACCEPT 127\\.0\\.0\\.1:(\\d+)"_s);
        QByteArray said;
        // Output can arrive in pieces, so it is accumulated and searched again each time. The ten
        // seconds apply to each wait; silence or an early exit ends the loop with the port still
        // 0.
        while (port_ == 0 && server_.waitForReadyRead(10000)) {
            said += server_.readAll();
            const auto match = accept.match(QString::fromLatin1(said));
            if (match.hasMatch())
                port_ = match.captured(1).toInt();
        }
    }
    ~OldTlsServer() {
        // The server runs until killed, and waiting for its end keeps QProcess from being
        // destroyed with a running child.
        server_.kill();
        server_.waitForFinished();
    }
    int port() const { return port_; }

private:
    QProcess server_;
    int port_ = 0;
};

TEST(TlsVersion, OnlyTls12OrLaterIsSpokenWhateverOpenSslAllows) {
    ASSERT_TRUE(laxConfiguration);
    // The server loads server.pem and server.key when it starts, so they must exist before the
    // loop.
    central_sim::makeTestCertificates(folder().path());
    struct Case {
        const char* version;
        bool accepted;
    } cases[] = {{"-tls1_1", false}, {"-tls1", false}, {"-tls1_2", true}};
    for (const auto& c : cases) {
        OldTlsServer server(c.version);
        ASSERT_NE(server.port(), 0) << c.version;
        central::HttpRequest request;
        request.url = u"https://127.0.0.1:%1/"_s.arg(server.port());
        platform::CurlHandle connection(folder().filePath(u"ca.pem"_s));
        const central::HttpResponse response = central::exchange(connection, request);
        EXPECT_EQ(response.transportError.isEmpty(), c.accepted)
            << c.version << ": " << response.transportError.toStdString();
        if (c.accepted) {
            EXPECT_EQ(response.status, 200) << c.version;
        }
    }
}

} // namespace
