// The office's A1 certificate: opened with its password, and refused with a clear message when it
// cannot sign.

#include "signing/signing_fixture.h"

#include "platform/openssl_handles.h"
#include "signing/signing_key.h"
#include "testkit/raised.h"

#include <openssl/pem.h>
#include <openssl/pkcs12.h>

namespace signing_test {
namespace {

using namespace Qt::StringLiterals;
using platform::Held;

// T is deduced from the OpenSSL reader passed in, so one helper serves keys and certificates. A
// file that does not open gives an empty holder, and the reader is never called on a null BIO.
template <typename T>
Held<T> readPem(const char* file, T* (*read)(BIO*, T**, pem_password_cb*, void*)) {
    const Held<BIO> bio(BIO_new_file(certificate(file).toLocal8Bit().constData(), "r"));
    return Held<T>(bio ? read(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

// A PKCS#12 file holding the office's key beside another certificate only (no certificate of its
// own), as a careless export or a wrong bundle leaves it.
QString keyWithOtherCertificate(const testkit::TempDir& dir, const char* otherPem) {
    const Held<EVP_PKEY> key = readPem("office.key", PEM_read_bio_PrivateKey);
    Held<X509> other = readPem(otherPem, PEM_read_bio_X509);
    const Held<STACK_OF(X509)> others(sk_X509_new_null());
    // sk_X509_push returns the new number of elements, or 0 on failure. Only after a success does
    // the stack own the certificate; otherwise `other` must keep it and free it.
    if (sk_X509_push(others.get(), other.get()) > 0)
        (void)other.release(); // the stack holds it now
    const QByteArray secret = kPassword.toUtf8();
    // The null after the key is the place of the key's own certificate; the other one goes in only
    // through the list of extra certificates. The zeros leave the algorithms and iteration counts
    // to the library's defaults.
    const Held<PKCS12> p12(PKCS12_create(secret.constData(), "Sondrelia", key.get(), nullptr,
                                         others.get(), 0, 0, 0, 0, 0));
    // The name keeps the PEM's own ending: "signing-ca.pem" gives "signing-ca.pem.p12", which the
    // expected messages quote.
    const QString path = dir.filePath(QString::fromLatin1(otherPem) + u".p12"_s);
    const Held<BIO> out(BIO_new_file(path.toLocal8Bit().constData(), "wb"));
    // The handles are tested before the write, so a failed creation shows as a failed expectation
    // and not as a call on null. The path is returned either way.
    EXPECT_TRUE(p12 && out && i2d_PKCS12_bio(out.get(), p12.get()) == 1);
    return path;
}

TEST(SigningKeyTest, OfficeCertificateOpensWithItsPasswordAndCanSign) {
    const signing::SigningKey key = signing::loadPkcs12(certificate("office.p12"), kPassword);
    EXPECT_EQ(key.info().subject, u"CARTORIO DE TESTES:00000000000191"_s);
    EXPECT_EQ(key.info().issuer, u"Sondrelia AC de assinatura de testes"_s);
    // The moment is passed in explicitly, so the result does not depend on the date of the
    // machine.
    EXPECT_NO_THROW(signing::checkUsable(key.certificate(), key.key(), kTestMoment));
}

TEST(SigningKeyTest, CertificatesThatCannotSignAreRefused) {
    struct Case {
        const char* name;
        QString file;
        QString password;
        QString message;
    };
    const testkit::TempDir dir;
    const Case cases[] = {
        {"KeyWithTheAuthorityOnly", keyWithOtherCertificate(dir, "signing-ca.pem"), kPassword,
         u"O ARQUIVO \"signing-ca.pem.p12\" NÃO CONTÉM O CERTIFICADO DA SUA CHAVE PRIVADA E NÃO "
         "PODE ASSINAR."_s},
        {"KeyWithSomeoneElsesCertificate", keyWithOtherCertificate(dir, "office-nokey.pem"),
         kPassword,
         u"O ARQUIVO \"office-nokey.pem.p12\" NÃO CONTÉM O CERTIFICADO DA SUA CHAVE PRIVADA E NÃO "
         "PODE ASSINAR."_s},
        {"WrongPassword", certificate("office.p12"), u"errada"_s,
         u"SENHA INCORRETA PARA O CERTIFICADO \"office.p12\"."_s},
        {"NotPkcs12", certificate("office.pem"), kPassword,
         u"O ARQUIVO \"office.pem\" NÃO É UM CERTIFICADO A1 (PKCS#12) VÁLIDO."_s},
        {"NoKey", certificate("office-nokey.p12"), kPassword,
         u"O CERTIFICADO \"CARTORIO SEM CHAVE:00000000000191\" NÃO TEM CHAVE PRIVADA E NÃO PODE "
         "ASSINAR."_s},
        {"Expired", certificate("office-expired.p12"), kPassword,
         u"O CERTIFICADO \"CARTORIO VENCIDO:00000000000191\" VENCEU EM "_s},
        {"NotYetValid", certificate("office-notyet.p12"), kPassword,
         u"O CERTIFICADO \"CARTORIO FUTURO:00000000000191\" SÓ É VÁLIDO A PARTIR DE "_s},
    };
    // Loading and checking share one try block, so a case passes whichever of the two steps
    // refuses the certificate, as long as the kind and the message are right.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const signing::SigningKey key = signing::loadPkcs12(c.file, c.password);
            signing::checkUsable(key.certificate(), key.key(), kTestMoment);
            // Reached only when neither step threw.
            ADD_FAILURE() << "accepted";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.kind(), platform::ErrorKind::Signing);
            // Compared as a prefix because the messages of the expired and the not yet valid
            // certificate go on after the expected text, which stops just before the date.
            EXPECT_TRUE(e.text().startsWith(c.message)) << e.text().toStdString();
        }
    }
}

} // namespace
} // namespace signing_test
