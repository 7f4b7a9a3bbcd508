// The office's certificate on a token (A3): SoftHSM2 stands in for the smart card, reached through
// its PKCS#11 module like any card's. Listed without the PIN, opened with the right one, refused
// with a wrong one or when the key is not the certificate's, and the file it signs verifies.

#include "signing/signing_fixture.h"

#include "signing/certificate_file.h"
#include "signing/token.h"
#include "signing/xml_signer.h"
#include "testkit/raised.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <libp11.h>
#include <openssl/pem.h>

namespace signing_test {
namespace {

using namespace Qt::StringLiterals;

const QString kModule = u"/usr/lib/softhsm/libsofthsm2.so"_s;
const QString kPin = u"4321"_s;

void run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStandardPaths::findExecutable(program), arguments);
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
}

// A certificate stored beside the key (same identifier), as a card issuer does.
void storeCertificate(const char* token, const char* pemFile) {
    PKCS11_CTX* context = PKCS11_CTX_new();
    ASSERT_EQ(PKCS11_CTX_load(context, kModule.toLocal8Bit().constData()), 0);
    PKCS11_SLOT* slotList = nullptr;
    unsigned int count = 0;
    ASSERT_EQ(PKCS11_enumerate_slots(context, &slotList, &count), 0);
    PKCS11_SLOT* slot = nullptr;
    for (unsigned int i = 0; i < count && slot == nullptr; ++i)
        if (slotList[i].token && qstrcmp(slotList[i].token->label, token) == 0)
            slot = &slotList[i];
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(PKCS11_open_session(slot, 1), 0);
    ASSERT_EQ(PKCS11_login(slot, 0, kPin.toLatin1().constData()), 0);
    FILE* pem = fopen(certificate(pemFile).toLocal8Bit().constData(), "r");
    ASSERT_NE(pem, nullptr);
    X509* cert = PEM_read_X509(pem, nullptr, nullptr, nullptr);
    fclose(pem);
    unsigned char id[] = {0x01};
    char label[] = "office";
    EXPECT_EQ(PKCS11_store_certificate(slot->token, cert, label, id, sizeof id, nullptr), 0);
    X509_free(cert);
    PKCS11_release_all_slots(context, slotList, count);
    PKCS11_CTX_unload(context);
    PKCS11_CTX_free(context);
}

class TokenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<testkit::TempDir>();
        const QString tokens = folder_->filePath(u"tokens"_s);
        QDir().mkpath(tokens);
        const QString config = folder_->filePath(u"softhsm2.conf"_s);
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            (u"directories.tokendir = "_s + tokens + u"\nobjectstore.backend = file\n"_s).toUtf8());
        file.close();
        qputenv("SOFTHSM2_CONF", config.toLocal8Bit());
        // The office's card, and a card where the office's key sits beside someone else's
        // certificate under the same identifier.
        for (const auto& [token, pem] :
             {std::pair{"CARTORIO", "office.pem"}, std::pair{"TROCADO", "office-nokey.pem"}}) {
            const QString label = QString::fromLatin1(token);
            run(u"softhsm2-util"_s, {u"--init-token"_s, u"--free"_s, u"--label"_s, label,
                                     u"--pin"_s, kPin, u"--so-pin"_s, u"87654321"_s});
            run(u"softhsm2-util"_s,
                {u"--import"_s, certificate("office.key"), u"--token"_s, label, u"--label"_s,
                 u"office"_s, u"--id"_s, u"01"_s, u"--pin"_s, kPin});
            storeCertificate(token, pem);
        }
    }
    static void TearDownTestSuite() {
        qunsetenv("SOFTHSM2_CONF");
        folder_.reset();
    }

    static signing::CertificadoToken onlyCertificate(const QString& token = u"CARTORIO"_s) {
        QList<signing::CertificadoToken> list = signing::listarCertificadosToken(kModule);
        list.removeIf([&](const signing::CertificadoToken& c) { return c.token != token; });
        EXPECT_EQ(list.size(), 1);
        return list.value(0);
    }

    static std::unique_ptr<testkit::TempDir> folder_;
};

std::unique_ptr<testkit::TempDir> TokenTest::folder_;

TEST_F(TokenTest, ListsTheCertificateWithoutThePin) {
    const signing::CertificadoToken certificado = onlyCertificate();
    EXPECT_EQ(certificado.token, u"CARTORIO"_s);
    EXPECT_EQ(certificado.info.subject, u"CARTORIO DE TESTES:00000000000191"_s);
    EXPECT_EQ(certificado.info.issuer, u"Sondrelia AC de assinatura de testes"_s);
}

TEST_F(TokenTest, RightPinSignsAFileThatVerifies) {
    const signing::SigningKey key =
        signing::abrirCertificadoToken(kModule, onlyCertificate(), kPin);
    EXPECT_NO_THROW(signing::checkUsable(key.certificate(), key.key(), kTestMoment));
    const signing::XmlSigner signer(key);
    const QString target = folder_->filePath(u"assinado.xml"_s);
    QFile out(target);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(signing::signedCertificate(
        "<AssinaturaCertidaoEletronica><Nome>JOS\xC9</Nome></AssinaturaCertidaoEletronica>", signer,
        kTestMoment));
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
            signing::abrirCertificadoToken(c.module, onlyCertificate(), c.pin);
            ADD_FAILURE() << "opened";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.kind(), platform::ErrorKind::Signing);
            EXPECT_EQ(e.text(), c.message);
        }
    }
}

TEST_F(TokenTest, KeyBesideSomeoneElsesCertificateIsRefused) {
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
