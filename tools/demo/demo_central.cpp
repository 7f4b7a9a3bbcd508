/*
 * Prepares what the simulated central needs on disk and draws the port and account it will use.
 * The files are made only when missing, so repeated builds keep them. The port and the account are
 * new on every call, so the caller has to store them in the settings and reuse them.
 */
#include "demo/demo_central.h"

#include "certificates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>

#include <stdexcept>

namespace demo {

extern const char* const kDemoSeedJson; // generated from tools/central_sim/demo-seed.json

DemoCentral prepareDemoCentral(const QString& demoFolder) {
    QDir dir(demoFolder);
    if (!dir.mkpath(QStringLiteral("central")) || !dir.cd(QStringLiteral("central")))
        throw std::runtime_error("cannot create " + demoFolder.toStdString() + "/central");
    const DemoCentral central{dir.absoluteFilePath(QStringLiteral("ca.pem")),
                              dir.absoluteFilePath(QStringLiteral("demo-seed.json"))};
    // Either file missing causes the certificates to be made again; the seed is checked separately
    // below, so it survives that.
    if (!QFileInfo::exists(central.caFile) ||
        !QFileInfo::exists(dir.absoluteFilePath(QStringLiteral("server.key")))) {
        central_sim::makeTestCertificates(dir.absolutePath());
    }
    if (!QFileInfo::exists(central.seedFile)) {
        QFile seed(central.seedFile);
        const QByteArray text(kDemoSeedJson);
        if (!seed.open(QIODevice::WriteOnly) || seed.write(text) != text.size())
            throw std::runtime_error("cannot write " + central.seedFile.toStdString());
    }
    return central;
}

int freePort() {
    QTcpServer probe;
    // Port 0 lets the operating system pick a free port; the probe's destructor closes it again on
    // return.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("no free port on 127.0.0.1");
    return probe.serverPort();
}

platform::Account randomCentralAccount() {
    auto* random = QRandomGenerator::system();
    QString user;
    // The user is text because its first digit may be 0.
    for (int i = 0; i < 11; ++i)
        user += QChar(u'0' + random->bounded(10));
    static constexpr char16_t letters[] = u"abcdefghijkmnpqrstuvwxyz23456789";
    QString password;
    // The array holds 32 characters plus the terminating null. Subtracting 1 gives bounded(32),
    // hence indexes 0 to 31, and the null is never picked.
    for (int i = 0; i < 5; ++i)
        password += QChar(letters[random->bounded(static_cast<int>(std::size(letters)) - 1)]);
    return {user, password};
}

} // namespace demo
