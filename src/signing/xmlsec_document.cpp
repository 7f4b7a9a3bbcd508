/*
 * Provides the xmlsec and libxml2 groundwork for signatures: starting the library, parsing into an
 * owned tree, wrapping an OpenSSL key and creating a context around it. Ownership is passed in
 * small steps, each Held being released only after the library has accepted its object.
 * initialiseXmlsec has to run before the key and context functions are used.
 */
#include "signing/xmlsec_document.h"

#include "platform/error.h"
#include "platform/openssl_handles.h"

#include <QString>

#include <libxml/parser.h>
#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <openssl/evp.h>

#include <mutex>

namespace signing {

void initialiseXmlsec() {
    static std::once_flag once;
    // If the start fails, the exception leaves the flag unset and the next call tries again.
    // Threads arriving meanwhile wait for the result.
    std::call_once(once, [] {
        xmlInitParser();
        if (xmlSecInit() < 0 || xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0)
            throw platform::Error(platform::ErrorKind::Signing,
                                  QStringLiteral("NÃO FOI POSSÍVEL INICIAR A ASSINATURA DIGITAL."));
        xmlSecSetDefaultLineFeed(reinterpret_cast<const xmlChar*>(""));
        // 1 << 24 is 16,777,216 characters per line, far above what is written here: a SHA-1
        // digest takes 28 and a 2048-bit RSA signature 344.
        xmlSecBase64SetDefaultLineSize(1 << 24);
    });
}

Document parseDocument(QByteArrayView bytes, const char* encoding) {
    const platform::Held<xmlParserCtxt> context(xmlNewParserCtxt());
    if (!context)
        throw std::bad_alloc();
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    // With an encoding given, the declaration is overruled. UTF-8 text still declaring ISO-8859-1
    // would otherwise have "ã" (C3 A3) read as two characters.
    if (encoding != nullptr)
        options |= XML_PARSE_IGNORE_ENC;
    Document doc(xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()),
                                   nullptr, encoding, options));
    if (!doc) {
        // The error belongs to the parser context, which is why the context is still held here.
        const xmlError* error = xmlCtxtGetLastError(context.get());
        throw platform::Error(platform::ErrorKind::Signing,
                              QStringLiteral("XML MAL FORMADO (LINHA %1): %2")
                                  .arg(error ? error->line : 0)
                                  .arg(error && error->message
                                           ? QString::fromUtf8(error->message).trimmed()
                                           : QString()));
    }
    if (doc->intSubset != nullptr)
        throw platform::Error(
            platform::ErrorKind::Signing,
            QStringLiteral("O XML TRAZ UMA DECLARAÇÃO DE TIPO (DOCTYPE), QUE NÃO É "
                           "ACEITA NUM ARQUIVO ASSINADO."));
    return doc;
}

platform::Held<xmlSecKey> adoptKey(EVP_PKEY* key) {
    platform::Held<xmlSecKey> result(xmlSecKeyCreate());
    if (!result)
        return nullptr;
    // Takes a reference of our own, since the adopting call below takes one over. Without it the
    // caller's key would be freed along with the xmlsec key.
    EVP_PKEY_up_ref(key);
    platform::Held<EVP_PKEY> reference(key);
    platform::Held<xmlSecKeyData> value(xmlSecOpenSSLEvpKeyAdopt(reference.get()));
    if (!value)
        return nullptr;
    (void)reference.release(); // the value holds it now
    if (xmlSecKeySetValue(result.get(), value.get()) < 0)
        return nullptr;
    (void)value.release(); // the key holds it now
    return result;
}

void ContextRelease::operator()(xmlSecDSigCtx* context) const {
    // xmlSecDSigCtxDestroy also destroys the key it finds in signKey, so the borrowed one is
    // detached first.
    context->signKey = nullptr;
    xmlSecDSigCtxDestroy(context);
}

// `key` must outlive the returned context, which keeps only the pointer.
SignatureContext borrowingContext(xmlSecKeyPtr key) {
    SignatureContext context(xmlSecDSigCtxCreate(nullptr));
    if (!context)
        throw std::bad_alloc();
    context->signKey = key;
    return context;
}

} // namespace signing
