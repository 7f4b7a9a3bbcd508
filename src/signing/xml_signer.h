#pragma once
// The enveloped XML signature of a certificate file: over the whole document (a reference with an
// empty URI, transforms enveloped-signature and Canonical XML 1.0), Canonical XML 1.0 for the
// signed info, RSA with SHA-1, a SHA-1 digest, and KeyInfo/X509Data/X509Certificate with the
// signer's certificate as the last child of Signature. The key is loaded once per pass.

#include "signing/xmlsec_handles.h"

#include <QByteArray>
#include <QString>

namespace signing {

class SigningKey;

class XmlSigner {
public:
    explicit XmlSigner(const SigningKey& key);

    // Signs the document, placing the signature as the last child of the first element named
    // `element`, and returns the signed document in ISO-8859-1 (characters outside it as character
    // references), without a declaration and without line breaks added. Throws platform::Error.
    QByteArray sign(const QString& document, const QString& element) const;

private:
    platform::Held<xmlSecKey> key_; // the loaded key with its certificate
};

} // namespace signing
