// The office's certificate on a token (A3): SoftHSM2 stands in for the smart card, reached through
// its PKCS#11 module like any card's. Listed without the PIN, opened with the right one, refused
// with a wrong one, and the file it signs verifies.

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

class TokenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<testkit::TempDir>();
        token_ = std::make_unique<testkit::SoftHsmToken>(folder_->path(), u"CARTORIO"_s, kPin);
        token_->store(certificate("office.key"), certificate("office.pem"), u"01"_s);
    }
    static void TearDownTestSuite() {
        token_.reset();
        folder_.reset();
    }

    static signing::CertificadoToken onlyCertificate() {
        const auto list = signing::listarCertificadosToken(kModule);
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
    const signing::XmlSigner signer(key);
    const QString target = folder_->filePath(u"assinado.xml"_s);
    QFile out(target);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(signing::signedCertificate(
        "<AssinaturaCertidaoEletronica><Nome>JOS\xC9</Nome></AssinaturaCertidaoEletronica>", signer,
        QDateTime(QDate(2026, 12, 15), QTime(9, 0))));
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
    const signing::CertificadoToken certificado = onlyCertificate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            signing::abrirCertificadoToken(c.module, certificado, c.pin);
            ADD_FAILURE() << "opened";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.kind(), platform::ErrorKind::Signing);
            EXPECT_EQ(e.text(), c.message);
        }
    }
}

} // namespace
} // namespace signing_test
