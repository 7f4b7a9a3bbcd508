#pragma once
// The one Portuguese reading of a failed libcurl exchange, for every server the program talks to
// (the central, the update server, the mail server): the clerk's sentence first, on its own, and
// libcurl's own text after it as "Detalhe técnico" for the IT person.

#include <QString>

#include <curl/curl.h>

namespace platform {

// How the sentences name the other side.
struct TransportPeer {
    QString subject; // "A central"
    QString of;      // "da central"
    QString with;    // "com a central"
    QString scheme;  // the protocol its address must name: "HTTPS"
};

const TransportPeer& centralPeer();
const TransportPeer& updateServerPeer();
const TransportPeer& mailServerPeer();

// "Detalhe técnico: " and libcurl's text (`detail`, or the code's own text when it is empty).
QString technicalDetail(CURLcode code, const QString& detail);
// The sentence, a blank line and the technical detail. `verifyResult` is the certificate check's
// result (CURLINFO_SSL_VERIFYRESULT); `detail` the transport's error text.
QString transportFailureText(const TransportPeer& peer, CURLcode code, long verifyResult,
                             const QString& detail);

// The sentence for an HTTP answer that carries no answer of the server's own (a status of 300 or
// more), a blank line and the status as the server gave it ("Service Unavailable (503)").
QString httpStatusFailureText(const TransportPeer& peer, long status, const QString& statusText);

} // namespace platform
