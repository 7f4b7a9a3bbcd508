#include "platform/tls_policy.h"

namespace platform {

void requireModernTls(CURL* curl) {
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
}

} // namespace platform
