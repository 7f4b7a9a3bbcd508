/*
 * Reaches certificates and keys on a token through its PKCS#11 module, using libp11. Listing and
 * opening each load the module anew: listing copies out what it found and lets the module go,
 * while opening logs in and hands the module to the SigningKey as its session. What links the two
 * calls is the CertificadoToken, whose slot index and identifier are looked up again in the new
 * listing.
 */
#include "signing/token.h"

#include "platform/error.h"
#include "platform/openssl_handles.h"
#include "signing/p11_handles.h"

#include <QFileInfo>

#include <libp11.h>
#include <openssl/bn.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <utility>

namespace signing {

namespace {

using namespace Qt::StringLiterals;

// The loaded module with its slots; the keys taken from it stay usable while it lives. The slots
// are released before the module is unloaded.
struct Module {
    // Members are destroyed in reverse order, so the context has to be declared before the slots
    // that need it for their release.
    p11::LoadedContext context;
    p11::SlotList slotList;

    // The count is kept in the deleter, since releasing the slots needs it too.
    unsigned int count() const { return slotList.get_deleter().count; }
    PKCS11_SLOT& slot(unsigned int index) const { return slotList.get()[index]; }
};

std::shared_ptr<Module> openModule(const QString& modulePath) {
    platform::Held<PKCS11_CTX> context(PKCS11_CTX_new());
    if (!context)
        throw std::bad_alloc();
    // An absolute path keeps the system loader from searching its own library directories for a
    // bare file name.
    const QByteArray path = QFileInfo(modulePath).absoluteFilePath().toLocal8Bit();
    if (modulePath.isEmpty() || PKCS11_CTX_load(context.get(), path.constData()) != 0)
        throw platform::Error(
            platform::ErrorKind::Signing,
            u"NÃO FOI POSSÍVEL CARREGAR O MÓDULO DO TOKEN \"%1\"."_s.arg(modulePath));
    auto module = std::make_shared<Module>();
    // Until the load succeeds the context is only to be freed; now it passes to the holder that
    // also unloads the module.
    module->context.reset(context.release());
    PKCS11_SLOT* listed = nullptr;
    unsigned int count = 0;
    if (PKCS11_enumerate_slots(module->context.get(), &listed, &count) != 0)
        throw platform::Error(platform::ErrorKind::Signing,
                              u"NÃO FOI POSSÍVEL LER OS LEITORES DO TOKEN."_s);
    module->slotList = p11::SlotList(listed, {module->context.get(), count});
    return module;
}

// The pointers belong to libp11 and are valid only while the module's slots are held. An empty
// reader, a token not initialised and a failed listing all give an empty list.
QList<PKCS11_CERT*> certificates(PKCS11_SLOT& slot) {
    QList<PKCS11_CERT*> found;
    if (slot.token == nullptr || !slot.token->initialized)
        return found;
    PKCS11_CERT* certs = nullptr;
    unsigned int count = 0;
    if (PKCS11_enumerate_certs(slot.token, &certs, &count) != 0)
        return found;
    for (unsigned int i = 0; i < count; ++i)
        if (certs[i].x509 != nullptr)
            found << &certs[i];
    return found;
}

// xmlsec takes an RSA key without its private exponent for a public one and refuses to sign with
// it; the card keeps the exponent and the key's own method signs on the card. A placeholder
// exponent marks the key as private; it is never used to compute anything.
void markPrivate(EVP_PKEY* key) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const platform::Held<RSA> rsa(EVP_PKEY_get1_RSA(key));
    // The holder has its own reference to the RSA object, released at the end. RSA_set0_key keeps
    // the modulus and public exponent when given null for them, and takes ownership of the
    // duplicated number.
    if (rsa && RSA_get0_d(rsa.get()) == nullptr)
        RSA_set0_key(rsa.get(), nullptr, nullptr, BN_dup(BN_value_one()));
#pragma GCC diagnostic pop
}

// The identifier is binary and may contain zero bytes, so its length is passed explicitly.
QByteArray identifier(const PKCS11_CERT& cert) {
    return QByteArray(reinterpret_cast<const char*>(cert.id), static_cast<qsizetype>(cert.id_len));
}

// A certificate that signs documents, as opposed to the authorities a card may carry beside it.
bool assina(X509* certificate) {
    // X509_check_ca gives 0 only for a certificate that is no authority. Without a key usage
    // extension nothing restricts the key, so it counts as signing. Otherwise one of the two bits
    // is enough: the mask is 0x80 | 0x40, so a usage of 0x20 (key encipherment alone) gives 0 and
    // is refused.
    if (X509_check_ca(certificate) != 0)
        return false;
    if ((X509_get_extension_flags(certificate) & EXFLAG_KUSAGE) == 0)
        return true;
    return (X509_get_key_usage(certificate) & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)) != 0;
}

} // namespace

QList<CertificadoToken> listarCertificadosToken(const QString& modulePath) {
    const auto module = openModule(modulePath);
    QList<CertificadoToken> list;
    for (unsigned int s = 0; s < module->count(); ++s) {
        PKCS11_SLOT& slot = module->slot(s);
        // Authorities are listed too, only marked by the last field. The slot number is the index
        // in this listing, which abrirCertificadoToken uses again in its own.
        for (PKCS11_CERT* cert : certificates(slot))
            list.append({QString::fromUtf8(slot.token->label).trimmed(), static_cast<int>(s),
                         identifier(*cert), describe(cert->x509), assina(cert->x509)});
    }
    return list;
}

SigningKey abrirCertificadoToken(const QString& modulePath, const CertificadoToken& certificado,
                                 const QString& pin) {
    const auto module = openModule(modulePath);
    // The slots were listed again, so the remembered index may now lie past the end or point to a
    // reader whose token was taken out.
    if (certificado.slot < 0 || static_cast<unsigned int>(certificado.slot) >= module->count() ||
        module->slot(static_cast<unsigned int>(certificado.slot)).token == nullptr)
        throw platform::Error(platform::ErrorKind::Signing,
                              u"O TOKEN \"%1\" NÃO ESTÁ CONECTADO."_s.arg(certificado.token));
    PKCS11_SLOT& slot = module->slot(static_cast<unsigned int>(certificado.slot));
    const QByteArray secret = pin.toUtf8();
    // Login comes before the key search because a token normally hides its private keys until
    // then.
    if (PKCS11_open_session(&slot, 0) != 0 || PKCS11_login(&slot, 0, secret.constData()) != 0)
        throw platform::Error(platform::ErrorKind::Signing,
                              u"PIN INCORRETO PARA O TOKEN \"%1\"."_s.arg(certificado.token));
    for (PKCS11_CERT* cert : certificates(slot)) {
        if (identifier(*cert) != certificado.id)
            continue;
        PKCS11_KEY* key = PKCS11_find_key(cert);
        // No key found and a key that cannot be obtained both end as a null holder, with the same
        // message.
        platform::Held<EVP_PKEY> privateKey(key ? PKCS11_get_private_key(key) : nullptr);
        if (!privateKey)
            throw platform::Error(platform::ErrorKind::Signing,
                                  u"O CERTIFICADO \"%1\" NÃO TEM CHAVE PRIVADA NO TOKEN E NÃO PODE "
                                  "ASSINAR."_s.arg(certificado.info.subject));
        markPrivate(privateKey.get());
        // The certificate is duplicated because the original belongs to the slot list. Passing the
        // module as the session keeps it loaded, with its login, for as long as the key lives.
        return SigningKey(std::move(privateKey), platform::Held<X509>(X509_dup(cert->x509)),
                          module);
    }
    // The loop ended without a matching identifier, as when another token now sits in the same
    // slot.
    throw platform::Error(platform::ErrorKind::Signing,
                          u"O CERTIFICADO \"%1\" NÃO ESTÁ MAIS NO TOKEN \"%2\"."_s.arg(
                              certificado.info.subject, certificado.token));
}

} // namespace signing
