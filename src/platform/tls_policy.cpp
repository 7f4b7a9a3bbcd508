/*
 * Sets the TLS rules on a curl handle before its transfer; a null or empty caFile leaves the
 * handle's CA setting alone.
 */
#include "platform/tls_policy.h"

namespace platform {

void requireVerifiedTls(CURL* curl, const char* caFile) {
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (caFile && *caFile)
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile);
}

} // namespace platform
