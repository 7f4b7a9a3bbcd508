#pragma once
// The check that a verifier makes of a signed certificate file, made before any source is removed:
// the file parses as its declaration says, its Signature carries the signer's certificate in
// KeyInfo, and the signature value and every digest verify with that certificate's public key.

#include "signing/xmlsec_handles.h"

#include <QByteArray>

using X509 = struct x509_st;

namespace signing {

class SignatureCheck {
public:
    explicit SignatureCheck(X509* signer);

    // Throws platform::Error saying why the file does not verify.
    void verify(const QByteArray& signedFile) const;

private:
    platform::Held<xmlSecKey> key_; // the signer's public key
    QByteArray certificate_;        // the signer's certificate, DER
};

} // namespace signing
