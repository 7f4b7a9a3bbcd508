#pragma once
// A real SMTP server (aiosmtpd, see smtp_server.py) on 127.0.0.1 at a port picked at run time,
// with the test authority's certificate for STARTTLS, and the installation settings that reach it.

#include "platform/installation_settings.h"
#include "testkit/temp_dir.h"

#include <QJsonObject>
#include <QProcess>

#include <optional>

namespace supporttest {

inline const QString kMailUser = QStringLiteral("suporte-envio");
inline const QString kMailPassword = QStringLiteral("s3nha-do-envio");

enum class SmtpMode { StartTls, NoStartTls, DropOnData };

class SmtpServer {
public:
    explicit SmtpServer(SmtpMode mode);
    ~SmtpServer();
    SmtpServer(const SmtpServer&) = delete;
    SmtpServer& operator=(const SmtpServer&) = delete;

    int port() const { return port_; }
    // The settings that reach this server: its account, the test authority, sender and mailbox.
    platform::InstallationSettings settings(const QString& bundleFolder) const;
    // The messages received so far, as the server recorded them (N.json), in order.
    QList<QJsonObject> received() const;
    // The bytes of the n-th message's attachment (1-based).
    QString attachmentPath(int n) const;

private:
    testkit::TempDir out_;
    QProcess process_;
    int port_ = 0;
};

// The test authority's folder (ca.pem, server.pem, server.key), made once per run.
QString certificateFolder();

} // namespace supporttest
