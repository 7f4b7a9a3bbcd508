#include "signing/xml_signer.h"

#include "platform/error.h"
#include "signing/signing_key.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>
#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <mutex>

namespace signing {

namespace {

const auto* xml(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

// Once per program: the library, and the compact form of its output (no line feeds between the
// signature's elements, base64 values on one line), so the file keeps the one-line layout.
void initialise() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        if (xmlSecInit() < 0 || xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0)
            throw platform::Error(platform::ErrorKind::Signing,
                                  QStringLiteral("NÃO FOI POSSÍVEL INICIAR A ASSINATURA DIGITAL."));
        xmlSecSetDefaultLineFeed(xml(""));
        xmlSecBase64SetDefaultLineSize(1 << 24);
    });
}

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

Document parse(const QString& document) {
    const QByteArray utf8 = document.toUtf8();
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(xmlNewParserCtxt(),
                                                                         xmlFreeParserCtxt);
    if (!context)
        throw std::bad_alloc();
    // No network, no entity expansion, no DTD loading: the text is read as it stands.
    Document doc(xmlCtxtReadMemory(context.get(), utf8.constData(), static_cast<int>(utf8.size()),
                                   nullptr, "UTF-8",
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                 xmlFreeDoc);
    if (!doc) {
        const xmlError* error = xmlCtxtGetLastError(context.get());
        throw platform::Error(platform::ErrorKind::Signing,
                              QStringLiteral("XML MAL FORMADO (LINHA %1): %2")
                                  .arg(error ? error->line : 0)
                                  .arg(error && error->message
                                           ? QString::fromUtf8(error->message).trimmed()
                                           : QString()));
    }
    // A document type could declare defaults or entities that a verifier would apply and we not.
    if (doc->intSubset != nullptr)
        throw platform::Error(
            platform::ErrorKind::Signing,
            QStringLiteral("O XML TRAZ UMA DECLARAÇÃO DE TIPO (DOCTYPE), QUE NÃO É "
                           "ACEITA NUM ARQUIVO ASSINADO."));
    return doc;
}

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

xmlNodePtr addTemplate(xmlDocPtr doc, xmlNodePtr parent) {
    xmlNodePtr signature = xmlSecTmplSignatureCreate(doc, xmlSecTransformInclC14NId,
                                                     xmlSecTransformRsaSha1Id, nullptr);
    if (signature == nullptr || xmlAddChild(parent, signature) == nullptr)
        return nullptr;
    xmlNodePtr reference = xmlSecTmplSignatureAddReference(signature, xmlSecTransformSha1Id,
                                                           nullptr, xml(""), nullptr);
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

QByteArray serialise(xmlDocPtr doc) {
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), xmlBufferFree);
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer.get(), "ISO-8859-1", XML_SAVE_NO_DECL);
    if (save == nullptr)
        throw std::bad_alloc();
    const long written = xmlSaveDoc(save, doc);
    xmlSaveClose(save);
    if (written < 0)
        throw platform::Error(platform::ErrorKind::Signing,
                              QStringLiteral("NÃO FOI POSSÍVEL GERAR O XML ASSINADO."));
    return QByteArray(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                      xmlBufferLength(buffer.get()));
}

} // namespace

XmlSigner::XmlSigner(const SigningKey& signingKey) : key_(nullptr) {
    initialise();
    xmlSecKeyPtr key = xmlSecKeyCreate();
    const auto fail = [&key] {
        xmlSecKeyDestroy(key);
        throw platform::Error(platform::ErrorKind::Signing,
                              QStringLiteral("NÃO FOI POSSÍVEL CARREGAR A CHAVE DO CERTIFICADO."));
    };
    if (key == nullptr)
        fail();
    EVP_PKEY_up_ref(signingKey.key());
    xmlSecKeyDataPtr value = xmlSecOpenSSLEvpKeyAdopt(signingKey.key());
    if (value == nullptr) {
        EVP_PKEY_free(signingKey.key());
        fail();
    }
    if (xmlSecKeySetValue(key, value) < 0) {
        xmlSecKeyDataDestroy(value);
        fail();
    }
    // Only the signer's certificate goes into KeyInfo.
    xmlSecKeyDataPtr certificates = xmlSecKeyEnsureData(key, xmlSecOpenSSLKeyDataX509Id);
    if (certificates == nullptr ||
        xmlSecOpenSSLKeyDataX509AdoptKeyCert(certificates, X509_dup(signingKey.certificate())) <
            0 ||
        xmlSecOpenSSLKeyDataX509AdoptCert(certificates, X509_dup(signingKey.certificate())) < 0)
        fail();
    key_ = key;
}

XmlSigner::~XmlSigner() {
    xmlSecKeyDestroy(static_cast<xmlSecKeyPtr>(key_));
}

QByteArray XmlSigner::sign(const QString& document, const QString& element) const {
    Document doc = parse(document);
    xmlNodePtr parent = findElement(xmlDocGetRootElement(doc.get()), element.toUtf8());
    if (parent == nullptr)
        throw platform::Error(platform::ErrorKind::Signing,
                              QStringLiteral("O XML NÃO TEM O ELEMENTO %1.").arg(element));
    xmlNodePtr signature = addTemplate(doc.get(), parent);
    if (signature == nullptr)
        throw std::bad_alloc();
    // The context borrows the loaded key rather than a copy of it per file (a copy is a new RSA
    // object whose blinding OpenSSL sets up again), and gives it back before it is destroyed.
    const auto release = [](xmlSecDSigCtx* context) {
        context->signKey = nullptr;
        xmlSecDSigCtxDestroy(context);
    };
    std::unique_ptr<xmlSecDSigCtx, decltype(release)> context(xmlSecDSigCtxCreate(nullptr),
                                                              release);
    if (!context)
        throw std::bad_alloc();
    context->signKey = static_cast<xmlSecKeyPtr>(key_);
    if (xmlSecDSigCtxSign(context.get(), signature) < 0)
        throw platform::Error(platform::ErrorKind::Signing,
                              QStringLiteral("A ASSINATURA DIGITAL DO XML FALHOU."));
    return serialise(doc.get());
}

} // namespace signing
