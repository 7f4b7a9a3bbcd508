#pragma once
// The mail that carries the database bundle to the support mailbox: SMTP with STARTTLS always
// required and the server's certificate verified, the bundle as a MIME attachment read from its
// file as it is sent.

#include "platform/installation_settings.h"

#include <QString>

#include <functional>

namespace support {

struct SupportMail {
    QString subject;
    QString body;
    QString attachmentPath; // the file sent
    QString attachmentName; // the name the attachment carries
};

// Called as the message goes out: the message's total size (0 while unknown) and the bytes sent.
using MailProgress = std::function<void(qint64 total, qint64 sent)>;

// Sends the mail from the installation's sender to its support mailbox through its mail server
// and account. Raises db::Error with the transfer's own message when anything fails (connection,
// STARTTLS, certificate, login, refused message, dropped connection).
void sendSupportMail(const platform::InstallationSettings& settings, const SupportMail& mail,
                     const MailProgress& progress);

// A header text with characters outside ASCII as "=?UTF-8?B?...?=" encoded words of at most 75
// characters, folded onto continuation lines, so that "Subject: " and its text stay within 78
// characters a line however long the office's name; plain ASCII unchanged.
QByteArray encodedHeaderText(const QString& text);

} // namespace support
