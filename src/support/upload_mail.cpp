/*
 * Builds a MIME mail with a text part and one file attachment and sends it over SMTP with libcurl.
 * Settings are checked first, then the recipient list, headers and parts are prepared, and the
 * handle performs the transfer in a blocking call. Progress passes through a C callback to the
 * caller's function, with an estimated size standing in when libcurl has none. Everything the
 * handle points to is a local of the sending function, so it outlives the transfer.
 */
#include "support/upload_mail.h"

#include "platform/clock.h"
#include "platform/curl_handle.h"
#include "platform/error.h"
#include "platform/transport_failure.h"

#include <QFileInfo>

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace support {

namespace {

// A transfer that moves nothing for this long is abandoned.
constexpr long kStallSeconds = 60;

struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

// A failed append would leave a recipient or header out of the mail, so it stops the sending
// instead.
void addLine(platform::CurlList& list, const QByteArray& line) {
    if (!platform::append(list, line))
        throw platform::Error(platform::ErrorKind::SupportServer,
                              QStringLiteral("MEMÓRIA INSUFICIENTE PARA PREPARAR A MENSAGEM."));
}

struct Transfer {
    const MailProgress& progress;
    qint64 estimate; // the size when libcurl does not know it
};

// The first two counters are for download and are ignored. Returning 0 lets the transfer go on;
// another value would make libcurl abort it.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t total, curl_off_t sent) {
    const auto& transfer = *static_cast<const Transfer*>(user);
    if (transfer.progress)
        transfer.progress(total > 0 ? static_cast<qint64>(total) : transfer.estimate,
                          static_cast<qint64>(sent));
    return 0;
}

// The attachment's size in base64, lines of 76 characters ended by CRLF: the bulk of the message,
// which libcurl does not size beforehand for mail.
qint64 encodedSize(qint64 bytes) {
    const qint64 characters = (bytes + 2) / 3 * 4;
    return characters + (characters + 75) / 76 * 2;
}

QByteArray address(const QString& mailbox) {
    return '<' + mailbox.toUtf8() + '>';
}

} // namespace

QByteArray encodedHeaderText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // CR and LF count as not plain, so a text containing them is encoded and cannot break the
    // header into further lines.
    const bool plain = std::all_of(utf8.begin(), utf8.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80 && c != '\r' && c != '\n';
    });
    if (plain)
        return utf8;
    // 42 bytes make 56 base64 characters: a word of 68, within the 75 an encoded word may have,
    // and "Subject: " plus one word within the 78 of a header line. Words split between whole
    // characters and are folded onto lines of their own.
    constexpr qsizetype kWordBytes = 42;
    QByteArray folded;
    QByteArray word;
    const auto close = [&folded, &word] {
        if (!folded.isEmpty())
            folded += "\r\n ";
        folded += "=?UTF-8?B?" + word.toBase64() + "?=";
        word.clear();
    };
    // Walks the text by character, taking a surrogate pair as one, and closes the word when the
    // next character would not fit. Fifty "ã" of 2 bytes each fill words of 21, 21 and 8
    // characters.
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(at, length).toUtf8();
        if (word.size() + character.size() > kWordBytes)
            close();
        word += character;
        at += length;
    }
    // The last word is still open here. It is not empty, since an empty text has already returned
    // as plain.
    close();
    return folded;
}

void sendSupportMail(const platform::InstallationSettings& settings, const SupportMail& mail,
                     const MailProgress& progress) {
    if (settings.smtpHost.isEmpty() || settings.smtpFrom.isEmpty() || settings.smtpTo.isEmpty())
        throw platform::Error(
            platform::ErrorKind::Settings,
            QStringLiteral("O ENVIO DE E-MAIL AO SUPORTE NÃO ESTÁ CONFIGURADO NESTA "
                           "INSTALAÇÃO."));
    platform::CurlHandle handle(settings.smtpCaFile);
    CURL* curl = handle.get();
    if (!curl)
        throw platform::Error(platform::ErrorKind::SupportServer,
                              QStringLiteral("NÃO FOI POSSÍVEL INICIAR O CLIENTE DE E-MAIL."));

    const QByteArray url =
        QStringLiteral("smtp://%1:%2/").arg(settings.smtpHost).arg(settings.smtpPort).toUtf8();
    const QByteArray user = settings.smtp.user.toUtf8();
    const QByteArray password = settings.smtp.password.toUtf8();
    const QByteArray from = address(settings.smtpFrom);
    const QByteArray body = mail.body.toUtf8();
    const QByteArray attachment = mail.attachmentPath.toLocal8Bit();
    const QByteArray attachmentName = mail.attachmentName.toUtf8();

    platform::CurlList recipients;
    addLine(recipients, address(settings.smtpTo));
    platform::CurlList headers;
    addLine(headers, "Date: " + platform::now().toString(Qt::RFC2822Date).toLatin1());
    addLine(headers, "From: " + from);
    addLine(headers, "To: " + address(settings.smtpTo));
    addLine(headers, "Subject: " + encodedHeaderText(mail.subject));

    const std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(curl));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, body.constData(), static_cast<size_t>(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    curl_mimepart* file = curl_mime_addpart(mime.get());
    // Only the path is given here; libcurl reads the file's content during the transfer.
    if (curl_mime_filedata(file, attachment.constData()) != CURLE_OK)
        throw platform::Error(
            platform::ErrorKind::Files,
            QStringLiteral("NÃO FOI POSSÍVEL ANEXAR \"%1\".").arg(mail.attachmentPath));
    // Must follow curl_mime_filedata, which sets the part's file name from the path; this replaces
    // it with the attachment name.
    curl_mime_filename(file, attachmentName.constData());
    curl_mime_type(file, "application/octet-stream");
    curl_mime_encoder(file, "base64");

    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
    // With this level libcurl fails the transfer if the connection cannot be upgraded to TLS, so
    // the login is not sent in clear text.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    // libcurl keeps just the pointers to the recipients, headers, MIME tree, error buffer and
    // progress data, so these must stay alive until perform returns.
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime.get());
    // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // Together with the next option: under 1 byte per second for 60 seconds ends the transfer.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    // libcurl calls the progress function only when this is set to 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    const Transfer transfer{progress, encodedSize(QFileInfo(mail.attachmentPath).size())};
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode result = handle.perform();
    // Tested before the result, so a cancelled wait is reported as Cancelled and not as a
    // transport failure.
    if (handle.cancelled())
        throw platform::Error(platform::ErrorKind::Cancelled, platform::waitCancelledText());
    if (result != CURLE_OK) {
        long verifyResult = 0;
        curl_easy_getinfo(curl, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
        throw platform::Error(platform::ErrorKind::SupportServer,
                              platform::transportFailureText(platform::mailServerPeer(), result,
                                                             verifyResult,
                                                             QString::fromUtf8(errorText)));
    }
}

} // namespace support
