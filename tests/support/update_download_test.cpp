// Downloading a release from a real FTPS server: what is accepted, and every refusal leaving the
// executable's folder as it was.

#include "support/update_download.h"
#include "support/update_fixture.h"
#include "testkit/raised.h"

#include <QFile>
#include <QRandomGenerator>

#include <functional>

#ifdef Q_OS_LINUX
#include <sys/resource.h>

#include <csignal>
#endif

namespace update_test {
namespace {

using support::ChaveEd25519;

const QDateTime kData(QDate(2026, 3, 9), QTime(14, 0), Qt::UTC);
const QString kTemporario = QStringLiteral("sondreliaNewTemp");

// Fills whole 32-bit words, so a size that is no multiple of 4 would keep zeros in its last bytes.
// The one caller asks for 256 KiB, which is 65536 words.
QByteArray aleatorio(qsizetype tamanho) {
    QByteArray dados(tamanho, '\0');
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(dados.data()), tamanho / 4);
    return dados;
}

// The statement's text with one line replaced, signed again by `chave`.
void reassinarDeclaracao(const QString& caminho, const QByteArray& de, const QByteArray& para,
                         const ChaveEd25519& chave) {
    QFile arquivo(caminho);
    arquivo.open(QIODevice::ReadOnly);
    QByteArray texto = arquivo.readAll();
    arquivo.close();
    // Keeps only the part before the signature line, since that part is what gets signed, and
    // makes the replacement there.
    texto = texto.left(texto.indexOf("ASSINATURA ")).replace(de, para);
    // The changed text carries a valid signature again, so a refusal must come from what the
    // statement says and not from the signature.
    texto += "ASSINATURA " + chave.assinar(texto).toBase64() + "\n";
    arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate);
    arquivo.write(texto);
}

// Gives each test an old executable in a local folder, a fresh signing key and a new release to
// publish. The snapshot taken in SetUp is what the folder is compared with after a download or a
// refusal.
class Download : public ::testing::Test {
protected:
    void SetUp() override {
        gravar(local_.filePath(kExecutavel), programa(QStringLiteral("antigo")), kData);
        // Taken after the old executable is written, so a changed byte, an extra file and a
        // missing file all show as a difference.
        antes_ = conteudo(local_.path());
    }

    // Downloads into the local folder as the running version 08.02 would.
    support::Declaracao baixar(ServidorAtualizacao& servidor,
                               const std::function<void(qint64)>& progresso = {}) {
        // Connecting and downloading are separate steps, and either may throw; the client lives
        // only for this call.
        support::ClienteFtps cliente(servidor.configuracao(chave_));
        cliente.conectar(kPastaRemota);
        return support::baixarVersao(cliente, kExecutavel, local_.filePath(kTemporario), chave_,
                                     support::Versao::ler(QStringLiteral("08.02")), progresso);
    }

    testkit::TempDir local_;
    QMap<QString, QByteArray> antes_;
    const ChaveEd25519 chave_ = ChaveEd25519::gerar();
    // With more than 256 KiB, the release is well past the 64 KiB at which the write-failure and
    // dropped-transfer tests cut in, so both stop in the middle of the file.
    const QByteArray novo_ = programa(QStringLiteral("novo")) + aleatorio(256 * 1024);
};

TEST_F(Download, SignedNewerReleaseArrivesUnderTheTemporaryNameWithItsProgress) {
    ServidorAtualizacao servidor;
    publicar(servidor.pasta(), novo_, QStringLiteral("08.03"), chave_, kData);
    QList<qint64> progresso;
    const auto declaracao = baixar(servidor, [&](qint64 bytes) { progresso.append(bytes); });

    EXPECT_EQ(declaracao.versao.texto(), QStringLiteral("08.03"));
    auto depois = conteudo(local_.path());
    // take() also removes the entry, so what remains must equal the snapshot taken before the
    // download.
    EXPECT_EQ(depois.take(kTemporario), novo_);
    EXPECT_EQ(depois, antes_); // the running executable untouched
    EXPECT_TRUE(QFile::permissions(local_.filePath(kTemporario)) & QFileDevice::ExeOwner);
    ASSERT_FALSE(progresso.isEmpty());
    // Progress is a running total: it may repeat a value but never fall, and it ends at the full
    // size.
    EXPECT_TRUE(std::is_sorted(progresso.begin(), progresso.end()));
    EXPECT_EQ(progresso.last(), novo_.size());
}

#ifdef Q_OS_LINUX
// A disk that fills up mid-download: the kernel refuses writes past the file-size limit the way a
// full disk refuses them, and the download must stop with the reason and leave nothing behind.
TEST_F(Download, WriteFailureMidDownloadLeavesNothingBehind) {
    ServidorAtualizacao servidor;
    // Publishing comes before the limit is lowered, because the release itself is larger than 64
    // KiB.
    publicar(servidor.pasta(), novo_, QStringLiteral("08.03"), chave_, kData);
    rlimit antes{};
    getrlimit(RLIMIT_FSIZE, &antes);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the download can report.
    const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = antes;
    // Only the soft limit is lowered; the hard limit stays, so the old value can be restored
    // without special rights.
    limite.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limite);
    QString mensagem;
    // The error is caught here so that the limit and the signal handler are restored before the
    // remaining checks. If nothing is thrown, mensagem stays empty and the check of its beginning
    // fails.
    try {
        baixar(servidor);
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.kind(), platform::ErrorKind::Files);
        mensagem = e.text();
    }
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, sinal);
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("NÃO FOI POSSÍVEL GRAVAR O NOVO EXECUTÁVEL: ")))
        << mensagem.toStdString();
    EXPECT_EQ(conteudo(local_.path()), antes_);
}
#endif

TEST_F(Download, ServerCopyDateAndSizeComeFromTheServer) {
    ServidorAtualizacao servidor;
    publicar(servidor.pasta(), novo_, QStringLiteral("08.03"), chave_, kData);
    support::ClienteFtps cliente(servidor.configuracao(chave_));
    cliente.conectar(kPastaRemota);
    const auto arquivo = cliente.consultar(kExecutavel);
    // The date given to publicar() must come back exactly, with no shift between time zones.
    EXPECT_EQ(arquivo.modificado, kData);
    EXPECT_EQ(arquivo.tamanho, novo_.size());
}

// One way to spoil a release: what to change after publishing, how the server is started and a
// piece of the message the refusal must contain.
struct Recusa {
    const char* nome;
    // Spoils the published release (the served folder, the maker's key, another key).
    std::function<void(const ServidorAtualizacao&, const ChaveEd25519&)> estragar;
    const char* motivo;
    OpcoesServidor opcoes = {};
};

// Rewrites a file in place without signing anything again, so signatures made earlier still belong
// to the old bytes.
void alterar(const QString& caminho, const std::function<void(QByteArray&)>& mudanca) {
    QFile arquivo(caminho);
    arquivo.open(QIODevice::ReadOnly);
    QByteArray dados = arquivo.readAll();
    arquivo.close();
    mudanca(dados);
    arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate);
    arquivo.write(dados);
}

// Joins the download fixture with the table of cases below; each case gets its own server, key and
// folder.
class Refused : public Download, public ::testing::WithParamInterface<Recusa> {};

TEST_P(Refused, LeavesTheFolderAsItWas) {
    const Recusa& caso = GetParam();
    ServidorAtualizacao servidor(caso.opcoes);
    publicar(servidor.pasta(), novo_, QStringLiteral("08.03"), chave_, kData);
    // Runs after a good release is in place, so the change made by the case is the only thing
    // wrong with it.
    caso.estragar(servidor, chave_);
    try {
        baixar(servidor);
        // Reached only if the download returns, which means that the spoiled release was taken.
        ADD_FAILURE() << "accepted";
    } catch (const platform::Error& e) {
        EXPECT_TRUE(e.text().contains(QString::fromUtf8(caso.motivo))) << e.text().toStdString();
    }
    // Checked for each refusal, whether it comes before the executable is fetched or after:
    // neither a temporary file nor a change to the old executable may remain.
    EXPECT_EQ(conteudo(local_.path()), antes_);
}

const QString kDeclaracao = kExecutavel + QStringLiteral(".versao");
const QString kAssinatura = kExecutavel + QStringLiteral(".sig");

INSTANTIATE_TEST_SUITE_P(
    Update, Refused,
    ::testing::Values(
        Recusa{"TamperedByte",
               [](const auto& s, const auto&) {
                   // Flips the lowest bit of one byte. The length stays right, so only the check
                   // of the content against the signature can notice it.
                   alterar(s.arquivo(kExecutavel),
                           [](QByteArray& d) { d[1000] = char(d[1000] ^ 1); });
               },
               "NÃO CONFERE COM A ASSINATURA DO FABRICANTE"},
        Recusa{"TruncatedOnTheServer",
               [](const auto& s, const auto&) {
                   // The statement still gives the full size, so the file ends 4096 bytes too
                   // early.
                   alterar(s.arquivo(kExecutavel), [](QByteArray& d) { d.chop(4096); });
               },
               "ESTÁ INCOMPLETO"},
        Recusa{"LongerThanStated",
               [](const auto& s, const auto&) {
                   // Five bytes more than the statement gives, the opposite of the case above.
                   alterar(s.arquivo(kExecutavel), [](QByteArray& d) { d.append("extra"); });
               },
               "PASSA DO TAMANHO DECLARADO"},
        Recusa{"ServerDropsTheTransfer", [](const auto&, const auto&) {},
               "A CONEXÃO COM O SERVIDOR DE ATUALIZAÇÃO FOI INTERROMPIDA",
               OpcoesServidor{"server", 64 * 1024}},
        Recusa{"SignatureMissing",
               [](const auto& s, const auto&) { QFile::remove(s.arquivo(kAssinatura)); },
               "NÃO PODE SER CONFERIDA"},
        Recusa{"StatementTooLong",
               [](const auto& s, const auto&) {
                   alterar(s.arquivo(kDeclaracao), [](QByteArray& d) {
                       // Appending as many bytes as the limit allows puts the file over it,
                       // however short the original statement is.
                       d.append(QByteArray(support::kTamanhoMaximoDeclaracao, '#'));
                   });
               },
               "PASSA DE 4096 BYTES"},
        Recusa{"StatementMissing",
               [](const auto& s, const auto&) { QFile::remove(s.arquivo(kDeclaracao)); },
               "NÃO PODE SER CONFERIDA"},
        Recusa{"SignatureOfWrongSize",
               [](const auto& s, const auto&) {
                   // Four bytes, refused for the length alone: a signature must have 64.
                   alterar(s.arquivo(kAssinatura), [](QByteArray& d) { d = "lixo"; });
               },
               "TEM 4 BYTES EM VEZ DE 64"},
        Recusa{"SignatureByAnotherKey",
               [](const auto& s, const auto&) {
                   // The signature has the right length but comes from a foreign key and covers a
                   // made-up digest of 32 bytes, so it gets past the length check and fails the
                   // comparison.
                   const auto outra = ChaveEd25519::gerar();
                   alterar(s.arquivo(kAssinatura), [&outra](QByteArray& d) {
                       d = outra.assinar(support::mensagemDoExecutavel(QByteArray(32, 'x')));
                   });
               },
               "NÃO CONFERE COM A ASSINATURA DO FABRICANTE"},
        Recusa{"ReleaseByAnotherKey",
               [](const auto& s, const auto&) {
                   // A complete release that agrees with itself and is newer, 09.00 against 08.02.
                   // Only the key is wrong, so the key must be the reason given.
                   publicar(s.pasta(), programa(QStringLiteral("intruso")), QStringLiteral("09.00"),
                            ChaveEd25519::gerar(), kData);
               },
               "NÃO FOI ASSINADA COM A CHAVE DO FABRICANTE"},
        Recusa{"OlderVersionSignedByTheMaker",
               [](const auto& s, const auto& chave) {
                   // The right key signs this one, so the refusal rests on the version alone:
                   // 08.01 is below the running 08.02.
                   publicar(s.pasta(), programa(QStringLiteral("velho")), QStringLiteral("08.01"),
                            chave, kData);
               },
               "A VERSÃO 08.01 DO SERVIDOR NÃO É MAIS NOVA QUE A VERSÃO 08.02 EM USO"},
        Recusa{"SameVersionAgain",
               [](const auto& s, const auto& chave) {
                   // "8.2" and "08.02" are the same version, since leading zeros do not count, and
                   // an equal version is not newer.
                   publicar(s.pasta(), programa(QStringLiteral("igual")), QStringLiteral("8.2"),
                            chave, kData);
               },
               "NÃO É MAIS NOVA"},
        Recusa{"AbsurdVersionSignedByTheMaker",
               [](const auto& s, const auto& chave) {
                   // Twenty nines do not fit into a 64-bit integer. The statement is signed again,
                   // so the number itself has to be refused and not wrapped round to some other
                   // version.
                   reassinarDeclaracao(s.arquivo(kDeclaracao), "VERSAO 08.03",
                                       "VERSAO 99999999999999999999", chave);
               },
               "VERSÃO INVÁLIDA"},
        Recusa{"StatementOfAnotherFile",
               [](const auto& s, const auto& chave) {
                   // A genuine signature on a statement for another file must not vouch for this
                   // one.
                   reassinarDeclaracao(s.arquivo(kDeclaracao), "ARQUIVO sondrelia", "ARQUIVO outro",
                                       chave);
               },
               "É DO ARQUIVO \"outro\""},
        Recusa{"GarbageStatement",
               [](const auto& s, const auto&) {
                   // The text has none of the expected lines, as when a web error page is stored
                   // in place of the statement.
                   alterar(s.arquivo(kDeclaracao), [](QByteArray& d) { d = "<html>404</html>"; });
               },
               "NÃO ESTÁ NO FORMATO ESPERADO"},
        Recusa{"StatementEditedAfterSigning",
               [](const auto& s, const auto&) {
                   // Still well formed and still newer than 08.02, but the signature was made over
                   // the text with 08.03.
                   alterar(s.arquivo(kDeclaracao),
                           [](QByteArray& d) { d.replace("VERSAO 08.03", "VERSAO 08.04"); });
               },
               "NÃO FOI ASSINADA COM A CHAVE DO FABRICANTE"}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// A case that must fail while connecting. It can vary either side: opcoes changes how the server
// is started, ajustar what the client is told.
struct RecusaTransporte {
    const char* nome;
    OpcoesServidor opcoes;
    std::function<void(platform::UpdateServer&)> ajustar;
    const char* motivo;
};

class TransportRefused : public Download, public ::testing::WithParamInterface<RecusaTransporte> {};

TEST_P(TransportRefused, BeforeAnythingIsFetched) {
    const auto& caso = GetParam();
    ServidorAtualizacao servidor(caso.opcoes);
    publicar(servidor.pasta(), novo_, QStringLiteral("08.03"), chave_, kData);
    // A copy of the settings that the case may change; the server keeps the account and folders it
    // was started with.
    auto configuracao = servidor.configuracao(chave_);
    caso.ajustar(configuracao);
    support::ClienteFtps cliente(configuracao);
    try {
        // Takes the folder from the settings and not from the constant, because the MissingFolder
        // case changes it there.
        cliente.conectar(configuracao.folder);
        ADD_FAILURE() << "connected";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.kind(), platform::ErrorKind::SupportServer);
        EXPECT_TRUE(e.text().contains(QString::fromUtf8(caso.motivo))) << e.text().toStdString();
        // Error texts are shown to people, so the password must not appear in them. In the
        // WrongPassword case this is the altered one, the one actually sent.
        EXPECT_FALSE(e.text().contains(configuracao.account.password));
    }
}

// The first three cases vary the server's TLS side and the last two the client's settings. An
// untrusted certificate and one for another host must give the same message.
INSTANTIATE_TEST_SUITE_P(
    Update, TransportRefused,
    ::testing::Values(
        RecusaTransporte{
            "ServerWithoutTls", {nullptr, {}}, [](auto&) {}, "NÃO OFERECE CONEXÃO PROTEGIDA (TLS)"},
        RecusaTransporte{"UntrustedCertificate",
                         {"untrusted", {}},
                         [](auto&) {},
                         "CERTIFICADO DO SERVIDOR DE ATUALIZAÇÃO NÃO É CONFIÁVEL"},
        RecusaTransporte{"CertificateOfAnotherHost",
                         {"otherhost", {}},
                         [](auto&) {},
                         "CERTIFICADO DO SERVIDOR DE ATUALIZAÇÃO NÃO É CONFIÁVEL"},
        RecusaTransporte{"WrongPassword", OpcoesServidor{},
                         [](auto& c) { c.account.password += QStringLiteral("errada"); },
                         "RECUSOU A CONTA"},
        RecusaTransporte{"MissingFolder", OpcoesServidor{},
                         [](auto& c) { c.folder = QStringLiteral("www/outra"); },
                         "PASTA \"www/outra\""}),
    [](const auto& caso) { return std::string(caso.param.nome); });

} // namespace
} // namespace update_test
