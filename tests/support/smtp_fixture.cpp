/*
 * Runs a Python SMTP server as a child process, hands out settings that point at it and reads back
 * what it stored. The constructor blocks until the child prints its port, so port_ is set before
 * settings() can be asked for it. The child is given the out_ folder, and received() and
 * attachmentPath() look there by message number.
 */
#include "smtp_fixture.h"

#include "certificates.h"

#include <QDir>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace supporttest {

// Both statics are initialised in order on the first call; later calls only return the path.
QString certificateFolder() {
    static const testkit::TempDir folder;
    static const bool made = [] {
        central_sim::makeTestCertificates(folder.path());
        return true;
    }();
    Q_UNUSED(made);
    return folder.path();
}

SmtpServer::SmtpServer(SmtpMode mode) {
    QStringList args{QStringLiteral(SONDRELIA_SMTP_SERVER), out_.path(), kMailUser, kMailPassword};
    if (mode != SmtpMode::NoStartTls)
        args << QStringLiteral("--cert")
             << QDir(certificateFolder()).filePath(QStringLiteral("server.pem"))
             << QStringLiteral("--key")
             << QDir(certificateFolder()).filePath(QStringLiteral("server.key"));
    if (mode == SmtpMode::DropOnData)
        args << QStringLiteral("--drop");
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("/usr/bin/python3"), args);
    // The server prints its port once it listens.
    while (!process_.canReadLine() && process_.waitForReadyRead(30000)) {
    }
    // If the wait ended without a line, toInt() gives 0 and the check below fails.
    port_ = process_.readLine().trimmed().toInt();
    EXPECT_GT(port_, 0) << "the SMTP test server did not start";
}

SmtpServer::~SmtpServer() {
    process_.kill();
    // Reaps the killed child before the members, out_ among them, are destroyed.
    process_.waitForFinished();
}

platform::InstallationSettings SmtpServer::settings(const QString& bundleFolder) const {
    platform::InstallationSettings s;
    s.smtpHost = QStringLiteral("127.0.0.1");
    s.smtpPort = port_;
    s.smtp = {kMailUser, kMailPassword};
    s.smtpCaFile = QDir(certificateFolder()).filePath(QStringLiteral("ca.pem"));
    s.smtpFrom = QStringLiteral("envio@kelvo.example");
    s.smtpTo = QStringLiteral("suporte@kelvo.example");
    s.bundleFolder = bundleFolder;
    return s;
}

QList<QJsonObject> SmtpServer::received() const {
    QList<QJsonObject> messages;
    // The first number that cannot be opened ends the list.
    for (int n = 1;; ++n) {
        QFile file(QDir(out_.path()).filePath(QStringLiteral("%1.json").arg(n)));
        if (!file.open(QIODevice::ReadOnly))
            return messages;
        messages << QJsonDocument::fromJson(file.readAll()).object();
    }
}

QString SmtpServer::attachmentPath(int n) const {
    return QDir(out_.path()).filePath(QStringLiteral("%1.attachment").arg(n));
}

} // namespace supporttest
