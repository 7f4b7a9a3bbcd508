#pragma once
// Test certificates for the simulated central: a certificate authority, a server certificate
// for 127.0.0.1 and localhost, and the faulty ones the transport must refuse.

#include <QString>

namespace central_sim {

// Writes into `dir` (which must exist):
//   ca.pem                      the authority that tests and the demo trust
//   server.pem, server.key      valid, for 127.0.0.1 and localhost
//   expired.pem, expired.key    same names, validity ended yesterday
//   otherhost.pem, otherhost.key  valid, for another host only
//   untrusted.pem, untrusted.key  valid, for 127.0.0.1, issued by an authority nobody trusts
// Throws std::runtime_error when OpenSSL fails.
void makeTestCertificates(const QString& dir);

} // namespace central_sim
