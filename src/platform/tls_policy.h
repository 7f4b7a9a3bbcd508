#pragma once
// The one TLS rule of every transfer: TLS 1.2 or later, whatever the machine's OpenSSL policy
// would allow.

#include <curl/curl.h>

namespace platform {

void requireModernTls(CURL* curl);

} // namespace platform
