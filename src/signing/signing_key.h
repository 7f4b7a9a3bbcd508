#pragma once
// The office's certificate with its private key, ready to sign: from a PKCS#12 file (A1) or from a
// token or smart card (A3, see token.h). What the clerk sees of a certificate, and the checks that
// refuse one that cannot sign now, live here too.

#include "platform/openssl_handles.h"

#include <QDateTime>
#include <QString>

#include <memory>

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
    // `session` (may be null) is whatever keeps the key usable.
    SigningKey(platform::Held<EVP_PKEY> key, platform::Held<X509> certificate,
               std::shared_ptr<void> session = {});
    SigningKey(SigningKey&&) noexcept = default;
    // Swaps, so that the key given up goes before its own session.
    SigningKey& operator=(SigningKey&&) noexcept;

    EVP_PKEY* key() const { return key_.get(); }
    X509* certificate() const { return certificate_.get(); }
    CertificateInfo info() const { return describe(certificate_.get()); }

private:
    // Destroyed from the last up: the key goes before the token's session that it needs.
    std::shared_ptr<void> session_;
    platform::Held<EVP_PKEY> key_;
    platform::Held<X509> certificate_;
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
