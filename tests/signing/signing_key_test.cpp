// The office's A1 certificate: opened with its password, and refused with a clear message when it
// cannot sign.

#include "signing/signing_fixture.h"

#include "signing/signing_key.h"
#include "testkit/raised.h"

namespace signing_test {
namespace {

using namespace Qt::StringLiterals;

TEST(SigningKeyTest, OfficeCertificateOpensWithItsPasswordAndCanSign) {
    const signing::SigningKey key = signing::loadPkcs12(certificate("office.p12"), kPassword);
    EXPECT_EQ(key.info().subject, u"CARTORIO DE TESTES:00000000000191"_s);
    EXPECT_EQ(key.info().issuer, u"Sondrelia AC de assinatura de testes"_s);
    EXPECT_NO_THROW(signing::checkUsable(key.certificate(), key.key(), kTestMoment));
}

TEST(SigningKeyTest, CertificatesThatCannotSignAreRefused) {
    struct Case {
        const char* name;
        const char* file;
        QString password;
        QString message;
    };
    const Case cases[] = {
        {"WrongPassword", "office.p12", u"errada"_s,
         u"SENHA INCORRETA PARA O CERTIFICADO \"office.p12\"."_s},
        {"NotPkcs12", "office.pem", kPassword,
         u"O ARQUIVO \"office.pem\" NÃO É UM CERTIFICADO A1 (PKCS#12) VÁLIDO."_s},
        {"NoKey", "office-nokey.p12", kPassword,
         u"O CERTIFICADO \"CARTORIO SEM CHAVE:00000000000191\" NÃO TEM CHAVE PRIVADA E NÃO PODE "
         "ASSINAR."_s},
        {"Expired", "office-expired.p12", kPassword,
         u"O CERTIFICADO \"CARTORIO VENCIDO:00000000000191\" VENCEU EM "_s},
        {"NotYetValid", "office-notyet.p12", kPassword,
         u"O CERTIFICADO \"CARTORIO FUTURO:00000000000191\" SÓ É VÁLIDO A PARTIR DE "_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const signing::SigningKey key = signing::loadPkcs12(certificate(c.file), c.password);
            signing::checkUsable(key.certificate(), key.key(), kTestMoment);
            ADD_FAILURE() << "accepted";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.kind(), platform::ErrorKind::Signing);
            EXPECT_TRUE(e.text().startsWith(c.message)) << e.text().toStdString();
        }
    }
}

} // namespace
} // namespace signing_test
