// The office's certificate on a token (A3): SoftHSM2 stands in for the smart card, reached through
// its PKCS#11 module like any card's. Listed without the PIN, opened with the right one, refused
// with a wrong one or when the key is not the certificate's, and the file it signs verifies.

#include "signing/signing_fixture.h"

#include "signing/certificate_file.h"
#include "signing/token.h"
#include "signing/xml_signer.h"
#include "testkit/raised.h"
#include "testkit/softhsm_token.h"

#include <QFile>

namespace signing_test {
namespace {

using namespace Qt::StringLiterals;

const QString kModule = testkit::kSoftHsmModule;
const QString kPin = u"4321"_s;

// The tokens are made once for the whole suite and shared through static members. The tests only
// list, open and sign with them, so they do not depend on the order they run in.
class TokenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<testkit::TempDir>();
        // The office's card, and a card where the office's key sits beside someone else's
        // certificate under the same identifier.
        token_ = std::make_unique<testkit::SoftHsmToken>(folder_->path(), u"CARTORIO"_s, kPin);
        token_->store(certificate("office.key"), certificate("office.pem"), u"01"_s);
        token_->addToken(u"TROCADO"_s);
        // The identifier is what ties a key to its certificate on a token. Giving both the same
        // "01" makes this mismatched pair look like a proper one.
        token_->store(certificate("office.key"), certificate("office-nokey.pem"), u"01"_s,
                      u"TROCADO"_s);
    }
    static void TearDownTestSuite() {
        // The tokens were made in this folder, so they are released before it is deleted.
        token_.reset();
        folder_.reset();
    }

    // The module lists the certificates of both tokens, so they are narrowed down by token label.
    // If none is left the expectation fails, and value(0) returns a default object where an index
    // would run past the end.
    static signing::CertificadoToken onlyCertificate(const QString& token = u"CARTORIO"_s) {
        QList<signing::CertificadoToken> list = signing::listarCertificadosToken(kModule);
        list.removeIf([&](const signing::CertificadoToken& c) { return c.token != token; });
        EXPECT_EQ(list.size(), 1);
        return list.value(0);
    }

    static std::unique_ptr<testkit::TempDir> folder_;
    static std::unique_ptr<testkit::SoftHsmToken> token_;
};

std::unique_ptr<testkit::TempDir> TokenTest::folder_;
std::unique_ptr<testkit::SoftHsmToken> TokenTest::token_;

TEST_F(TokenTest, ListsTheCertificateWithoutThePin) {
    const signing::CertificadoToken certificado = onlyCertificate();
    EXPECT_EQ(certificado.token, u"CARTORIO"_s);
    EXPECT_EQ(certificado.info.subject, u"CARTORIO DE TESTES:00000000000191"_s);
    EXPECT_EQ(certificado.info.issuer, u"Sondrelia AC de assinatura de testes"_s);
    EXPECT_TRUE(certificado.assinatura);
}

TEST_F(TokenTest, RightPinSignsAFileThatVerifies) {
    const signing::SigningKey key =
        signing::abrirCertificadoToken(kModule, onlyCertificate(), kPin);
    EXPECT_NO_THROW(signing::checkUsable(key.certificate(), key.key(), kTestMoment));
    const signing::XmlSigner signer(key);
    const QString target = folder_->filePath(u"assinado.xml"_s);
    QFile out(target);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The name holds É as the single Latin-1 byte C9, so the signed content is not plain ASCII.
    // The hex escape ends at the "<", which is not a hex digit.
    out.write(signing::signedCertificate(
        "<AssinaturaCertidaoEletronica><Nome>JOS\xC9</Nome></AssinaturaCertidaoEletronica>", signer,
        kTestMoment));
    // Closing writes out what is still buffered; xmlsec1 is another process and reads only what
    // has reached the file.
    out.close();
    QString output;
    EXPECT_TRUE(verifiesWithXmlsec(target, &output)) << output.toStdString();
}

TEST_F(TokenTest, WrongPinAndMissingModuleAreRefused) {
    struct Case {
        const char* name;
        QString module;
        QString pin;
        QString message;
    };
    const Case cases[] = {
        {"WrongPin", kModule, u"0000"_s, u"PIN INCORRETO PARA O TOKEN \"CARTORIO\"."_s},
        {"MissingModule", u"/nao/existe/modulo.so"_s, kPin,
         u"NÃO FOI POSSÍVEL CARREGAR O MÓDULO DO TOKEN \"/nao/existe/modulo.so\"."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // The certificate is listed through the working module in both cases, so the missing
            // module is met only when opening.
            signing::abrirCertificadoToken(c.module, onlyCertificate(), c.pin);
            ADD_FAILURE() << "opened";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.kind(), platform::ErrorKind::Signing);
            // Compared whole: nothing in these messages varies between runs.
            EXPECT_EQ(e.text(), c.message);
        }
    }
}

TEST_F(TokenTest, KeyBesideSomeoneElsesCertificateIsRefused) {
    // Left outside the try block because opening is expected to succeed: the PIN is right and a
    // key is found. The mismatch comes out only in checkUsable, which compares the key with the
    // certificate.
    const signing::SigningKey key =
        signing::abrirCertificadoToken(kModule, onlyCertificate(u"TROCADO"_s), kPin);
    try {
        signing::checkUsable(key.certificate(), key.key(), kTestMoment);
        ADD_FAILURE() << "accepted";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.text(), u"A CHAVE PRIVADA NÃO CORRESPONDE AO CERTIFICADO \"CARTORIO SEM "
                            "CHAVE:00000000000191\": AS ASSINATURAS NÃO SERIAM VÁLIDAS."_s);
    }
}

} // namespace
} // namespace signing_test
