#pragma once
// The clerk's sentence for a failed exchange with the central, in Portuguese, with the
// transport's own technical text after it for the IT person.

#include <QString>

#include <curl/curl.h>

namespace central {

// `verifyResult` is the certificate check's result (CURLINFO_SSL_VERIFYRESULT); `detail` the
// transport's error text, which may be empty.
QString transportFailureText(CURLcode code, long verifyResult, const QString& detail);

} // namespace central
