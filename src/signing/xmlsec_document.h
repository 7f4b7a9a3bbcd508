#pragma once
// What the signer and the verifier of certificate files share: xmlsec started once, a document
// parsed as it stands (no network, no entity expansion, no document type), an xmlsec key made from
// an OpenSSL key, and a signature context that borrows a key loaded once per pass.

#include "signing/xmlsec_handles.h"

#include <QByteArrayView>

#include <libxml/tree.h>
#include <xmlsec/keys.h>
#include <xmlsec/xmldsig.h>

#include <memory>

using EVP_PKEY = struct evp_pkey_st;

namespace signing {

// Once per program: the library, and the compact form of its output (no line feeds between the
// signature's elements, base64 values on one line), so a signed file keeps its one-line layout.
void initialiseXmlsec();

using Document = platform::Held<xmlDoc>;

// The document in `bytes`, read in `encoding` (nullptr: as its declaration says, whatever it
// declares being ignored otherwise). Throws platform::Error for text that is not well formed or
// that carries a document type, which could declare defaults or entities that a verifier would
// apply and we not.
Document parseDocument(QByteArrayView bytes, const char* encoding);

// An xmlsec key holding `key` (which keeps its own reference); nullptr when xmlsec refuses it.
platform::Held<xmlSecKey> adoptKey(EVP_PKEY* key);

struct ContextRelease {
    void operator()(xmlSecDSigCtx* context) const;
};
using SignatureContext = std::unique_ptr<xmlSecDSigCtx, ContextRelease>;

// A signature context that uses `key` without copying it (a copy is a new RSA object whose blinding
// OpenSSL sets up again, per file) and gives it back before it is destroyed.
SignatureContext borrowingContext(xmlSecKeyPtr key);

} // namespace signing
