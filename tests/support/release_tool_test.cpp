// The maker's tool sondrelia-release, run as the maker runs it.

#include "support/update_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace update_test {
namespace {

struct Saida {
    int codigo;
    QString texto; // standard output and error together
};

// Waits at most a minute for the tool. Merging the two channels lets a test search one text
// without caring which stream a message went to; the mode is set before the start so that it
// applies to this run.
Saida rodar(const QStringList& argumentos) {
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(QStringLiteral(SONDRELIA_RELEASE_TOOL), argumentos);
    processo.waitForFinished(60000);
    return {processo.exitCode(), QString::fromLocal8Bit(processo.readAll())};
}

class ReleaseTool : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on a key pair
    // and an executable being in place. Nothing is signed yet.
    void SetUp() override {
        ASSERT_EQ(rodar({QStringLiteral("keygen"), chaves()}).codigo, 0);
        gravar(executavel(), programa(QStringLiteral("novo")), QDateTime::currentDateTimeUtc());
    }
    QString chaves() const { return pasta_.filePath(QStringLiteral("chaves")); }
    // Takes the extension: "key" gives the private half that signs, "pub" the public half that
    // verifies.
    QString chave(const char* nome) const {
        return chaves() + QStringLiteral("/sondrelia-release.") + QString::fromLatin1(nome);
    }
    QString executavel() const { return pasta_.filePath(kExecutavel); }

    testkit::TempDir pasta_;
};

TEST_F(ReleaseTool, KeygenKeepsThePrivateKeyToItsOwnerAndNeverOverwrites) {
    const auto outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                        QFileDevice::WriteOther;
    // The mask leaves out the owner's bits, so the check fails if group or others may read or
    // write the key.
    EXPECT_FALSE(QFile::permissions(chave("key")) & outros);
    QFile privada(chave("key"));
    privada.open(QIODevice::ReadOnly);
    const QByteArray antes = privada.readAll();
    // The folder already holds a pair from SetUp, so this second run must be refused and the key's
    // bytes must match those read before.
    EXPECT_EQ(rodar({QStringLiteral("keygen"), chaves()}).codigo, 1);
    privada.seek(0);
    EXPECT_EQ(privada.readAll(), antes);
}

TEST_F(ReleaseTool, VerifyAcceptsOnlyTheSignedBytesWithTheMakersKey) {
    // Signing leaves the executable in place and adds two files beside it, ending in .sig and
    // .versao, which the verify runs below depend on.
    const Saida assinado =
        rodar({QStringLiteral("sign"), chave("key"), executavel(), QStringLiteral("08.03")});
    ASSERT_EQ(assinado.codigo, 0) << assinado.texto.toStdString();
    EXPECT_TRUE(QFile::exists(executavel() + QStringLiteral(".sig")));
    EXPECT_TRUE(QFile::exists(executavel() + QStringLiteral(".versao")));
    const Saida aceito = rodar({QStringLiteral("verify"), chave("pub"), executavel()});
    EXPECT_EQ(aceito.codigo, 0);
    EXPECT_TRUE(aceito.texto.startsWith(QStringLiteral("OK: sondrelia versão 08.03")))
        << aceito.texto.toStdString();

    // A second valid pair in its own folder. It shows that a well-formed key is not enough: it
    // must be the one that signed.
    ASSERT_EQ(rodar({QStringLiteral("keygen"), pasta_.filePath(QStringLiteral("outra"))}).codigo,
              0);
    const Saida outraChave =
        rodar({QStringLiteral("verify"),
               pasta_.filePath(QStringLiteral("outra/sondrelia-release.pub")), executavel()});
    EXPECT_EQ(outraChave.codigo, 1);
    // The files checked are this computer's, and the message says so.
    EXPECT_TRUE(outraChave.texto.contains(QStringLiteral(
        "RECUSADO: A DECLARAÇÃO DE VERSÃO LOCAL NÃO FOI ASSINADA COM A CHAVE DO FABRICANTE")))
        << outraChave.texto.toStdString();
    EXPECT_FALSE(outraChave.texto.contains(QStringLiteral("SERVIDOR")))
        << outraChave.texto.toStdString();

    // One extra byte makes the file longer than the signed statement declares. This comes last
    // because it spoils the executable for the earlier checks.
    QFile arquivo(executavel());
    arquivo.open(QIODevice::Append);
    arquivo.write("#");
    arquivo.close();
    const Saida alterado = rodar({QStringLiteral("verify"), chave("pub"), executavel()});
    EXPECT_EQ(alterado.codigo, 1);
    EXPECT_TRUE(alterado.texto.contains(QStringLiteral("PASSA DO TAMANHO DECLARADO")))
        << alterado.texto.toStdString();
}

// An FTP upload in text mode turns the statement's line ends into CR LF: the statement still
// verifies, and only the text the maker signed does.
TEST_F(ReleaseTool, StatementUploadedInTextModeStillVerifies) {
    ASSERT_EQ(
        rodar({QStringLiteral("sign"), chave("key"), executavel(), QStringLiteral("08.03")}).codigo,
        0);
    const QString declaracao = executavel() + QStringLiteral(".versao");
    QFile arquivo(declaracao);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray assinada = arquivo.readAll();
    arquivo.close();
    QByteArray crlf = assinada;
    // Done on a copy, because replace works in place and the bytes as signed are needed again
    // below.
    crlf.replace("\n", "\r\n");
    // CR LF is accepted as the signed text, but that tolerance must not reach further: a version
    // changed from 08.03 to 08.04 fails, and so does a lone CR as line end.
    struct Caso {
        const char* nome;
        QByteArray texto;
        bool aceito;
    } casos[] = {
        {"LF as signed", assinada, true},
        {"CR LF", crlf, true},
        {"CR LF, version edited", QByteArray(crlf).replace("08.03", "08.04"), false},
        {"CR only", QByteArray(assinada).replace('\n', '\r'), false},
    };
    for (const auto& caso : casos) {
        // Only the statement is rewritten from case to case. The executable and the signature stay
        // as first made, so the statement's text alone decides the result.
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(caso.texto);
        arquivo.close();
        const Saida saida = rodar({QStringLiteral("verify"), chave("pub"), executavel()});
        EXPECT_EQ(saida.codigo, caso.aceito ? 0 : 1) << caso.nome << saida.texto.toStdString();
    }
}

TEST_F(ReleaseTool, SignRefusesAnAbsurdVersion) {
    const Saida saida =
        rodar({QStringLiteral("sign"), chave("key"), executavel(), QStringLiteral("8.x")});
    EXPECT_EQ(saida.codigo, 1);
    EXPECT_TRUE(saida.texto.contains(QStringLiteral("VERSÃO INVÁLIDA")));
    // SetUp signs nothing, so a statement found here could only come from the refused run.
    EXPECT_FALSE(QFile::exists(executavel() + QStringLiteral(".versao")));
}

} // namespace
} // namespace update_test
