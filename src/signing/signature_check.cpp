/*
 * Checks a signed XML file as its receiver would, against one certificate fixed at construction.
 * The constructor keeps that certificate's DER bytes and public key; verify parses the file, finds
 * its Signature, compares the certificate carried there with those bytes and lets xmlsec check the
 * rest. Each failed step throws, so a plain return means the file passed.
 */
#include "signing/signature_check.h"

#include "platform/error.h"
#include "signing/xmlsec_document.h"

#include <xmlsec/xmltree.h>

#include <openssl/x509.h>

namespace signing {

namespace {

platform::Error refused(const char* reason) {
    return platform::Error(platform::ErrorKind::Signing, QString::fromUtf8(reason));
}

// A null parent gives null, so nested lookups need a single test at the end.
xmlNodePtr child(xmlNodePtr parent, const xmlChar* name) {
    return parent ? xmlSecFindChild(parent, name, xmlSecDSigNs) : nullptr;
}

QByteArray content(xmlNodePtr node) {
    xmlChar* text = xmlNodeGetContent(node);
    const QByteArray bytes(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return bytes;
}

} // namespace

SignatureCheck::SignatureCheck(X509* signer) {
    initialiseXmlsec();
    unsigned char* der = nullptr;
    // Given a null output pointer, i2d_X509 allocates the buffer itself, hence the OPENSSL_free
    // after the copy.
    const int length = i2d_X509(signer, &der);
    if (length > 0) {
        certificate_ = QByteArray(reinterpret_cast<const char*>(der), length);
        OPENSSL_free(der);
    }
    key_ = adoptKey(X509_get0_pubkey(signer));
    if (!key_ || certificate_.isEmpty())
        throw refused("NÃO FOI POSSÍVEL CARREGAR O CERTIFICADO PARA VERIFICAR AS ASSINATURAS.");
}

void SignatureCheck::verify(const QByteArray& signedFile) const {
    const Document doc = parseDocument(signedFile, nullptr);
    xmlNodePtr signature =
        xmlSecFindNode(xmlDocGetRootElement(doc.get()), xmlSecNodeSignature, xmlSecDSigNs);
    if (signature == nullptr)
        throw refused("O ARQUIVO NÃO TEM ASSINATURA.");
    // A verifier takes the key from the certificate in KeyInfo: it must be the signer's.
    xmlNodePtr certificate = child(child(child(signature, xmlSecNodeKeyInfo), xmlSecNodeX509Data),
                                   xmlSecNodeX509Certificate);
    // Decoded bytes are compared, so line breaks in the base64 text make no difference.
    if (certificate == nullptr || QByteArray::fromBase64(content(certificate)) != certificate_)
        throw refused("A ASSINATURA NÃO TRAZ O CERTIFICADO DO ASSINANTE.");
    const SignatureContext context = borrowingContext(key_.get());
    // The return value tells only whether the check could run; a mismatch shows in status, so both
    // are tested.
    if (xmlSecDSigCtxVerify(context.get(), signature) < 0 ||
        context->status != xmlSecDSigStatusSucceeded)
        throw refused("A ASSINATURA OU O RESUMO DO CONTEÚDO NÃO CONFERE.");
}

} // namespace signing
