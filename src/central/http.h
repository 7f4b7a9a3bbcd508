#pragma once
// HTTPS exchanges with the central over libcurl. The server's certificate is always verified
// (host name, validity, chain to a trusted root); only HTTPS is spoken. The exchanges of one
// connection (platform::CurlHandle) share its TCP connection and TLS session.

#include "platform/curl_handle.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace central {

struct HttpRequest {
    QString url;
    QByteArray body; // posted when not empty, else the request is a GET
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    // A transfer that receives nothing for this long is abandoned.
    std::chrono::seconds stallTimeout{60};
    qsizetype maxResponseBytes = 256 * 1024 * 1024;
    // When set, the body is handed over piece by piece as it arrives, with the HTTP status,
    // instead of being kept in HttpResponse::body; returning false abandons the transfer.
    std::function<bool(long status, QByteArrayView piece)> bodySink;
};

// What came back, with the failure of the exchange itself kept apart from the HTTP status.
struct HttpResponse {
    QString transportError;   // empty when an HTTP answer arrived
    bool cancelled = false;   // the person cancelled the wait (transportError says so)
    bool sinkRefused = false; // the body sink abandoned the transfer
    long status = 0;
    QString statusText; // the reason phrase of the status line
    QByteArray body;
};

// A cancelled wait gives platform::waitCancelledText() as the transport error.
HttpResponse exchange(platform::CurlHandle& connection, const HttpRequest& request);

} // namespace central
