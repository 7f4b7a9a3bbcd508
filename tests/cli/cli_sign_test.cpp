// sign on the command line: the signing window's pass over the work folder's pairs of a range of
// dates, with an A1 file or a certificate on a token, its password or PIN never on the command
// line. The files are dated by their names; the certificates are valid around the real moment,
// which is the one the program signs at.

#include "cli_fixture.h"

#include "commands.h"
#include "demo/certificate_files.h"
#include "testkit/softhsm_token.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace clitest {
namespace {

using namespace Qt::StringLiterals;

const QDate kDay(2026, 3, 5);
const QString kTokenPin = u"4321"_s;

QString fileName(int sequence, const char* extension) {
    return demo::certificateName(kDay, sequence) + u"."_s + QString::fromLatin1(extension);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class CliSign : public CliTest {
protected:
    // The work folder holds two pairs of the day and an XML without its PDF.
    void SetUp() override {
        CliTest::SetUp();
        work = env.folder + u"/ARQUIVOS/"_s;
        certificates = env.folder + u"/assinatura/"_s;
        ASSERT_TRUE(QDir(work).removeRecursively());
        QDir().mkpath(work);
        for (int sequence : {1, 2, 3}) {
            writeFile(work + fileName(sequence, "xml"),
                      demo::certificateXml(u"MARIA DA CONCEIÇÃO"_s, sequence));
            if (sequence != 3)
                writeFile(work + fileName(sequence, "pdf"), demo::certificatePdf());
        }
    }

    QStringList sign(const QStringList& certificate) const {
        return QStringList{u"sign"_s,   u"--from"_s, u"05/03/2026"_s, u"--to"_s, u"2026-03-05"_s,
                           u"--user"_s, kAna} +
               certificate;
    }
    QProcessEnvironment withPin(const QString& pin) const {
        QProcessEnvironment environment = withPassword(kAnaPassword);
        environment.insert(u"SONDRELIA_CERT_PIN"_s, pin);
        return environment;
    }
    QStringList files(const char* folder) const {
        return QDir(work + QString::fromLatin1(folder)).entryList(QDir::Files, QDir::Name);
    }
    // xmlsec1, a separate program, trusting only the test authority.
    bool verifies(const QString& file) const {
        return runProgram(u"xmlsec1"_s, {u"--verify"_s, u"--trusted-pem"_s,
                                         certificates + u"signing-ca.pem"_s, file})
                   .exitCode == 0;
    }
    void expectSigned(const QStringList& xml) const {
        EXPECT_EQ(files("Assinados"), xml);
        for (const QString& file : xml)
            EXPECT_TRUE(verifies(work + u"Assinados/"_s + file)) << file.toStdString();
    }

    QString work;
    QString certificates;
    const QStringList untouched{fileName(1, "pdf"), fileName(1, "xml"), fileName(2, "pdf"),
                                fileName(2, "xml"), fileName(3, "xml")};
    const QStringList pairs{fileName(1, "xml"), fileName(2, "xml")};
};

TEST_F(CliSign, AnA1FileSignsEveryPairAndLeavesTheLoneXml) {
    const QString pinFile = dir.filePath(u"pin"_s);
    writeFile(pinFile, "sondrelia\n");
    QFile::setPermissions(pinFile, QFile::ReadOwner | QFile::WriteOwner);
    const QStringList arguments =
        sign({u"--pfx"_s, certificates + u"office.p12"_s, u"--pin-file"_s, pinFile});

    // A file of the PIN others may read is refused before anything is opened.
    QFile::setPermissions(pinFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const Outcome exposed = cli(arguments);
    EXPECT_EQ(exposed.exitCode, cli::kFailed);
    EXPECT_TRUE(exposed.err.contains(u"O ARQUIVO DO PIN \"pin\" PODE SER LIDO OU ALTERADO"_s));
    EXPECT_EQ(files(""), untouched);

    QFile::setPermissions(pinFile, QFile::ReadOwner | QFile::WriteOwner);
    const Outcome outcome = cli(arguments);
    ASSERT_EQ(outcome.exitCode, cli::kDone) << outcome.err.toStdString();
    EXPECT_EQ(outcome.out, pairs.join(u'\n') + u'\n');
    EXPECT_TRUE(outcome.err.contains(
        u"ARQUIVOS GERADOS COM SUCESSO!\n\nA TRANSMISSÃO DEVERÁ SER FEITA PELO MAS."_s));
    EXPECT_TRUE(outcome.err.contains(fileName(3, "xml")));
    expectSigned(pairs);
    EXPECT_EQ(files(""), QStringList{fileName(3, "xml")});
    EXPECT_EQ(files("Origem"), untouched.mid(0, 4));
}

TEST_F(CliSign, AWrongPasswordSignsNothingAndRemovesNothing) {
    const Outcome outcome =
        cli(sign({u"--pfx"_s, certificates + u"office.p12"_s}), withPin(u"errada"_s));
    EXPECT_EQ(outcome.exitCode, cli::kFailed);
    EXPECT_TRUE(outcome.err.contains(u"CERTIFICADO NÃO SELECIONADO!"_s))
        << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.isEmpty());
    EXPECT_EQ(files(""), untouched);
    EXPECT_TRUE(files("Assinados").isEmpty());
}

TEST_F(CliSign, APassStoppedHalfWayExitsThreeListingWhatWasSigned) {
    writeFile(work + fileName(2, "xml"), "<AssinaturaCertidaoEletronica><Nome>");
    const Outcome outcome = cli(sign({u"--pfx"_s, certificates + u"office.p12"_s, u"--json"_s}),
                                withPin(QString::fromLatin1(demo::kDemoCertificatePassword)));
    EXPECT_EQ(outcome.exitCode, cli::kPartlyDone) << outcome.err.toStdString();
    const QJsonObject result = outcome.json().object();
    EXPECT_FALSE(result.value(u"concluido"_s).toBool());
    EXPECT_EQ(result.value(u"assinados"_s).toArray(), QJsonArray{fileName(1, "xml")});
    EXPECT_TRUE(outcome.err.contains(u"A ASSINATURA PAROU NO MEIO: 1 DE 2"_s));
    expectSigned({fileName(1, "xml")});
    // No source goes before every pair is signed: the next pass handles them all again.
    EXPECT_EQ(files(""), untouched);
}

// The token's only signing certificate is taken without --cert; with two, the command lists them
// and the caller chooses.
TEST_F(CliSign, ATokensCertificateSignsWithItsPin) {
    testkit::SoftHsmToken token(dir.path(), u"CARTORIO"_s, kTokenPin);
    token.store(certificates + u"office.key"_s, certificates + u"office.pem"_s, u"01"_s);
    rewrite(env.settingsFile, u"(?m)^PKCS11_MODULE=.*$"_s,
            u"PKCS11_MODULE="_s + testkit::kSoftHsmModule);

    const Outcome wrongPin = cli(sign({u"--pkcs11"_s}), withPin(u"0000"_s));
    EXPECT_EQ(wrongPin.exitCode, cli::kFailed) << wrongPin.err.toStdString();
    EXPECT_TRUE(wrongPin.err.contains(u"PIN INCORRETO PARA O TOKEN \"CARTORIO\"."_s));
    EXPECT_EQ(files(""), untouched);

    token.store(certificates + u"office-notyet.key"_s, certificates + u"office-notyet.pem"_s,
                u"02"_s);
    const Outcome two = cli(sign({u"--pkcs11"_s}), withPin(kTokenPin));
    EXPECT_EQ(two.exitCode, cli::kBadUsage);
    EXPECT_TRUE(two.err.contains(u"ESCOLHA UM COM --cert ID"_s)) << two.err.toStdString();
    EXPECT_TRUE(two.err.contains(u"  01  CARTORIO DE TESTES"_s));
    EXPECT_TRUE(two.err.contains(u"  02  "_s));
    EXPECT_EQ(files(""), untouched);

    const Outcome chosen = cli(sign({u"--pkcs11"_s, u"--cert"_s, u"01"_s}), withPin(kTokenPin));
    ASSERT_EQ(chosen.exitCode, cli::kDone) << chosen.err.toStdString();
    EXPECT_EQ(chosen.out, pairs.join(u'\n') + u'\n');
    expectSigned(pairs);
}

} // namespace
} // namespace clitest
