#include "platform/internet.h"

#include "platform/tls_policy.h"

#include <curl/curl.h>

#include <memory>

namespace TGeral {

bool InternetDisponivel(const QString& endereco) {
    if (endereco.isEmpty())
        return false;
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                   curl_easy_cleanup);
    if (!curl)
        return false;
    const QByteArray url = endereco.toUtf8();
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.constData());
    curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 3L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 5L);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_FRESH_CONNECT, 1L);
    platform::requireModernTls(curl.get());
    return curl_easy_perform(curl.get()) == CURLE_OK;
}

} // namespace TGeral
