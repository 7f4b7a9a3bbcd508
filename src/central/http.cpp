/*
 * Runs one HTTP exchange on a reusable connection. exchange sets the options, and libcurl calls
 * onHeader, onBody and onProgress during the transfer; these share one Transfer, where they note
 * why they stopped it. Afterwards exchange turns those notes, or libcurl's own result, into the
 * response. A transport failure comes back in transportError, not as an exception.
 */
#include "central/http.h"

#include "platform/transport_failure.h"

#include <curl/curl.h>

#include <new>

namespace central {

using namespace Qt::StringLiterals;

namespace {

// Lives in exchange for one transfer. The pointers are borrowed, and bodyBytes counts what was let
// through the limit, also when a sink takes it and nothing is stored.
struct Transfer {
    CURL* curl;
    HttpResponse* response;
    qsizetype maxBytes;
    std::chrono::seconds stallTimeout;
    const std::function<bool(long, QByteArrayView)>* sink;
    qsizetype bodyBytes = 0;
    bool tooLarge = false;
    bool stalled = false;
    curl_off_t bytesSeen = 0;
    std::chrono::steady_clock::time_point lastProgress = std::chrono::steady_clock::now();
};

// Called about once a second even when nothing moves: abandons a transfer that has stalled.
int onProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
    auto* transfer = static_cast<Transfer*>(user);
    const auto now = std::chrono::steady_clock::now();
    // Bytes in both directions count, so a slow upload is no stall. With a limit of 60 s and the
    // last movement seen at second 10, a call at second 70 sets stalled and returns 1, which makes
    // libcurl abort.
    if (received + sent != transfer->bytesSeen) {
        transfer->bytesSeen = received + sent;
        transfer->lastProgress = now;
    } else if (now - transfer->lastProgress >= transfer->stallTimeout) {
        transfer->stalled = true;
        return 1;
    }
    return 0;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const auto bytes = static_cast<qsizetype>(size * count);
    // With a limit of 10 and 8 bytes counted, a piece of 2 passes and one of 3 is refused whole.
    // Returning fewer bytes than were offered makes libcurl end the transfer with a write error.
    if (transfer->bodyBytes + bytes > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->bodyBytes += bytes;
    if (*transfer->sink) {
        long status = 0;
        curl_easy_getinfo(transfer->curl, CURLINFO_RESPONSE_CODE, &status);
        if (!(*transfer->sink)(status, QByteArrayView(data, bytes))) {
            transfer->response->sinkRefused = true;
            return 0;
        }
    } else {
        transfer->response->body.append(data, bytes);
    }
    return size * count;
}

// Keeps the reason phrase of the last status line ("HTTP/1.1 404 Not Found").
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        // For "HTTP/1.1 404 Not Found" code is 8 and reason is 12, so the text from 13 on is kept.
        // "HTTP/1.1 200" has no second space and gives an empty text.
        const qsizetype code = line.indexOf(' ');
        const qsizetype reason = code < 0 ? -1 : line.indexOf(' ', code + 1);
        transfer->response->statusText =
            reason < 0 ? QString() : QString::fromUtf8(line.mid(reason + 1));
    }
    return size * count;
}

} // namespace

HttpResponse exchange(platform::CurlHandle& connection, const HttpRequest& request) {
    HttpResponse response;
    connection.reset();
    CURL* curl = connection.get();
    if (!curl) {
        response.transportError = u"Não foi possível iniciar o cliente HTTP"_s;
        return response;
    }
    Transfer transfer{curl, &response, request.maxResponseBytes, request.stallTimeout,
                      &request.bodySink};
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray url = request.url.toUtf8();
    platform::CurlList headers;
    // libcurl copies neither the header list nor the posted body, so both must live until the
    // transfer ends.
    for (const auto& [name, value] : request.headers) {
        if (!platform::append(headers, name + ": " + value))
            throw std::bad_alloc();
    }

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // libcurl calls the progress function only while NOPROGRESS is 0; otherwise a stall would go
    // unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    if (!request.body.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);

    const CURLcode result = connection.perform();
    // The causes noted by the callbacks are tested before result, which would show only a general
    // write or abort error for them.
    if (connection.cancelled()) {
        response.cancelled = true;
        response.transportError = platform::waitCancelledText();
    } else if (response.sinkRefused) {
        // The sink knows why; the exchange itself did not fail.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else if (transfer.tooLarge) {
        response.transportError =
            u"A resposta da central passa de %1 bytes"_s.arg(request.maxResponseBytes);
    } else if (transfer.stalled) {
        response.transportError =
            u"A central não respondeu: nada recebido em %1 s"_s.arg(request.stallTimeout.count());
    } else if (result != CURLE_OK) {
        long verifyResult = 0;
        curl_easy_getinfo(curl, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
        response.transportError = platform::transportFailureText(
            platform::centralPeer(), result, verifyResult, QString::fromUtf8(errorText));
    } else {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    }
    if (!response.transportError.isEmpty()) {
        // A body cut short by a failure is not handed out as if it were complete.
        response.body.clear();
    }
    connection.reset(); // the options point at this call's buffers
    return response;
}

} // namespace central
