#pragma once
// Test certificates for the simulated central: a certificate authority, a server certificate
// for 127.0.0.1 and localhost, and the faulty ones the transport must refuse; and the office's
// signing certificates for the certificate files.

#include <QDateTime>
#include <QString>

namespace central_sim {

// Writes into `dir` (which must exist), valid from the system's clock, which TLS checks them
// against:
//   ca.pem                      the authority that tests and the demo trust
//   server.pem, server.key      valid, for 127.0.0.1 and localhost
//   expired.pem, expired.key    same names, validity ended yesterday
//   otherhost.pem, otherhost.key  valid, for another host only
//   untrusted.pem, untrusted.key  valid, for 127.0.0.1, issued by an authority nobody trusts
// Throws std::runtime_error when OpenSSL fails.
void makeTestCertificates(const QString& dir);

// Writes into `dir` (which must exist) a test authority for signed certificate files and RSA
// signing certificates issued by it, their validity counted from `now` (the program's clock, which
// tests fix):
//   signing-ca.pem                       the authority that verifiers trust
//   office.p12   (.pem, .key)            valid, key and certificate, protected by `password`
//   office-expired.p12 (.pem, .key)      validity ended yesterday
//   office-notyet.p12  (.pem, .key)      valid only from ten days on
//   office-nokey.p12   (.pem, .key)      valid, but the PKCS#12 file holds the certificate only
// Throws std::runtime_error when OpenSSL fails.
void makeSigningCertificates(const QString& dir, const QString& password, const QDateTime& now);

} // namespace central_sim
