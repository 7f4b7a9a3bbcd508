/*
 * Turns a certificate and its private key into a SigningKey, and refuses a pair that cannot sign
 * now. loadPkcs12 reads both from a password-protected file, while other sources can build a
 * SigningKey directly with a session to keep alive. describe extracts the names and dates that the
 * messages and the validity check work from. loadPkcs12 does not look at dates or key type, so a
 * caller runs checkUsable on the result before signing.
 */
#include "signing/signing_key.h"

#include "platform/error.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <mutex>
#include <utility>

namespace signing {

namespace {

// The search starts at -1, before the first entry, so the first common name wins. Without one, or
// when it does not convert to UTF-8, the whole name is given on one line.
QString nameText(X509_NAME* name) {
    const int index = X509_NAME_get_index_by_NID(name, NID_commonName, -1);
    if (index >= 0) {
        unsigned char* utf8 = nullptr;
        const int length =
            ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)));
        if (length >= 0) {
            QString text = QString::fromUtf8(reinterpret_cast<const char*>(utf8), length);
            OPENSSL_free(utf8);
            return text;
        }
    }
    // X509_NAME_oneline cuts a longer name to fit, with its ending zero, in these 512 bytes.
    char buffer[512];
    return QString::fromUtf8(X509_NAME_oneline(name, buffer, sizeof buffer));
}

// Gives an invalid QDateTime when the time cannot be read. struct tm counts years from 1900 and
// months from 0, so tm_year 125 with tm_mon 0 becomes January 2025.
QDateTime moment(const ASN1_TIME* time) {
    struct tm parts {};
    if (ASN1_TIME_to_tm(time, &parts) != 1)
        return {};
    return QDateTime(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                     QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), Qt::UTC);
}

// The day is the one on the local calendar: 01:00 UTC on 01/01/2025 shows as 31/12/2024 where the
// clock is three hours behind.
QString date(const QDateTime& moment) {
    return moment.toLocalTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}

// Certificates exported by older Windows versions protect the key with ciphers that OpenSSL keeps
// in its legacy provider; the default provider must stay loaded beside it.
void loadProviders() {
    // The providers are loaded once per process, even with several threads calling. The results
    // are not tested: without the legacy provider, files with current ciphers can still be read,
    // and one that needs it fails later in the parser.
    static std::once_flag once;
    std::call_once(once, [] {
        OSSL_PROVIDER_try_load(nullptr, "default", 1);
        OSSL_PROVIDER_try_load(nullptr, "legacy", 1);
    });
}

} // namespace

CertificateInfo describe(X509* certificate) {
    return {nameText(X509_get_subject_name(certificate)),
            nameText(X509_get_issuer_name(certificate)), moment(X509_get0_notBefore(certificate)),
            moment(X509_get0_notAfter(certificate))};
}

// One arg call fills all four places in a single pass, so a "%3" inside a certificate's name stays
// as text.
QString describeText(const CertificateInfo& info) {
    return QStringLiteral("%1 (emitido por %2, válido de %3 a %4)")
        .arg(info.subject, info.issuer, date(info.notBefore), date(info.notAfter));
}

SigningKey::SigningKey(platform::Held<EVP_PKEY> key, platform::Held<X509> certificate,
                       std::shared_ptr<void> session)
    : session_(std::move(session)), key_(std::move(key)), certificate_(std::move(certificate)) {}

// Moving member by member would replace session_ first and could close the old session while the
// old key still needs it. After the swap the old three leave with `other`, in its destruction
// order.
SigningKey& SigningKey::operator=(SigningKey&& other) noexcept {
    std::swap(session_, other.session_);
    std::swap(key_, other.key_);
    std::swap(certificate_, other.certificate_);
    return *this;
}

// Both limits belong to the period: a moment equal to notBefore or notAfter passes.
void checkValidity(const CertificateInfo& info, const QDateTime& now) {
    if (now < info.notBefore)
        throw platform::Error(platform::ErrorKind::Signing,
                              QStringLiteral("O CERTIFICADO \"%1\" SÓ É VÁLIDO A PARTIR DE %2.")
                                  .arg(info.subject, date(info.notBefore)));
    if (now > info.notAfter)
        throw platform::Error(platform::ErrorKind::Signing,
                              QStringLiteral("O CERTIFICADO \"%1\" VENCEU EM %2.")
                                  .arg(info.subject, date(info.notAfter)));
}

// The dates come first, so an expired certificate is reported as such even when its key is missing
// too. The null test has to precede the calls that read the key.
void checkUsable(X509* certificate, EVP_PKEY* key, const QDateTime& now) {
    const CertificateInfo info = describe(certificate);
    checkValidity(info, now);
    if (key == nullptr)
        throw platform::Error(
            platform::ErrorKind::Signing,
            QStringLiteral("O CERTIFICADO \"%1\" NÃO TEM CHAVE PRIVADA E NÃO PODE ASSINAR.")
                .arg(info.subject));
    if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA)
        throw platform::Error(
            platform::ErrorKind::Signing,
            QStringLiteral("O CERTIFICADO \"%1\" NÃO USA CHAVE RSA E NÃO PODE ASSINAR OS ARQUIVOS.")
                .arg(info.subject));
    // A verifier checks the signature against the certificate in KeyInfo: a key of another
    // certificate would sign files that nobody can verify.
    if (X509_check_private_key(certificate, key) != 1) {
        // The failed comparison leaves entries in OpenSSL's error queue for this thread; they are
        // cleared so that a later call's failure is not confused with them.
        ERR_clear_error();
        throw platform::Error(
            platform::ErrorKind::Signing,
            QStringLiteral("A CHAVE PRIVADA NÃO CORRESPONDE AO CERTIFICADO \"%1\": AS ASSINATURAS "
                           "NÃO SERIAM VÁLIDAS.")
                .arg(info.subject));
    }
}

SigningKey loadPkcs12(const QString& path, const QString& password) {
    loadProviders();
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(platform::ErrorKind::Signing,
                              QStringLiteral("NÃO FOI POSSÍVEL ABRIR O CERTIFICADO \"%1\": %2")
                                  .arg(name, file.errorString()));
    const QByteArray bytes = file.readAll();
    // d2i_PKCS12 moves the pointer it is given past what it read, so it gets this separate one.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const platform::Held<PKCS12> p12(d2i_PKCS12(nullptr, &data, static_cast<long>(bytes.size())));
    if (!p12)
        throw platform::Error(
            platform::ErrorKind::Signing,
            QStringLiteral("O ARQUIVO \"%1\" NÃO É UM CERTIFICADO A1 (PKCS#12) VÁLIDO.").arg(name));
    const QByteArray secret = password.toUtf8();
    // Testing the MAC first lets a wrong password have its own message. A file without a MAC goes
    // straight to the parser, whose failure message has to name both possible causes.
    if (PKCS12_mac_present(p12.get()) &&
        PKCS12_verify_mac(p12.get(), secret.constData(), static_cast<int>(secret.size())) != 1)
        throw platform::Error(
            platform::ErrorKind::Signing,
            QStringLiteral("SENHA INCORRETA PARA O CERTIFICADO \"%1\".").arg(name));
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* chain = nullptr;
    if (PKCS12_parse(p12.get(), secret.constData(), &key, &certificate, &chain) != 1)
        throw platform::Error(
            platform::ErrorKind::Signing,
            QStringLiteral("NÃO FOI POSSÍVEL LER O CERTIFICADO \"%1\" (SENHA INCORRETA OU "
                           "FORMATO NÃO SUPORTADO).")
                .arg(name));
    // The parser gives as the certificate only the one whose public key is the key's. A file
    // without a key lists its certificate among the others, and is named by it below; one with a
    // key but no matching certificate (only the authority's, or someone else's) cannot sign.
    const platform::Held<STACK_OF(X509)> others(chain);
    // The certificate is taken off the stack, so `others` frees only the remaining ones and
    // `result` becomes its single owner.
    if (key == nullptr && certificate == nullptr && others && sk_X509_num(others.get()) > 0)
        certificate = sk_X509_shift(others.get());
    // Ownership is taken before the checks below, so that their exceptions free the key and the
    // certificate.
    SigningKey result{platform::Held<EVP_PKEY>(key), platform::Held<X509>(certificate)};
    if (certificate == nullptr && key != nullptr)
        throw platform::Error(
            platform::ErrorKind::Signing,
            QStringLiteral("O ARQUIVO \"%1\" NÃO CONTÉM O CERTIFICADO DA SUA CHAVE PRIVADA E NÃO "
                           "PODE ASSINAR.")
                .arg(name));
    if (certificate == nullptr)
        throw platform::Error(platform::ErrorKind::Signing,
                              QStringLiteral("O ARQUIVO \"%1\" NÃO CONTÉM CERTIFICADO.").arg(name));
    if (key == nullptr)
        throw platform::Error(
            platform::ErrorKind::Signing,
            QStringLiteral("O CERTIFICADO \"%1\" NÃO TEM CHAVE PRIVADA E NÃO PODE ASSINAR.")
                .arg(describe(certificate).subject));
    return result;
}

} // namespace signing
