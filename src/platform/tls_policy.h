#pragma once
// The one TLS rule of every transfer: TLS 1.2 or later, whatever the machine's OpenSSL policy
// would allow.

#include <curl/curl.h>

namespace platform {

void requireModernTls(CURL* curl);

// The rule above with the server's certificate and host name verified, against the given CA file
// when there is one (else the system's store). The file name must outlive the transfer.
void requireVerifiedTls(CURL* curl, const char* caFile);

} // namespace platform
