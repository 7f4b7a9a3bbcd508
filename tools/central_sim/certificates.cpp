/*
 * Makes the throwaway keys and certificates that tests need, as PEM and PKCS#12 files. Two entry
 * points share one path: a fresh key goes into issue(), which fills in the certificate and signs
 * it, and the writers encode the result into a memory BIO that writeFile() puts on disk. Each
 * entry point first makes its own authority, whose certificate and key then sign the leaves, so
 * the authority has to stay alive until its loop ends. A failure reported through check() leaves
 * as an exception, and files written before it stay in the folder.
 */
#include "certificates.h"

#include "platform/openssl_handles.h"

#include <QDir>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <stdexcept>

namespace central_sim {

namespace {

using platform::Held;
using Key = Held<EVP_PKEY>;
using Certificate = Held<X509>;

// Throws with the name of the failed step only; the detail in OpenSSL's own error queue is not
// read. File errors from writeFile() come through here too and carry the same prefix.
void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("OpenSSL: ") + what);
    }
}

// An elliptic curve key, used for the authorities and the TLS leaves. The Held wrapper owns it, so
// callers pass on get() and keep the wrapper alive while the key is in use.
Key newKey() {
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key generation");
    return key;
}

// Signatures of certificate files are RSA.
Key newRsaKey() {
    Key key(EVP_RSA_gen(2048));
    check(key != nullptr, "key generation");
    return key;
}

// Builds the extension from OpenSSL's textual syntax, such as "critical,CA:TRUE". The context
// carries both certificates because some values are computed from them: "hash" reads the subject's
// public key and "keyid" reads the issuer's key identifier.
void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    const Held<X509_EXTENSION> extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    check(extension != nullptr, "extension");
    // The certificate takes a copy, so the wrapper still frees its own; -1 appends, which keeps
    // the extensions in the order of the calls.
    X509_add_ext(cert, extension.get(), -1);
}

// Seconds from the moment the certificates are made for.
struct Validity {
    long fromSeconds;
    long toSeconds;
};

// 86400 seconds. The longest span used here, 3650 days, is 315360000 seconds and still fits a
// 32-bit long.
constexpr long day = 24L * 3600L;

// In place of the alternative names: a certificate that signs documents, not a server's.
const char* const kSigner = "signer";

// A certificate for `key`; self-signed when `issuer` is null.
Certificate issue(EVP_PKEY* key, const char* commonName, const char* altNames, Validity validity,
                  time_t anchor, X509* issuer, EVP_PKEY* issuerKey) {
    Certificate cert(X509_new());
    check(cert != nullptr, "certificate");
    // The field counts from zero, so 2 means X.509 version 3, the version that may carry
    // extensions.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    check(RAND_bytes(serial, sizeof serial) == 1, "serial");
    // Clearing the top bit keeps the serial within 16 bytes: a first byte of 0xff becomes 0x7f.
    // With the bit set, the DER encoding of a positive integer would need an extra leading zero
    // byte.
    serial[0] &= 0x7f;
    const Held<BIGNUM> number(BN_bin2bn(serial, sizeof serial, nullptr));
    BN_to_ASN1_INTEGER(number.get(), X509_get_serialNumber(cert.get()));
    // Both limits are offsets from the same anchor, so {-day, 825 * day} starts 24 hours before it
    // and ends 825 days after it.
    X509_time_adj(X509_getm_notBefore(cert.get()), validity.fromSeconds, &anchor);
    X509_time_adj(X509_getm_notAfter(cert.get()), validity.toSeconds, &anchor);
    // Has to come before the extensions, since the subject key identifier is a hash of this key.
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Sondrelia testes"), -1, -1,
                               0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // A self-signed certificate is its own issuer. Its subject name must already be complete here,
    // because the next call copies it as the issuer name.
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    // Compares the pointer, not the text: a caller gets this branch by passing kSigner itself. The
    // check stands first because kSigner is also non-null and would otherwise be taken as a list
    // of alternative names.
    if (altNames == kSigner) {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,nonRepudiation");
        // "always" makes the extension fail when the issuer has no key identifier; the authorities
        // made here have one, since issue() adds it to each certificate.
        addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    } else if (altNames) {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
        addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        addExtension(cert.get(), signer, NID_subject_alt_name, altNames);
        addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    } else {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // Signing comes last because the signature covers everything set above; a later change would
    // invalidate it. X509_sign returns the signature's length, and zero on failure.
    check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signature");
    return cert;
}

// A file with a private key is for the owner alone from the moment it exists.
void writeFile(const QString& path, BIO* bio, bool secret) {
    // Points into the BIO's own buffer without copying, so the BIO must outlive the write below.
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto shared = ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile file(path);
    // The permissions given to open() count only when it creates the file; setPermissions() also
    // covers one left by an earlier run. Both come before the write, so the content never enters a
    // file with wider permissions.
    check(file.open(QIODevice::WriteOnly, secret ? ownerOnly : shared) &&
              file.setPermissions(secret ? ownerOnly : shared) && file.write(data, size) == size,
          "file");
}

using Bio = Held<BIO>;

Bio memoryBio() {
    Bio bio(BIO_new(BIO_s_mem()));
    check(bio != nullptr, "memory");
    return bio;
}

// Writes one thing per call: the key when `key` is given, and then `cert` is not looked at,
// otherwise the certificate. The key is written without a passphrase, and its presence is what
// makes the file owner-only.
void writePem(const QString& path, X509* cert, EVP_PKEY* key) {
    const Bio bio = memoryBio();
    const bool ok =
        key ? PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1
            : PEM_write_bio_X509(bio.get(), cert) == 1;
    check(ok, "PEM");
    writeFile(path, bio.get(), key != nullptr);
}

// A PKCS#12 file with the certificate and, when given, its key, protected by the password.
void writePkcs12(const QString& path, X509* cert, EVP_PKEY* key, const QByteArray& password) {
    // The zeros leave the algorithms and iteration counts to OpenSSL's defaults. With a null key
    // the file holds the certificate alone.
    const Held<PKCS12> p12(
        PKCS12_create(password.constData(), "Sondrelia", key, cert, nullptr, 0, 0, 0, 0, 0));
    check(p12 != nullptr, "PKCS#12");
    const Bio bio = memoryBio();
    check(i2d_PKCS12_bio(bio.get(), p12.get()) == 1, "PKCS#12");
    writeFile(path, bio.get(), key != nullptr);
}

} // namespace

// The authority's private key is never written, so nothing more can be issued under ca.pem after
// this returns. Each run makes a new authority, and leaves from an earlier run do not verify
// against it.
void makeTestCertificates(const QString& dir) {
    // TLS peers check validity against the system's clock, never the program's.
    const time_t anchor = std::time(nullptr);
    const QDir folder(dir);
    const auto path = [&](const char* file) { return folder.filePath(QString::fromLatin1(file)); };
    const Validity current{-day, 825 * day};

    const Key caKey = newKey();
    const Certificate ca = issue(caKey.get(), "Sondrelia CA de testes", nullptr, {-day, 3650 * day},
                                 anchor, nullptr, nullptr);
    writePem(path("ca.pem"), ca.get(), nullptr);

    const Key rogueKey = newKey();
    const Certificate rogue = issue(rogueKey.get(), "Autoridade desconhecida", nullptr, current,
                                    anchor, nullptr, nullptr);

    // One row for each server certificate to make. The issuer pointers are borrowed from the
    // wrappers above.
    struct Leaf {
        const char* base;
        const char* altNames;
        Validity validity;
        X509* issuer;
        EVP_PKEY* issuerKey;
    };
    // Each faulty row differs from the first in one respect: validity, host name or issuer. A
    // refusal can therefore be traced to that one cause.
    const Leaf leaves[] = {
        {"server", "IP:127.0.0.1,DNS:localhost", current, ca.get(), caKey.get()},
        {"expired", "IP:127.0.0.1,DNS:localhost", {-30 * day, -day}, ca.get(), caKey.get()},
        {"otherhost", "DNS:central.invalid", current, ca.get(), caKey.get()},
        {"untrusted", "IP:127.0.0.1,DNS:localhost", current, rogue.get(), rogueKey.get()},
    };
    for (const Leaf& leaf : leaves) {
        const Key key = newKey();
        const Certificate cert = issue(key.get(), "central simulada", leaf.altNames, leaf.validity,
                                       anchor, leaf.issuer, leaf.issuerKey);
        const QString base = QString::fromLatin1(leaf.base);
        writePem(folder.filePath(base + QStringLiteral(".pem")), cert.get(), nullptr);
        writePem(folder.filePath(base + QStringLiteral(".key")), nullptr, key.get());
    }
}

// Counts validity from the caller's clock, so a fixed `now` gives the same validity periods on
// every run, while keys and serials still change.
void makeSigningCertificates(const QString& dir, const QString& password, const QDateTime& now) {
    const time_t anchor = now.toSecsSinceEpoch();
    const QDir folder(dir);
    const auto path = [&](const QString& file) { return folder.filePath(file); };
    const QByteArray secret = password.toUtf8();

    const Key caKey = newKey();
    const Certificate ca = issue(caKey.get(), "Sondrelia AC de assinatura de testes", nullptr,
                                 {-day, 3650 * day}, anchor, nullptr, nullptr);
    writePem(path(QStringLiteral("signing-ca.pem")), ca.get(), nullptr);

    // `withKey` decides only what goes into the .p12 file; the separate .key file is written for
    // every row.
    struct Signer {
        const char* base;
        const char* commonName;
        Validity validity;
        bool withKey;
    };
    // With `now` on 1 March, office-notyet runs from 11 March to 10 April, and office-expired
    // ended on the last day of February.
    const Signer signers[] = {
        {"office", "CARTORIO DE TESTES:00000000000191", {-day, 825 * day}, true},
        {"office-expired", "CARTORIO VENCIDO:00000000000191", {-30 * day, -day}, true},
        {"office-notyet", "CARTORIO FUTURO:00000000000191", {10 * day, 40 * day}, true},
        {"office-nokey", "CARTORIO SEM CHAVE:00000000000191", {-day, 825 * day}, false},
    };
    for (const Signer& signer : signers) {
        const Key key = newRsaKey();
        const Certificate cert = issue(key.get(), signer.commonName, kSigner, signer.validity,
                                       anchor, ca.get(), caKey.get());
        const QString base = QString::fromLatin1(signer.base);
        // A null key also makes writePkcs12() use the shared permissions, as the file then holds
        // no secret.
        writePkcs12(path(base + QStringLiteral(".p12")), cert.get(),
                    signer.withKey ? key.get() : nullptr, secret);
        writePem(path(base + QStringLiteral(".pem")), cert.get(), nullptr);
        writePem(path(base + QStringLiteral(".key")), nullptr, key.get());
    }
}

} // namespace central_sim
