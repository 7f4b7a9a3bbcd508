#pragma once
// The one TLS rule of every transfer (platform::CurlHandle applies it): TLS 1.2 or later whatever
// the machine's OpenSSL policy would allow, the server's certificate and host name verified.

#include <curl/curl.h>

namespace platform {

// Verified against the given CA file when there is one, else the system's store.
void requireVerifiedTls(CURL* curl, const char* caFile);

} // namespace platform
