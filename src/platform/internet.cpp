/*
 * Probes one address with a request that asks for no body and reports only whether it completed.
 */
#include "platform/internet.h"

#include "platform/curl_handle.h"

namespace platform::TGeral {

bool InternetDisponivel(const QString& endereco, const QString& caFile) {
    if (endereco.isEmpty())
        return false;
    platform::CurlHandle handle(caFile);
    CURL* curl = handle.get();
    if (!curl)
        return false;
    const QByteArray url = endereco.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 3L);
    // Covers the whole request, including the 3 seconds at most for connecting.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5L);
    // Keeps libcurl's timeouts from using signals, which disturb threaded programs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    return handle.perform() == CURLE_OK;
}

} // namespace platform::TGeral
