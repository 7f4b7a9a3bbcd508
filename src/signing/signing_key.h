#pragma once
// The office's certificate with its private key, ready to sign: from a PKCS#12 file (A1) or from a
// token or smart card (A3, see token.h). What the clerk sees of a certificate, and the checks that
// refuse one that cannot sign now, live here too.

#include <QDateTime>
#include <QString>

#include <memory>

using EVP_PKEY = struct evp_pkey_st;
using X509 = struct x509_st;

namespace signing {

struct CertificateInfo {
    QString subject; // the common name, or the whole name when it has none
    QString issuer;
    QDateTime notBefore;
    QDateTime notAfter;
};

CertificateInfo describe(X509* certificate);
// "NOME (emitido por AUTORIDADE, válido de dd/mm/yyyy a dd/mm/yyyy)".
QString describeText(const CertificateInfo& info);

// A private key with its certificate. Keys on a token stay usable while the key lives: it keeps
// the token's session open.
class SigningKey {
public:
    // Takes ownership of both; `session` (may be null) is whatever keeps the key usable.
    SigningKey(EVP_PKEY* key, X509* certificate, std::shared_ptr<void> session = {});
    ~SigningKey();
    SigningKey(SigningKey&&) noexcept;
    SigningKey& operator=(SigningKey&&) noexcept;

    EVP_PKEY* key() const { return key_; }
    X509* certificate() const { return certificate_; }
    CertificateInfo info() const { return describe(certificate_); }

private:
    std::shared_ptr<void> session_;
    EVP_PKEY* key_;
    X509* certificate_;
};

// Throws platform::Error with a message for the clerk when the certificate is not valid at `now`.
void checkValidity(const CertificateInfo& info, const QDateTime& now);
// The same, and also for a missing key, one that is not RSA (the signature is RSA with SHA-1), or
// one whose public half is not the certificate's.
void checkUsable(X509* certificate, EVP_PKEY* key, const QDateTime& now);

// Opens a PKCS#12 file (.pfx, .p12) with its password. Throws platform::Error naming the file for a
// wrong password, a file that is not PKCS#12, one that holds no private key, or one without the
// certificate of its key.
SigningKey loadPkcs12(const QString& path, const QString& password);

} // namespace signing
