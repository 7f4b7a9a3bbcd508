/*
 * Signs XML documents with a key prepared once in the constructor. Each call to sign parses the
 * text into a tree, finds the parent element, adds an empty signature template under it, lets
 * xmlsec fill in the digest, signature value and certificate, and writes the tree out. The tree
 * owns the template from the moment it is attached, and the prepared key is only borrowed by each
 * signature context.
 */
#include "signing/xml_signer.h"

#include "platform/error.h"
#include "platform/openssl_handles.h"
#include "signing/signing_key.h"
#include "signing/xmlsec_document.h"

#include <libxml/xmlsave.h>
#include <xmlsec/crypto.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

#include <openssl/x509.h>

namespace signing {

namespace {

const auto* xml(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

// Searches depth first, in document order, over `node`, its following siblings and their
// descendants. libxml2 keeps the prefix apart from node->name, so `a:lote` matches "lote" whatever
// its namespace. In <a><b><c/></b><c/></a> a search for "c" gives the one inside b.
xmlNodePtr findElement(xmlNodePtr node, const QByteArray& name) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        if (name == reinterpret_cast<const char*>(node->name))
            return node;
        if (xmlNodePtr inner = findElement(node->children, name))
            return inner;
    }
    return nullptr;
}

// Builds the Signature with its values still empty. Once xmlAddChild succeeds the document owns
// it, so the later failures return nullptr without freeing it.
xmlNodePtr addTemplate(xmlDocPtr doc, xmlNodePtr parent) {
    xmlNodePtr signature = xmlSecTmplSignatureCreate(doc, xmlSecTransformInclC14NId,
                                                     xmlSecTransformRsaSha1Id, nullptr);
    if (signature == nullptr || xmlAddChild(parent, signature) == nullptr)
        return nullptr;
    xmlNodePtr reference = xmlSecTmplSignatureAddReference(signature, xmlSecTransformSha1Id,
                                                           nullptr, xml(""), nullptr);
    // The enveloped transform must come first: it takes the Signature itself out of what is
    // digested. Otherwise the digest would cover the element that is yet to receive it.
    // Canonicalisation then turns the remaining nodes into bytes.
    if (reference == nullptr ||
        xmlSecTmplReferenceAddTransform(reference, xmlSecTransformEnvelopedId) == nullptr ||
        xmlSecTmplReferenceAddTransform(reference, xmlSecTransformInclC14NId) == nullptr)
        return nullptr;
    xmlNodePtr keyInfo = xmlSecTmplSignatureEnsureKeyInfo(signature, nullptr);
    xmlNodePtr x509 = keyInfo ? xmlSecTmplKeyInfoAddX509Data(keyInfo) : nullptr;
    if (x509 == nullptr || xmlSecTmplX509DataAddCertificate(x509) == nullptr)
        return nullptr;
    return signature;
}

// In ISO-8859-1 "ã" becomes the single byte E3, while an em dash, which that set lacks, becomes
// &#8212;.
QByteArray serialise(xmlDocPtr doc) {
    const platform::Held<xmlBuffer> buffer(xmlBufferCreate());
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer.get(), "ISO-8859-1", XML_SAVE_NO_DECL);
    if (save == nullptr)
        throw std::bad_alloc();
    const long written = xmlSaveDoc(save, doc);
    // Closing flushes the output into the buffer, so it must precede reading it. It also comes
    // before the error check, so the save context is freed on both paths.
    xmlSaveClose(save);
    if (written < 0)
        throw platform::Error(platform::ErrorKind::Signing,
                              QStringLiteral("NÃO FOI POSSÍVEL GERAR O XML ASSINADO."));
    return QByteArray(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                      xmlBufferLength(buffer.get()));
}

// Hands `data` a copy of `certificate` through `adopt`; xmlsec owns the copy only when it takes it.
bool adoptCopy(int (*adopt)(xmlSecKeyDataPtr, X509*), xmlSecKeyDataPtr data, X509* certificate) {
    // Until release the Held frees the copy, which covers a refusal by `adopt`. Releasing after
    // success prevents a second free.
    platform::Held<X509> copy(X509_dup(certificate));
    if (!copy || adopt(data, copy.get()) < 0)
        return false;
    (void)copy.release();
    return true;
}

// The library must be started before any key object is made. The certificate is handed over twice,
// as the key's own and as one of the X509 data's certificates, and each call adopts a separate
// copy so that no object has two owners.
platform::Held<xmlSecKey> loadKey(const SigningKey& signingKey) {
    initialiseXmlsec();
    platform::Held<xmlSecKey> key = adoptKey(signingKey.key());
    // Only the signer's certificate goes into KeyInfo.
    xmlSecKeyDataPtr certificates =
        key ? xmlSecKeyEnsureData(key.get(), xmlSecOpenSSLKeyDataX509Id) : nullptr;
    if (certificates == nullptr ||
        !adoptCopy(xmlSecOpenSSLKeyDataX509AdoptKeyCert, certificates, signingKey.certificate()) ||
        !adoptCopy(xmlSecOpenSSLKeyDataX509AdoptCert, certificates, signingKey.certificate()))
        throw platform::Error(platform::ErrorKind::Signing,
                              QStringLiteral("NÃO FOI POSSÍVEL CARREGAR A CHAVE DO CERTIFICADO."));
    return key;
}

} // namespace

XmlSigner::XmlSigner(const SigningKey& signingKey) : key_(loadKey(signingKey)) {}

QByteArray XmlSigner::sign(const QString& document, const QString& element) const {
    // The text is ours, already decoded: a declaration left in it says nothing about its bytes.
    Document doc = parseDocument(document.toUtf8(), "UTF-8");
    // The search starts at the root, so the root itself may be the element asked for.
    xmlNodePtr parent = findElement(xmlDocGetRootElement(doc.get()), element.toUtf8());
    if (parent == nullptr)
        throw platform::Error(platform::ErrorKind::Signing,
                              QStringLiteral("O XML NÃO TEM O ELEMENTO %1.").arg(element));
    xmlNodePtr signature = addTemplate(doc.get(), parent);
    if (signature == nullptr)
        throw std::bad_alloc();
    // A fresh context for each document, because it gathers the state of one signature. Declared
    // after `doc`, it is destroyed before the tree it worked on.
    const SignatureContext context = borrowingContext(key_.get());
    if (xmlSecDSigCtxSign(context.get(), signature) < 0)
        throw platform::Error(platform::ErrorKind::Signing,
                              QStringLiteral("A ASSINATURA DIGITAL DO XML FALHOU."));
    return serialise(doc.get());
}

} // namespace signing
