#pragma once
// HTTPS exchanges with the central over libcurl. The server's certificate is always verified
// (host name, validity, chain to a trusted root); only HTTPS is spoken.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

using CURL = void;

namespace central {

// The one owner of a libcurl easy handle.
class CurlHandle {
public:
    CurlHandle();
    ~CurlHandle();
    CurlHandle(CurlHandle&& other) noexcept;
    CurlHandle& operator=(CurlHandle&& other) noexcept;
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;

    CURL* get() const { return handle_; }

private:
    CURL* handle_;
};

struct HttpRequest {
    QString url;
    QByteArray body; // posted when not empty, else the request is a GET
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QString caFile; // trusted certificate authorities; empty means the system's store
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
    bool sinkRefused = false; // the body sink abandoned the transfer
    long status = 0;
    QString statusText; // the reason phrase of the status line
    QByteArray body;
};

HttpResponse exchange(const HttpRequest& request);

} // namespace central
