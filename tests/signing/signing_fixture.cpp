/*
 * Makes the test certificates on first use and keeps their folder in a static until the process
 * ends, so later lookups only build a path. The verification feeds the authority from that folder
 * to xmlsec1 and reduces the run to true or false. A missing or stuck program is reported as a
 * test failure of its own, apart from a rejected signature.
 */
#include "signing/signing_fixture.h"

#include "certificates.h"

#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace signing_test {

QString certificatesFolder() {
    // RSA keys take a while to make: once for the whole run.
    static const std::unique_ptr<testkit::TempDir> folder = [] {
        auto dir = std::make_unique<testkit::TempDir>();
        central_sim::makeSigningCertificates(dir->path(), kPassword, kTestMoment);
        return dir;
    }();
    return folder->path();
}

QString certificate(const char* file) {
    return certificatesFolder() + u'/' + QString::fromLatin1(file);
}

bool verifiesWithXmlsec(const QString& signedFile, QString* output) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xmlsec1"));
    if (program.isEmpty()) {
        ADD_FAILURE() << "xmlsec1 is not installed (scripts/setup installs it)";
        return false;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program,
                  {QStringLiteral("--verify"), QStringLiteral("--verification-gmt-time"),
                   kTestMoment.toString(u"yyyy-MM-dd HH:mm:ss"), QStringLiteral("--trusted-pem"),
                   certificate("signing-ca.pem"), signedFile});
    // Waits a minute at most. A program that could not be started also ends here, because
    // waitForFinished returns false for it.
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << "xmlsec1 did not finish";
        return false;
    }
    if (output)
        *output = QString::fromUtf8(process.readAll());
    // The exit code means nothing after a crash, so the way the process ended is checked first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace signing_test
