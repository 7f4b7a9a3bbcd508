#pragma once
// The one owner of libcurl. The library is set up once per process; each handle carries the TLS
// rule (tls_policy.h) from the start and keeps its connections and TLS sessions between its
// transfers, so that a client holding one handle talks to its server over one connection.
//
// While a transfer waits on its server the wait is offered for cancelling through the
// interaction seam: the processing window shows "Cancelar", and a cancelled transfer ends at once.

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <memory>

namespace platform {

// The text of every wait the person cancelled.
QString waitCancelledText();

// A libcurl string list (request headers, mail recipients), freed whole when it goes.
struct CurlListFree {
    void operator()(curl_slist* list) const noexcept;
};
using CurlList = std::unique_ptr<curl_slist, CurlListFree>;

// Appends `line`; false when libcurl has no memory for it, the list then staying as it was.
[[nodiscard]] bool append(CurlList& list, const QByteArray& line);

class CurlHandle {
public:
    // The server's certificate is verified against `caFile` (empty: the system's store).
    explicit CurlHandle(const QString& caFile = QString());

    // Null when libcurl could not start.
    CURL* get() const { return easy_.get(); }

    // Clears the options of the last transfer and sets the TLS rule again; the kept connections
    // and TLS sessions stay.
    void reset();

    // Runs the transfer set up on get(). A cancelled wait ends it with CURLE_ABORTED_BY_CALLBACK
    // and cancelled() true.
    CURLcode perform();
    bool cancelled() const { return cancelled_; }

private:
    struct EasyCleanup {
        void operator()(CURL* easy) const;
    };
    struct MultiCleanup {
        void operator()(CURLM* multi) const;
    };

    void applyTlsRule();

    // The multi handle runs the transfers and holds the connections between them.
    std::unique_ptr<CURLM, MultiCleanup> multi_;
    std::unique_ptr<CURL, EasyCleanup> easy_;
    QByteArray caFile_;
    bool cancelled_ = false;
};

} // namespace platform
